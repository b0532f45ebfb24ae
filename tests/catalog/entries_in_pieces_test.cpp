// A large catalogue's entries are read in pieces on threads of their own;
// a small one's in turn. Both ways must read every file alike: the same
// entries in the same order, and on a damaged file the same first damaged
// line with the same reason, wherever the damage falls among the pieces.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/data_file_problem.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "tests/catalog/catalog_environment.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using catalog_testing::CatalogEnvironment;
using catalog_testing::RunAnswering;

constexpr std::size_t ENTRIES = 240;
constexpr std::size_t HEADER_LINES = 4;  // signature, VERSION, DISKTYPES=0, NUMENTRYS

std::string Padded(std::string text, std::size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// The file's lines, without their line ends: entries of every shape the
// reader takes, some of whose lines look like the lines that start an entry.
std::vector<std::string> CatalogueLines()
{
    std::vector<std::string> lines = {"BRINEKEG", "%VERSION=1.10", "%DISKTYPES=0",
                                      "%NUMENTRYS=" + std::to_string(ENTRIES)};
    for (std::size_t i = 0; i < ENTRIES; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back(i % 5 == 3 ? "%software" : "%SOFTWARE");
        // Names that tie in their first bytes now and then, so the sort settles them further on.
        lines.push_back(Padded(Padded("Cutlass " + std::to_string(i % 7) + " rev " + n, 31) + "v" + n, 46) +
                        "ABAABA" + std::to_string(i % 100));
        lines.push_back(Padded(Padded("INSTALL " + n, 31) + "RUN " + n, i % 2 ? 62 : 31));
        lines.push_back(i % 11 == 4 ? "%SOFTWARE" : i % 13 == 0 ? "" : "Comment " + n);
    }
    return lines;
}

// CR LF as the writer puts it, LF alone now and then as an editor may.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string file;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        file += lines[i] + (i % 17 == 9 ? "\n" : "\r\n");
    }
    return file;
}

// The line of entry k's line b, c or d (0-based in the vector).
std::size_t LineOf(std::size_t entry, std::size_t lineInEntry)
{
    return HEADER_LINES + entry * 4 + lineInEntry;
}

struct Damage {
    const char* what;
    std::function<void(std::vector<std::string>&, std::size_t entry)> apply;
};

const Damage damages[] = {
    {"a NUL byte in a comment", [](auto& l, std::size_t k) { l[LineOf(k, 3)] += std::string(1, '\0') + "x"; }},
    {"a comment of 81 characters", [](auto& l, std::size_t k) { l[LineOf(k, 3)] = std::string(81, 'c'); }},
    {"a line b too short", [](auto& l, std::size_t k) { l[LineOf(k, 1)].resize(40); }},
    {"text after the disks", [](auto& l, std::size_t k) { l[LineOf(k, 1)] += " and more"; }},
    {"commands past column 62", [](auto& l, std::size_t k) { l[LineOf(k, 2)] = std::string(63, 'r'); }},
    {"a number of disks beyond 32 bits",
     [](auto& l, std::size_t k) { l[LineOf(k, 1)] = l[LineOf(k, 1)].substr(0, 52) + "4294967296"; }},
    {"no SOFTWARE line", [](auto& l, std::size_t k) { l[LineOf(k, 0)] = "%LABEL"; }},
    {"a line longer than any", [](auto& l, std::size_t k) { l[LineOf(k, 3)] = std::string(70000, ' '); }},
    {"a line too many", [](auto& l, std::size_t k) { l.insert(l.begin() + LineOf(k, 2), "extra"); }},
    {"a line too few", [](auto& l, std::size_t k) { l.erase(l.begin() + LineOf(k, 2)); }},
    {"the file cut short", [](auto& l, std::size_t k) { l.resize(LineOf(k, 2)); }},
};

// Entries a damage is put at: the first, the last, and a spread between
// that meets every piece's first and last entries for some number of pieces.
std::vector<std::size_t> Places()
{
    std::vector<std::size_t> places;
    for (std::size_t k = 0; k < ENTRIES; k += 13) {
        places.push_back(k);
    }
    for (std::size_t k : {std::size_t{1}, ENTRIES / 3, ENTRIES / 3 + 1, ENTRIES / 2 - 1, ENTRIES - 2, ENTRIES - 1}) {
        places.push_back(k);
    }
    return places;
}

// What a load of a file came to: whether it loaded, the problem told, and
// the file a save of what loaded writes.
struct Outcome {
    BOOL loaded;
    std::string problem;
    std::string saved;
    bool operator==(const Outcome&) const = default;
};

class EntriesInPieces : public ::testing::Test {
protected:
    testing_support::Watchdog watchdog{120s, "entries in pieces"};
    CatalogEnvironment environment;
    testing_support::ScratchHome home;

    ~EntriesInPieces() override { entryReadingPieces = 0; }

    Outcome LoadIn(unsigned pieces, const std::string& file)
    {
        CatalogEnvironment::Reset();
        catalog_testing::ClearView(detailsView);
        home.write("PIRATE.DAT", file);
        entryReadingPieces = pieces;
        Outcome outcome{FALSE, "", ""};
        RunAnswering(MBID_OK, [&] { outcome.loaded = LoadCatalog(home.file("PIRATE.DAT").c_str()); });
        outcome.problem = LastDataFileProblem().text;
        if (outcome.loaded && SaveCatalog(home.file("SAVED.DAT").c_str(), detailsView) == 0) {
            std::ifstream in(home.file("SAVED.DAT"), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            outcome.saved = bytes.str();
        }
        return outcome;
    }
};

TEST_F(EntriesInPieces, AWholeFileLoadsAlikeInAnyNumberOfPieces)
{
    const std::string file = Joined(CatalogueLines());
    const Outcome inTurn = LoadIn(1, file);
    ASSERT_TRUE(inTurn.loaded) << inTurn.problem;
    ASSERT_EQ(entryCount, ENTRIES);
    ASSERT_FALSE(inTurn.saved.empty());
    EXPECT_EQ(entryPiecesLastRead, 1u);
    for (unsigned pieces : {2u, 3u, 7u, 16u, 239u, 240u}) {
        EXPECT_EQ(LoadIn(pieces, file), inTurn) << pieces << " pieces";
        EXPECT_EQ(entryCount, ENTRIES) << pieces << " pieces";
        // Fewer where a chunk of the file is shorter than an entry.
        EXPECT_GT(entryPiecesLastRead, 1u) << pieces << " pieces";
        EXPECT_LE(entryPiecesLastRead, pieces);
    }
}

// A file someone has open for writing could be cut short while it is read
// where it lies: it is read in turn, and loads all the same.
TEST_F(EntriesInPieces, AFileOpenForWritingElsewhereIsReadInTurn)
{
    const std::string file = Joined(CatalogueLines());
    const Outcome inTurn = LoadIn(1, file);
    const int writer = ::open(home.file("PIRATE.DAT").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const Outcome withWriter = LoadIn(7, file);
    EXPECT_EQ(entryPiecesLastRead, 1u);
    EXPECT_EQ(withWriter, inTurn);
    ::close(writer);
    EXPECT_EQ(LoadIn(7, file), inTurn);
    EXPECT_EQ(entryPiecesLastRead, 7u);
}

TEST_F(EntriesInPieces, DamageIsToldAtTheSameFirstLineWhereverItFalls)
{
    for (const Damage& damage : damages) {
        for (std::size_t k : Places()) {
            std::vector<std::string> lines = CatalogueLines();
            damage.apply(lines, k);
            const std::string file = Joined(lines);
            const Outcome inTurn = LoadIn(1, file);
            ASSERT_FALSE(inTurn.loaded) << damage.what << " at entry " << k;
            ASSERT_NE(inTurn.problem.find("damaged: line "), std::string::npos) << inTurn.problem;
            for (unsigned pieces : {3u, 8u}) {
                EXPECT_EQ(LoadIn(pieces, file), inTurn) << damage.what << " at entry " << k << ", " << pieces
                                                        << " pieces";
                EXPECT_EQ(entryCount, 0);
            }
        }
    }
}

TEST_F(EntriesInPieces, OfTwoDamagedEntriesTheEarlierIsTold)
{
    std::vector<std::string> lines = CatalogueLines();
    damages[1].apply(lines, ENTRIES - 10);  // in the last piece
    damages[4].apply(lines, 30);            // in an earlier one
    const std::string file = Joined(lines);
    const Outcome inTurn = LoadIn(1, file);
    EXPECT_NE(inTurn.problem.find("line " + std::to_string(LineOf(30, 2) + 1) + ": an entry's commands run past column 62"),
              std::string::npos)
        << inTurn.problem;
    for (unsigned pieces : {3u, 7u}) {
        EXPECT_EQ(LoadIn(pieces, file), inTurn) << pieces << " pieces";
    }
}

TEST_F(EntriesInPieces, WhatFollowsTheLastEntryIsJudgedAlike)
{
    struct Ending {
        const char* what;
        const char* tail;
        bool loads;
    };
    const Ending endings[] = {
        {"blank lines", "\r\n \t\r\n\x1A", true},
        {"another entry", "%SOFTWARE\r\nStowaway\r\n", false},
        {"text", "Belay that\r\n", false},
    };
    for (const Ending& ending : endings) {
        const std::string file = Joined(CatalogueLines()) + ending.tail;
        const Outcome inTurn = LoadIn(1, file);
        EXPECT_EQ(inTurn.loaded, ending.loads) << ending.what << ": " << inTurn.problem;
        for (unsigned pieces : {3u, 7u}) {
            EXPECT_EQ(LoadIn(pieces, file), inTurn) << ending.what << ", " << pieces << " pieces";
        }
    }
}

}  // namespace
