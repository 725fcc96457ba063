// Where the data directory lies (the XDG rule) and how ofToDataPath puts names into it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "kit/ofUtils.h"
#include "tests/support/TempConfigDir.h"

namespace {

// Saves and restores HOME and XDG_CONFIG_HOME around each test.
class DataPath : public testing::Test {
protected:
    void SetUp() override {
        save("HOME", home);
        save("XDG_CONFIG_HOME", xdg);
    }
    // The root is reset only after both variables are back, so that a root set by hand, or one
    // worked out from a test's values, does not carry over into the next test.
    void TearDown() override {
        restore("HOME", home);
        restore("XDG_CONFIG_HOME", xdg);
        ofResetDataPathRoot();
    }

private:
    // Keeps "unset" apart from "set to an empty string", which an empty value alone could not
    // tell.
    struct Saved {
        bool set = false;
        std::string value;
    };
    // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
    // returns. A null result is only noted in the flag, since a string must not be assigned from a
    // null pointer.
    static void save(const char* name, Saved& s) {
        const char* v = std::getenv(name);
        s.set = v != nullptr;
        if (v) s.value = v;
    }
    static void restore(const char* name, const Saved& s) {
        if (s.set) {
            setenv(name, s.value.c_str(), 1);
        } else {
            // A variable that was unset is removed again; setting it to "" would leave it present
            // in the environment for whatever runs next.
            unsetenv(name);
        }
    }
    Saved home, xdg;
};

// Answers for files and directories alike. Any failure of stat, not just a missing entry, counts
// as absent.
bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST_F(DataPath, RootFollowsTheXdgRule) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expectedRoot;
    };
    const Case cases[] = {
        {"/tmp/cfg", "/home/u", "/tmp/cfg/trivolute/"},
        {"/tmp/cfg/", "/home/u", "/tmp/cfg/trivolute/"},
        {nullptr, "/home/u", "/home/u/.config/trivolute/"},
        {"", "/home/u", "/home/u/.config/trivolute/"},
        // Relative values of XDG_CONFIG_HOME are to be ignored.
        {"relative/cfg", "/home/u", "/home/u/.config/trivolute/"},
        {"./cfg", "/home/u/", "/home/u/.config/trivolute/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << c.home);
        if (c.xdg) {
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        setenv("HOME", c.home, 1);
        // The reset has to follow both setenv calls: it drops the previous row's root, so the two
        // lookups below answer for this row's environment.
        ofResetDataPathRoot();
        EXPECT_EQ(ofGetDataPathRoot(), c.expectedRoot);
        EXPECT_EQ(ofToDataPath(""), c.expectedRoot);
    }
}

// The rows fix what counts as absolute: a leading slash, or a letter followed by a colon, so "a:"
// stays as it is while ":a" gets the prefix. Joining is plain text, so "../up" keeps its dots.
TEST_F(DataPath, NamesArePrefixedUnlessAbsoluteOrAlreadyInside) {
    ofSetDataPathRoot("/cfg/trivolute/");
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"", "/cfg/trivolute/"},
        {"controlPanelxml", "/cfg/trivolute/controlPanelxml"},
        {"sub/settings.xml", "/cfg/trivolute/sub/settings.xml"},
        {"/etc/settings", "/etc/settings"},
        {"C:\\settings", "C:\\settings"},
        {"a:", "a:"},
        {":a", "/cfg/trivolute/:a"},
        {"/cfg/trivolute/controlPanelxml", "/cfg/trivolute/controlPanelxml"},
        {"../up", "/cfg/trivolute/../up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ofToDataPath(c.name), c.expected);
        // With an absolute root, the second argument makes no difference to any of these names.
        EXPECT_EQ(ofToDataPath(c.name, true), c.expected);
    }
}

TEST_F(DataPath, RootAlreadyAtTheStartCountsOnlyAsAWholePrefix) {
    // A relative root (set by hand) is the case where the "already inside" rule matters.
    ofSetDataPathRoot("data/");
    EXPECT_EQ(ofGetDataPathRoot(), "data/");
    EXPECT_EQ(ofToDataPath("data/x"), "data/x");
    // "database" starts with "data" but not with the whole root "data/", so it is still prefixed.
    EXPECT_EQ(ofToDataPath("database"), "data/database");
    ofSetDataPathRoot("/no/slash");
    EXPECT_EQ(ofGetDataPathRoot(), "/no/slash/");
}

// The constructor of TempConfigDir makes its own folder and directs the root into it, but the data
// directory below that appears only on request. The two lookups come first so that the last check
// would notice if either had created it.
TEST_F(DataPath, LookingUpAPathCreatesNoDirectory) {
    TempConfigDir dir;
    EXPECT_EQ(ofGetDataPathRoot(), dir.dataDir());
    EXPECT_EQ(ofToDataPath("controlPanelxml"), dir.dataDir() + "controlPanelxml");
    EXPECT_TRUE(exists(dir.path()));
    EXPECT_FALSE(exists(dir.dataDir()));
}

TEST_F(DataPath, TempConfigDirCleansUpAndRestores) {
    setenv("XDG_CONFIG_HOME", "/before", 1);
    std::string made;
    {
        // The inner block ends the helper's life before the checks that follow; the path is kept
        // outside because they still need it. No reset is called in this test, so the root has to
        // follow the restored variable without one.
        TempConfigDir dir;
        made = dir.path();
        dir.createDataDir();
        EXPECT_TRUE(exists(dir.dataDir()));
        EXPECT_EQ(std::string(std::getenv("XDG_CONFIG_HOME")), made);
    }
    EXPECT_FALSE(exists(made));
    EXPECT_EQ(std::string(std::getenv("XDG_CONFIG_HOME")), "/before");
    EXPECT_EQ(ofGetDataPathRoot(), "/before/trivolute/");
}

TEST(ElapsedTime, AdvancesWithTheSteadyClock) {
    unsigned long long m0 = ofGetElapsedTimeMillis();
    float f0 = ofGetElapsedTimef();
    // The sleep lasts at least 30 ms but may run longer on a busy machine, so the differences are
    // checked only from below.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    unsigned long long m1 = ofGetElapsedTimeMillis();
    float f1 = ofGetElapsedTimef();
    EXPECT_GE(m1 - m0, 30u);
    EXPECT_GE(f1 - f0, 0.030f);
    // Both count from the same start.
    EXPECT_NEAR(f1, m1 / 1000.0, 0.01);
}
