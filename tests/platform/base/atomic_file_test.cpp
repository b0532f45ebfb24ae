// Crash-safe file replacement and bounded reads.
#include "platform/base/atomic_file.h"
#include "platform/base/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Exercises atomic replacement, bounded reading and directory making on real files. Each test gets
// a fresh directory from SetUp, builds its paths below root, calls the base functions, then checks
// contents through readWholeFile and everything else through the file system. The number of
// entries left in root shows whether a replacement, successful or not, has left its temporary file
// behind. TearDown removes the whole tree, so no test sees another's files.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
        // writable string. root is set only once the directory exists.
        std::string pattern = (fs::temp_directory_path() / "brinekeg-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Counts the direct entries of root only: a directory counts as one, whatever it holds.
    std::size_t fileCount() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(root), fs::directory_iterator()));
    }

    fs::path root;
};

TEST_F(AtomicFileTest, CreatesAndReplaces)
{
    const std::string path = (root / "file").string();
    // The length 7 is given because the text has a NUL in it: built from the bare literal, the
    // string would end after "one".
    ASSERT_TRUE(base::replaceFileAtomically(path, std::string("one\0two", 7), 0640));
    EXPECT_EQ(base::readWholeFile(path, 100), std::string("one\0two", 7));
    // 0640 spelled out: read and write for the owner, read for the group. The mask keeps the nine
    // permission bits and drops the set-id and sticky bits.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // An empty file must read as an empty string. nullopt, which stands for a failed read, would
    // not compare equal to "".
    ASSERT_TRUE(base::replaceFileAtomically(path, "", 0600));
    EXPECT_EQ(base::readWholeFile(path, 100), "");
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(AtomicFileTest, FailedRenameLeavesNoTemporaryFile)
{
    // A non-empty directory cannot be renamed over.
    const fs::path target = root / "target";
    fs::create_directories(target / "inside");
    EXPECT_FALSE(base::replaceFileAtomically(target.string(), "content", 0600));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // The target directory is the one entry; a new file left beside it would make two.
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(AtomicFileTest, AnOldFileKeepsItsPermissionsAndANewOneTakesTheGivenMode)
{
    const std::string path = (root / "file").string();
    std::ofstream(path) << "old";
    // Set explicitly, since the mode of a file made by ofstream depends on the umask. It differs
    // from the 0600 passed below, so the result tells which of the two modes won.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    ASSERT_TRUE(base::replaceFileAtomically(path, "new", 0600));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(base::readWholeFile(path, 100), "new");
}

// The new file has one name per file, beside it: a leftover of a crash is
// overwritten and nothing stays after the replacement.
TEST_F(AtomicFileTest, TheNewFilesNameIsFixedAndWhatACrashLeftThereGoes)
{
    const std::string path = (root / "file").string();
    EXPECT_EQ(base::temporaryNameFor(path), path + ".new");
    // The leftover is far longer than the 7 bytes of the new content. If it were written over
    // without being cut, the file would stay 10000 bytes long and the read with its limit of 100
    // would fail.
    std::ofstream(base::temporaryNameFor(path)) << std::string(10000, 'z');
    ASSERT_TRUE(base::replaceFileAtomically(path, "content", 0600));
    EXPECT_EQ(base::readWholeFile(path, 100), "content");
    EXPECT_EQ(fileCount(), 1u);
}

// Something planted under the new file's name is removed, never written
// through.
TEST_F(AtomicFileTest, ALinkUnderTheNewFilesNameIsNotFollowed)
{
    const std::string path = (root / "file").string();
    std::ofstream(root / "elsewhere") << "untouched";
    fs::create_symlink(root / "elsewhere", base::temporaryNameFor(path));
    ASSERT_TRUE(base::replaceFileAtomically(path, "content", 0600));
    EXPECT_EQ(base::readWholeFile((root / "elsewhere").string(), 100), "untouched");
    // The two entries are the file and "elsewhere"; the planted link itself is gone.
    EXPECT_EQ(fileCount(), 2u);
}

// One way a link called "data" can lead to a file. The text in what serves twice, as the failure
// message and as the content written.
struct LinkRow {
    const char* what;
    const char* link;    // what the link at "data" holds
    const char* target;  // the file replaced, below root
};

// In the chain, "data" leads to store/hop, which holds "deep/end". Taken from the link's own
// folder that is store/deep/end; taken from root it would be deep/end, in a folder that does not
// exist.
const LinkRow linkRows[] = {
    {"relative, to a file there", "real", "real"},
    {"relative, to a file not there yet", "store/missing", "store/missing"},
    {"a chain, the second relative to its own folder", "store/hop", "store/deep/end"},
};

TEST_F(AtomicFileTest, LinksStayLinksAndTheFileAtTheirEndIsReplaced)
{
    // Only the folders are made here. The files store/missing and store/deep/end first appear
    // through the replacement.
    fs::create_directories(root / "store" / "deep");
    std::ofstream(root / "real") << "old";
    fs::create_symlink("deep/end", root / "store" / "hop");
    for (const LinkRow& row : linkRows) {
        const fs::path data = root / "data";
        // Removes the link of the row before, not the file it leads to; in the first round there
        // is nothing to remove, which is no error.
        fs::remove(data);
        fs::create_symlink(row.link, data);
        // Each row writes its own text, so the read of the target below cannot be satisfied by
        // what another row wrote.
        ASSERT_TRUE(base::replaceFileAtomically(data.string(), row.what, 0600)) << row.what;
        EXPECT_TRUE(fs::is_symlink(data)) << row.what;
        EXPECT_EQ(fs::read_symlink(data), row.link) << row.what;
        EXPECT_EQ(base::readWholeFile((root / row.target).string(), 100), row.what);
    }
}

// The new file is written in large pieces: what fits in the stream's buffer
// has not reached the file yet. With the C library's default buffer (the
// file system's block, often 4 KiB) it would have, in many small writes.
TEST_F(AtomicFileTest, NewContentIsWrittenInLargePieces)
{
    const std::string path = (root / "file").string();
    base::ReplacementFile r;
    ASSERT_TRUE(base::openReplacement(r, path, 0600));
    // The check below looks at r.temporary, which matters only where the content goes to a new
    // file that is renamed afterwards.
    ASSERT_EQ(r.way, base::ReplacementWay::Rename);
    // 61440 bytes: well above a 4 KiB buffer, which would have passed bytes on by now, yet small
    // enough to stay within the buffer the replacement sets up. A smaller buffer there makes this
    // test fail.
    const std::string piece(60 * 1024, 'x');
    ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), r.file), piece.size());
    struct stat info { };
    // stat reports what the kernel has received, so bytes still held in r.file's buffer do not
    // show in the size.
    ASSERT_EQ(::stat(r.temporary.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0) << "bytes reached the file before the buffer was full";
    // The commit has to flush the stream before the file takes its final name; the read below
    // finds the whole piece.
    ASSERT_TRUE(base::commitReplacement(r));
    EXPECT_EQ(base::readWholeFile(path, piece.size() + 1), piece);
}

TEST_F(AtomicFileTest, MissingDirectoryFails)
{
    // Replacing does not create the parent folder; a caller that needs it calls makeDirectories
    // first.
    EXPECT_FALSE(base::replaceFileAtomically((root / "no" / "file").string(), "x", 0600));
}

TEST_F(AtomicFileTest, ReadIsBounded)
{
    const std::string path = (root / "file").string();
    std::ofstream(path) << std::string(40000, 'x');
    // The limit is inclusive: 40000 bytes pass with a limit of 40000. One less gives nullopt, not
    // the first 39999 bytes.
    EXPECT_EQ(base::readWholeFile(path, 40000)->size(), 40000u);
    EXPECT_EQ(base::readWholeFile(path, 39999), std::nullopt);
    EXPECT_EQ(base::readWholeFile((root / "missing").string(), 100), std::nullopt);
    EXPECT_EQ(base::readWholeFile(root.string(), 100), std::nullopt) << "a directory";
}

TEST_F(AtomicFileTest, MakeDirectoriesCreatesParents)
{
    const fs::path deep = root / "a" / "b" / "c";
    EXPECT_TRUE(base::makeDirectories(deep.string(), 0700));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(base::makeDirectories(deep.string(), 0700)) << "already there";
    std::ofstream(root / "plain") << "x";
    // An existing path counts as success only if it is a directory. A plain file fails both as the
    // last part of the path and, below, as a parent.
    EXPECT_FALSE(base::makeDirectories((root / "plain").string(), 0700));
    EXPECT_FALSE(base::makeDirectories((root / "plain" / "sub").string(), 0700));
}

// Only a regular file is read; a pipe would otherwise hold the read for good.
TEST_F(AtomicFileTest, ReadsOnlyRegularFilesAndSaysWhyNot)
{
    const std::string file = (root / "file").string();
    ASSERT_TRUE(base::replaceFileAtomically(file, "text", 0600));
    const std::string pipe = (root / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = (root / "link").string();
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    // With links followed, it is the kind of file at the end of the link that decides, so this one
    // is refused as a pipe is.
    const std::string pipeLink = (root / "pipe-link").string();
    ASSERT_EQ(::symlink(pipe.c_str(), pipeLink.c_str()), 0);

    struct Row {
        const char* name;
        std::string path;
        base::Links links;
        std::optional<std::string> text;
        base::FileReadProblem problem;
    };
    const Row rows[] = {
        {"a file", file, base::Links::Refuse, "text", base::FileReadProblem::None},
        {"nothing there", (root / "missing").string(), base::Links::Refuse, std::nullopt,
         base::FileReadProblem::Missing},
        {"a pipe", pipe, base::Links::Refuse, std::nullopt, base::FileReadProblem::NotRegular},
        {"a folder", root.string(), base::Links::Refuse, std::nullopt, base::FileReadProblem::NotRegular},
        {"a link refused", link, base::Links::Refuse, std::nullopt, base::FileReadProblem::NotRegular},
        {"a link followed", link, base::Links::Follow, "text", base::FileReadProblem::None},
        {"a link to a pipe followed", pipeLink, base::Links::Follow, std::nullopt,
         base::FileReadProblem::NotRegular},
        {"too large", file, base::Links::Refuse, std::nullopt, base::FileReadProblem::TooLarge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts with a value that no row expects, so a call that leaves it unset fails the row,
        // successful reads included.
        base::FileReadProblem problem = base::FileReadProblem::Unreadable;
        // "text" has 4 bytes, so a limit of 3 is just too small; the other rows have room to
        // spare.
        const std::size_t limit = row.problem == base::FileReadProblem::TooLarge ? 3 : 100;
        EXPECT_EQ(base::readWholeFile(row.path, limit, &problem, row.links), row.text);
        EXPECT_EQ(problem, row.problem);
    }
}

}  // namespace
