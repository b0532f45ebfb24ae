// The home and XDG base directories from the environment: an absolute
// variable counts, a relative or empty one falls back to the default under
// the home directory.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/user_directories.h"
#include "tests/support/saved_environment.h"

namespace {

using platform::XdgBase;

// Sets HOME and the XDG variables and compares the directories the platform functions derive from
// them. The config and data variables run as a table of these rows through a parameterized
// fixture; the state directory and a relative HOME have tests of their own. The environment is
// shared by the whole process, so each test holds a SavedEnvironment for every variable it
// changes, created before the first change.
struct DirectoryRow {
    const char* name;
    const char* configHome;  // XDG_CONFIG_HOME; nullptr: unset
    const char* dataHome;    // XDG_DATA_HOME; nullptr: unset
    std::string config;      // expected, with HOME=/home/sailor
    std::string data;
};

class BaseDirectories : public ::testing::TestWithParam<DirectoryRow> {
protected:
    static void set(const char* name, const char* value)
    {
        // Null has to remove the variable, since an empty value is a different case with a row of
        // its own.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    // GoogleTest builds a new fixture for each row, so these members exist before the test body
    // touches the environment and are destroyed after it.
    testing_support::SavedEnvironment savedHome{"HOME"};
    testing_support::SavedEnvironment savedConfig{"XDG_CONFIG_HOME"};
    testing_support::SavedEnvironment savedData{"XDG_DATA_HOME"};
};

TEST_P(BaseDirectories, FollowTheVariablesOnlyWhenAbsolute)
{
    const DirectoryRow& row = GetParam();
    ::setenv("HOME", "/home/sailor", 1);
    set("XDG_CONFIG_HOME", row.configHome);
    set("XDG_DATA_HOME", row.dataHome);
    EXPECT_EQ(platform::xdgBaseDirectory(XdgBase::Config), row.config);
    EXPECT_EQ(platform::xdgBaseDirectory(XdgBase::Data), row.data);
    // The program's directory is the base plus its own folder, whether the base came from the
    // variable or the default: the Relative row expects /home/sailor/.config/brinekeg.
    EXPECT_EQ(platform::programDirectory(XdgBase::Config), row.config + "/brinekeg");
    EXPECT_EQ(platform::programDirectory(XdgBase::Data), row.data + "/brinekeg");
}

// OnlyConfigSet shows that each variable falls back by itself: a valid config directory does not
// affect the data default.
const DirectoryRow directoryRows[] = {
    {"Unset", nullptr, nullptr, "/home/sailor/.config", "/home/sailor/.local/share"},
    {"Absolute", "/cfg", "/dat", "/cfg", "/dat"},
    {"Empty", "", "", "/home/sailor/.config", "/home/sailor/.local/share"},
    {"Relative", "cfg", "dat", "/home/sailor/.config", "/home/sailor/.local/share"},
    {"OnlyConfigSet", "/cfg", nullptr, "/cfg", "/home/sailor/.local/share"},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, BaseDirectories, ::testing::ValuesIn(directoryRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StateDirectory, FollowsXdgStateHomeOnlyWhenAbsolute)
{
    testing_support::SavedEnvironment savedHome{"HOME"};
    testing_support::SavedEnvironment savedState{"XDG_STATE_HOME"};
    ::setenv("HOME", "/home/sailor", 1);
    struct Row {
        const char* name;
        const char* stateHome;  // nullptr: unset
        const char* expected;
    };
    // Row is spelled out on each element so that the braces form an initializer list the loop can
    // run over.
    for (const Row& row :
         {Row{"unset", nullptr, "/home/sailor/.local/state/brinekeg"}, Row{"absolute", "/st", "/st/brinekeg"},
          Row{"relative", "st", "/home/sailor/.local/state/brinekeg"}}) {
        SCOPED_TRACE(row.name);
        if (row.stateHome)
            ::setenv("XDG_STATE_HOME", row.stateHome, 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(platform::programDirectory(XdgBase::State), row.expected);
    }
}

TEST(HomeDirectory, ARelativeHomeIsNotTaken)
{
    testing_support::SavedEnvironment savedHome{"HOME"};
    testing_support::SavedEnvironment savedConfig{"XDG_CONFIG_HOME"};
    ::setenv("HOME", "sailor", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    // The result depends on the account running the test, so the checks below state what must hold
    // for it instead of one fixed path.
    const std::string home = platform::homeDirectory();
    EXPECT_NE(home, "sailor");
    // The password entry's home, or nothing at all: never a relative path.
    EXPECT_TRUE(home.empty() || home.front() == '/') << home;
    // XDG_CONFIG_HOME is unset, so the config directory has to come from that same home: /root
    // would give /root/.config.
    const std::string config = platform::xdgBaseDirectory(XdgBase::Config);
    EXPECT_TRUE(config.empty() || config == home + "/.config") << config;
}

}  // namespace
