// The user profile through its API: exact bytes per application and key in a
// file under a fresh XDG_CONFIG_HOME per test, damaged files, failed writes.
#include "platform/pm/profile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/saved_environment.h"
#include "tests/support/watchdog.h"

namespace {

namespace fs = std::filesystem;

// Drives the Prf functions against a real profile file in a temporary directory that each test
// gets through XDG_CONFIG_HOME. The helpers write() and read() go through the API, while
// fileText() and writeFileText() reach behind it to inspect or damage the file. A change rewrites
// the whole profile, so many tests check that the other keys survive. Later tests make writes
// fail, put a directory or a pipe where the file belongs, or let several threads write at once.
constexpr PCSZ app = "Brinekeg";

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "brinekeg-profile-XXXXXX").string();
        // mkdtemp replaces the X's in the string it is given, so pattern holds the real directory
        // name afterwards. On failure the set-up stops before the environment is changed.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path profileFile() const { return root / "brinekeg" / "user-profile"; }

    std::string fileText() const
    {
        std::ifstream in(profileFile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void writeFileText(const std::string& text) const
    {
        fs::create_directories(profileFile().parent_path());
        // Replaces the whole content. The temporary stream closes at the end of the statement, so
        // the text is in the file before the next read.
        std::ofstream(profileFile(), std::ios::binary) << text;
    }

    static bool write(PCSZ key, const std::string& value, PCSZ application = app)
    {
        // Passing the length keeps NULs inside the value. An empty string still gives a non-null
        // pointer, which stores an empty value, whereas a null pointer deletes the key.
        return PrfWriteProfileData(HINI_USERPROFILE, application, key, value.data(),
                                   static_cast<ULONG>(value.size()));
    }

    // The stored value read with a buffer of bufferSize, or nullopt.
    static std::optional<std::string> read(PCSZ key, ULONG bufferSize = 256, PCSZ application = app)
    {
        // Filled with a known byte so that a failed query that wrote into the buffer is noticed.
        // size goes in as the capacity and comes back as the length of the value.
        std::string buffer(bufferSize, '\x5A');
        ULONG size = bufferSize;
        if (!PrfQueryProfileData(HINI_USERPROFILE, application, key, buffer.data(), &size)) {
            EXPECT_EQ(size, bufferSize) << "size changed by a failed query";
            EXPECT_EQ(buffer, std::string(bufferSize, '\x5A')) << "buffer changed by a failed query";
            return std::nullopt;
        }
        buffer.resize(size);
        return buffer;
    }

    // Names of the files beside the profile other than the profile and its lock.
    std::vector<std::string> strayFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(profileFile().parent_path())) {
            const std::string name = entry.path().filename().string();
            // The lock file is expected to stay behind. Any other name would be a leftover of a
            // write.
            if (name != "user-profile" && name != "user-profile.lock") {
                names.push_back(name);
            }
        }
        return names;
    }

    // As a member it is constructed before SetUp runs, and so sees the variable before the test
    // overwrites it.
    testing_support::SavedEnvironment savedXdg{"XDG_CONFIG_HOME"};
    fs::path root;
};

// A 36-byte font field as a program might save it: the name in bytes 0 to 6, old text in 12 to 16
// and 0xFF in the last byte. A store that stopped at the NUL would lose the rest.
std::string fontBuffer()
{
    std::string font(36, '\0');
    font.replace(0, 7, "20.Helv");
    font.replace(12, 5, "stale");  // bytes after the NUL are kept too
    font[35] = '\xFF';
    return font;
}

TEST_F(ProfileTest, BinaryValuesRoundTripExactly)
{
    struct Case {
        PCSZ key;
        std::string value;
    };
    const Case cases[] = {
        {"Font", fontBuffer()},
        {"Rcl.xLeft", std::string("\x66\0\0\0", 4)},
        {"ColorFore", std::string("\xFF\xFF\xFF\xFF", 4)},
        {"Sort", "A"},
        {"Nuls", std::string(5, '\0')},
        {"Empty", std::string()},
    };
    // All values are written before any is read, so a write that spoils an earlier key is caught
    // as well.
    for (const Case& c : cases) {
        ASSERT_TRUE(write(c.key, c.value)) << c.key;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(read(c.key), c.value);
        // Starts at a value no case has, so the 0 for the empty value must come from the call.
        ULONG size = 999;
        ASSERT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, app, c.key, &size));
        EXPECT_EQ(size, c.value.size());
    }
    EXPECT_TRUE(fs::exists(profileFile()));
}

TEST_F(ProfileTest, MissingKeysAndNoFileAreNotFound)
{
    EXPECT_EQ(read("Sort"), std::nullopt) << "no file yet";
    ULONG size = 7;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, app, "Sort", &size));
    ASSERT_TRUE(write("Sort", "B"));
    EXPECT_EQ(read("Font"), std::nullopt);
    EXPECT_EQ(read("Sort", 256, "OtherApp"), std::nullopt);
    EXPECT_EQ(read("sort"), std::nullopt) << "keys are case-sensitive";
}

TEST_F(ProfileTest, ValueLargerThanBufferIsNotRead)
{
    ASSERT_TRUE(write("Font", fontBuffer()));
    // The value has 36 bytes, so 35 is the largest buffer that must fail and 36 the smallest that
    // must work. A value is never returned in part.
    EXPECT_EQ(read("Font", 35), std::nullopt);
    EXPECT_EQ(read("Font", 36), fontBuffer());
    // A smaller stored value is read, and the size says how much.
    ASSERT_TRUE(write("DescOn", "\x01"));
    EXPECT_EQ(read("DescOn", 4), "\x01");
}

TEST_F(ProfileTest, ApplicationsAreKeptApart)
{
    ASSERT_TRUE(write("Sort", "C", "Brinekeg"));
    ASSERT_TRUE(write("Sort", "D", "Other"));
    EXPECT_EQ(read("Sort", 256, "Brinekeg"), "C");
    EXPECT_EQ(read("Sort", 256, "Other"), "D");
    // Deleting the whole application leaves the other alone.
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Other", nullptr, nullptr, 0));
    EXPECT_EQ(read("Sort", 256, "Other"), std::nullopt);
    EXPECT_EQ(read("Sort", 256, "Brinekeg"), "C");
}

TEST_F(ProfileTest, OverwriteAndDelete)
{
    ASSERT_TRUE(write("Sort", "A"));
    ASSERT_TRUE(write("DescOn", std::string("\x01\0\0\0", 4)));
    ASSERT_TRUE(write("Sort", "E"));
    EXPECT_EQ(read("Sort"), "E");
    // Null data deletes the key, unlike a value of length 0, which is stored.
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, app, "Sort", nullptr, 0));
    EXPECT_EQ(read("Sort"), std::nullopt);
    EXPECT_EQ(read("DescOn"), std::string("\x01\0\0\0", 4));
}

TEST_F(ProfileTest, RefusesWhatCannotBeStored)
{
    const std::string value = "x";
    // Each call spoils one argument: an unknown profile handle, a null or empty application, then
    // an empty or null key. A null key is accepted only together with null data, where it deletes.
    EXPECT_FALSE(PrfWriteProfileData(0x1234, app, "Sort", value.data(), 1)) << "other profile";
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, nullptr, "Sort", value.data(), 1));
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, "", "Sort", value.data(), 1));
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, app, "", value.data(), 1));
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, app, nullptr, value.data(), 1));
    // Above the size limit for values. It has to be refused before a file is created, as the next
    // check shows.
    const std::string huge(70000, 'h');
    EXPECT_FALSE(write("Huge", huge));
    EXPECT_FALSE(fs::exists(profileFile())) << "nothing was written";
    ULONG size = 4;
    char buffer[4];
    EXPECT_FALSE(PrfQueryProfileData(0x1234, app, "Sort", buffer, &size));
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, app, "Sort", buffer, nullptr));
}

TEST_F(ProfileTest, DamagedLineLosesOnlyItsKey)
{
    ASSERT_TRUE(write("Rcl.xLeft", std::string("\x66\0\0\0", 4)));
    ASSERT_TRUE(write("Sort", "B"));
    ASSERT_TRUE(write("Font", fontBuffer()));
    std::string text = fileText();
    const std::size_t sortLine = text.find("\tSort\t");
    ASSERT_NE(sortLine, std::string::npos) << text;
    // The search text is 6 characters long, so this is the first hex digit of the value. "B" is
    // stored as 42 and becomes 52, still valid hex, so only the check can give the damage away.
    text[sortLine + 6] = text[sortLine + 6] == '4' ? '5' : '4';  // one hex digit of "B"
    writeFileText(text);

    EXPECT_EQ(read("Sort"), std::nullopt);
    EXPECT_EQ(read("Rcl.xLeft"), std::string("\x66\0\0\0", 4));
    EXPECT_EQ(read("Font"), fontBuffer());
    // The next write keeps every readable key and heals the damaged one.
    ASSERT_TRUE(write("Sort", "C"));
    EXPECT_EQ(read("Sort"), "C");
    EXPECT_EQ(read("Font"), fontBuffer());
}

TEST_F(ProfileTest, TruncatedFileKeepsTheCompleteLines)
{
    ASSERT_TRUE(write("A1", "first"));
    ASSERT_TRUE(write("B2", fontBuffer()));
    const std::string text = fileText();
    const std::size_t lastLine = text.find("\tB2\t");
    ASSERT_NE(lastLine, std::string::npos);
    // Every cut inside the last line loses that key and only that key.
    for (std::size_t cut = lastLine; cut < text.size() - 1; cut += 7) {
        SCOPED_TRACE(cut);
        writeFileText(text.substr(0, cut));
        EXPECT_EQ(read("A1"), "first");
        EXPECT_EQ(read("B2"), std::nullopt);
    }
}

TEST_F(ProfileTest, GarbageFileGivesNoKeysAndIsReplacedOnWrite)
{
    // The length is given because the text begins with a NUL, which would otherwise end it at
    // once.
    writeFileText(std::string("\0\xFF\x01garbage\n\t\t\t\n", 15));
    EXPECT_EQ(read("Sort"), std::nullopt);
    ASSERT_TRUE(write("Sort", "A"));
    EXPECT_EQ(read("Sort"), "A");
}

TEST_F(ProfileTest, WriteReplacesTheFileInsteadOfChangingIt)
{
    ASSERT_TRUE(write("Sort", "A"));
    const std::string before = fileText();
    // A second name for the old file shows whether it was changed in place.
    const fs::path oldFile = root / "old-profile";
    // Both names refer to the same file. Writing in place would change the text seen through
    // old-profile, while putting a new file under the profile's name leaves it as it was.
    fs::create_hard_link(profileFile(), oldFile);
    ASSERT_TRUE(write("Font", fontBuffer()));

    std::ifstream in(oldFile, std::ios::binary);
    std::ostringstream old;
    old << in.rdbuf();
    EXPECT_EQ(old.str(), before);
    EXPECT_NE(fileText(), before);
    EXPECT_TRUE(strayFiles().empty());
    // The new file must be readable and writable by its owner and closed to everyone else.
    EXPECT_EQ(fs::status(profileFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// Lowers the largest file the process may write, so the next write fails
// part of the way through.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignoring it
        // first turns the event into an ordinary write error.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the saved limits and lowers only the soft one. The hard limit stays, so the
        // destructor may raise the soft one again.
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the signal gets its old handler back only after the limit is
    // lifted.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileWhole)
{
    ASSERT_TRUE(write("Sort", "A"));
    ASSERT_TRUE(write("Font", fontBuffer()));
    const std::string before = fileText();
    {
        // The 4000 bytes become 8000 hex digits, so the new file passes the limit of 16 bytes over
        // the old size and fails partway. The block ends the limit before the checks below.
        FileSizeLimit limit(before.size() + 16);
        EXPECT_FALSE(write("Big", std::string(4000, 'b')));
    }
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(strayFiles().empty());
    EXPECT_EQ(read("Sort"), "A");
    EXPECT_EQ(read("Big"), std::nullopt);
}

TEST_F(ProfileTest, UnreadableProfileIsNotOverwritten)
{
    // A directory where the file should be cannot be read; a write must not
    // replace whatever is there with a profile of one key.
    fs::create_directories(profileFile());
    // The failure to read must not be taken for an empty profile, or the write would go ahead with
    // this one key.
    EXPECT_FALSE(write("Sort", "A"));
    EXPECT_TRUE(fs::is_directory(profileFile()));
}

// A pipe in place of the profile is never opened for long or waited on:
// the settings take their defaults, nothing replaces the pipe, and the user
// is told once.
TEST_F(ProfileTest, APipeInPlaceOfTheProfileIsNeitherWaitedOnNorReplaced)
{
    // Opening a pipe that has no writer normally blocks, so a mistake here would hang the test
    // rather than fail it.
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "reading a profile that is a pipe"};
    fs::create_directories(profileFile().parent_path());
    ASSERT_EQ(::mkfifo(profileFile().c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read("Sort"), std::nullopt);
    EXPECT_EQ(read("Font"), std::nullopt);
    EXPECT_FALSE(write("Sort", "A"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_fifo(profileFile()));
    // Three calls meet the pipe, but the whole captured text must equal a single message.
    EXPECT_EQ(err, "brinekeg: the user profile " + profileFile().string() +
                       " is not a regular file; the settings are neither read nor saved\n");
}

TEST_F(ProfileTest, DefaultsToDotConfigUnderHome)
{
    testing_support::SavedEnvironment savedHome("HOME");
    ::setenv("HOME", root.c_str(), 1);
    struct Case {
        const char* name;
        const char* xdg;  // nullptr: unset
    };
    // An empty or relative XDG_CONFIG_HOME has to be treated like one that isn't set.
    const Case cases[] = {{"unset", nullptr}, {"empty", ""}, {"relative", "relative/dir"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.xdg) {
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        // The stored value is the name of the case, so a value left from the round before can't
        // satisfy the read below.
        ASSERT_TRUE(write("Sort", c.name));
        EXPECT_TRUE(fs::exists(root / ".config" / "brinekeg" / "user-profile"));
        EXPECT_EQ(read("Sort"), c.name);
    }
    // The relative path must not have been created under the working directory either.
    EXPECT_FALSE(fs::exists("relative"));
}

// Every write reads the file, changes one key and replaces the whole. If two writers overlapped,
// the later one would drop the other's key, so all 80 keys must be present at the end.
TEST_F(ProfileTest, ConcurrentWritersLoseNoKeys)
{
    constexpr int threads = 8;
    constexpr int keysPerThread = 10;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int k = 0; k < keysPerThread; ++k) {
                const std::string key = "K" + std::to_string(t) + "." + std::to_string(k);
                // Length and content identify the writer: thread 2 with k = 3 stores three bytes
                // of 0x03. For k = 0 the value is all NULs.
                const std::string value(static_cast<std::size_t>(t + 1), static_cast<char>(k));
                PrfWriteProfileData(HINI_USERPROFILE, app, key.c_str(), value.data(),
                                    static_cast<ULONG>(value.size()));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Reading starts only after all the threads are joined. The writers don't check their own
    // results, so a failed write also shows up here as a missing key.
    for (int t = 0; t < threads; ++t) {
        for (int k = 0; k < keysPerThread; ++k) {
            const std::string key = "K" + std::to_string(t) + "." + std::to_string(k);
            EXPECT_EQ(read(key.c_str()), std::string(static_cast<std::size_t>(t + 1), static_cast<char>(k)))
                << key;
        }
    }
}

}  // namespace
