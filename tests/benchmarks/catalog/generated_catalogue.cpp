#include "tests/benchmarks/catalog/generated_catalogue.h"

#include <random>

namespace {

std::string Padded(std::string text, std::size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string Word(std::mt19937& random, std::size_t length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string word;
    for (std::size_t i = 0; i < length; ++i) {
        word += letters[pick(random)];
    }
    return word;
}

}  // namespace

std::string GeneratedCatalogue()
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
    std::uniform_int_distribution<int> letter32(0, 32);
    std::uniform_int_distribution<int> os(0, 4);
    std::uniform_int_distribution<int> disks(0, 99);
    std::uniform_int_distribution<std::size_t> nameLength(8, 31);
    for (ULONG i = 0; i < GENERATED_ENTRIES; ++i) {
        // A name's start repeats now and then, so the later keys get their turn.
        std::string name = Word(random, nameLength(random));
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
