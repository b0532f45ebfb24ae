/*
 * Builds the text of a whole catalogue file in memory and measures how far its names share their
 * beginnings. One generator with a fixed seed is handed by reference through the name, word and
 * letter helpers, so within one build the same kind gives the same bytes on every call. Each draw
 * moves that generator on: adding, dropping or reordering one changes everything generated after
 * it. The prefix count works on the finished text alone and draws nothing.
 */
#include "tests/benchmarks/catalog/generated_catalogue.h"

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace {

std::string Padded(std::string text, std::size_t width)
{
    // The larger of the two lengths wins, so a text already past the width is kept whole rather
    // than cut.
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string Word(std::mt19937& random, std::size_t length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    // Both bounds are inclusive and sizeof counts the closing NUL: 54 - 2 = 52 is the index of the
    // blank, the last character to pick.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string word;
    for (std::size_t i = 0; i < length; ++i) {
        word += letters[pick(random)];
    }
    return word;
}

// A letter to start and end a name with: the reader trims trailing blanks,
// and a shared prefix must stay shared.
char Letter(std::mt19937& random)
{
    std::uniform_int_distribution<int> pick(0, 25);
    return static_cast<char>('a' + pick(random));
}

// The names of every entry. Long prefixes: a run starts at one name in
// eleven or so; its length is even from 2 to 33, which puts about 63 % of
// the names in runs.
std::vector<std::string> Names(std::mt19937& random, GeneratedNames kind)
{
    std::uniform_int_distribution<std::size_t> nameLength(8, 31);
    std::vector<std::string> names;
    names.reserve(GENERATED_ENTRIES);
    if (kind == GeneratedNames::Random) {
        while (names.size() < GENERATED_ENTRIES) {
            names.push_back(Word(random, nameLength(random)));
        }
        return names;
    }
    // A draw yields on average 0.089 * 17.5 = 1.56 names in runs against 0.911 single ones, and
    // 1.56 / 2.47 is the 63 %.
    std::bernoulli_distribution startsRun(0.089);
    std::uniform_int_distribution<std::size_t> runLength(2, 33);
    std::uniform_int_distribution<std::size_t> prefixLength(8, 24);
    while (names.size() < GENERATED_ENTRIES) {
        if (!startsRun(random)) {
            names.push_back(Letter(random) + Word(random, nameLength(random) - 1));
            continue;
        }
        const std::string prefix = Letter(random) + Word(random, prefixLength(random) - 2) + Letter(random);
        // The last run is cut to the places left, so the count comes out exact; it may then hold a
        // single name.
        const std::size_t n = std::min(runLength(random), GENERATED_ENTRIES - names.size());
        // Keeps the whole name within 31 characters: a prefix of 24 leaves 1 to 7 more, one of 8
        // leaves 1 to 23.
        std::uniform_int_distribution<std::size_t> restLength(1, 31 - prefix.size());
        for (std::size_t i = 0; i < n; ++i) {
            names.push_back(prefix + Word(random, restLength(random)));
        }
    }
    // In no particular order: the runs' members lie anywhere in the file.
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

}  // namespace

std::string GeneratedCatalogue(GeneratedNames kind)
{
    std::mt19937 random(1991);
    std::string file = "BRINEKEG\r\n%VERSION=1.10\r\n%DISKTYPES=16\r\n";
    for (int i = 1; i <= 16; ++i) {
        file += Padded("Disk " + std::to_string(i), 15) + "AB\r\n";
    }
    file += "%CLASSES=16\r\n";
    for (int i = 1; i <= 16; ++i) {
        file += "Class " + std::to_string(i) + "\r\n";
    }
    file += "%SOFTWARETYPES=32\r\n";
    for (int i = 1; i <= 32; ++i) {
        file += "Software type " + std::to_string(i) + "\r\n";
    }
    file += "%BLANKS=";
    for (int i = 1; i <= 16; ++i) {
        file += std::to_string(i * 50) + (i < 16 ? "," : "");
    }
    file += "\r\n%NUMENTRYS=" + std::to_string(GENERATED_ENTRIES) + "\r\n";

    std::uniform_int_distribution<int> letter16(0, 16);
    // 33 values, as both ends count: 'A' + 32 is 'a', so the letters run past 'Z' through the
    // punctuation between.
    std::uniform_int_distribution<int> letter32(0, 32);
    std::uniform_int_distribution<int> os(0, 4);
    std::uniform_int_distribution<int> disks(0, 99);
    const std::vector<std::string> names = Names(random, kind);
    for (const std::string& name : names) {
        // Fixed columns: the name from 0, the word from 31, the letters from 46. A name over 31
        // characters would shift all that follows.
        std::string b = Padded(Padded(name, 31) + Word(random, 6), 46);
        b += static_cast<char>('A' + letter16(random));
        b += static_cast<char>('A' + letter16(random));
        b += static_cast<char>('A' + letter32(random));
        b += static_cast<char>('A' + os(random));
        b += 'B';
        b += 'A';
        b += std::to_string(disks(random));
        std::string c = Padded(Padded("A:\\INSTALL " + Word(random, 10), 31) + "RUN " + Word(random, 20), 62);
        file += "%SOFTWARE\r\n" + b + "\r\n" + c + "\r\n" + Word(random, 80) + "\r\n";
    }
    return file;
}

SharedPrefixes SharedPrefixesOf(const std::string& file)
{
    std::map<std::string, std::size_t> runs;
    std::istringstream in(file);
    std::string line;
    std::size_t entries = 0;
    bool nameNext = false;
    while (std::getline(in, line)) {
        if (nameNext) {
            std::string key = line.substr(0, 8);
            std::transform(key.begin(), key.end(), key.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            ++runs[key];
            ++entries;
        }
        // getline drops only the line feed, so the marker still carries its carriage return.
        nameNext = line == "%SOFTWARE\r";
    }
    std::size_t shared = 0, longest = 0;
    for (const auto& [key, count] : runs) {
        if (count > 1) {
            // Every member of a run counts, the first too: runs of 3, 1 and 2 give 5 shared of 6.
            shared += count;
        }
        longest = std::max(longest, count);
    }
    return {entries ? static_cast<double>(shared) / static_cast<double>(entries) : 0, longest};
}
