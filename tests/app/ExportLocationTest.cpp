// Where the window's export goes: the documents folder from user-dirs.dirs or the home folder,
// and a name of the date and the bodies that never takes an existing file's place.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/ExportLocation.h"

namespace {

// Checks how ExportLocation picks the folder and file name for an export. The first two tests use
// only strings; the ExportFolders tests need real files and environment variables, so their
// fixture makes a temporary folder and puts the environment back afterwards. Within those tests
// the steps build on each other: every file or folder made changes the next expected answer.
TEST(ExportLocation, ReadsTheDocumentsFolderFromUserDirs) {
    struct Case {
        const char* name;
        const char* text;
        const char* want;
    };
    // An empty want means that no documents folder was found. A closing slash is dropped, so
    // "/srv/docs/" gives "/srv/docs" and "$HOME/" gives the home folder itself. The last rows come
    // close to a valid line but must not match, such as $HOMEX, which merely begins like $HOME.
    const Case cases[] = {
        {"below home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n",
         "/home/u/Documents"},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs"},
        {"indented, spaces in the name", "  XDG_DOCUMENTS_DIR=\"$HOME/My Documents\"  \n",
         "/home/u/My Documents"},
        {"home itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/u"},
        {"the last line counts", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n",
         "/home/u/b"},
        {"commented out", "# XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", ""},
        {"relative", "XDG_DOCUMENTS_DIR=\"Documents\"\n", ""},
        {"not quoted", "XDG_DOCUMENTS_DIR=$HOME/Documents\n", ""},
        {"another variable", "XDG_DOCUMENTS_DIRS=\"$HOME/x\"\nXDG_HOMEDOCS=\"$HOME/y\"\n", ""},
        {"$HOMEX is no $HOME", "XDG_DOCUMENTS_DIR=\"$HOMEX/y\"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportLocation::documentsFromUserDirs(c.text, "/home/u"), c.want);
    }
}

TEST(ExportLocation, NameIsTheDateAndTheBodiesInLowerCase) {
    const std::string bodies[3] = {"Marcury", "Venus", "Earth"};
    // Month and day are padded to two digits, so 1 is written 01.
    EXPECT_EQ(ExportLocation::baseName(2000, 1, 1, bodies), "ring-2000-01-01-marcury-venus-earth");
    // Slashes and dots are dropped from a body's name, so "Mars/../x" becomes "marsx" and cannot
    // lead the path into another folder.
    const std::string odd[3] = {"Sun", "Sun", "Mars/../x"};
    EXPECT_EQ(ExportLocation::baseName(1969, 7, 20, odd), "ring-1969-07-20-sun-sun-marsx");
}

class ExportFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the folder's real name over the six X's in place.
        char pattern[] = "/tmp/trivolute-location-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            // The flag keeps an unset variable apart from an empty one, which TearDown must
            // restore differently. The value is copied because a later setenv may invalidate
            // getenv's pointer.
            saved.push_back({name, v != nullptr, v != nullptr ? v : ""});
        }
    }
    void TearDown() override {
        for (const auto& s : saved) {
            if (s.had) {
                ::setenv(s.name, s.value.c_str(), 1);
            } else {
                ::unsetenv(s.name);
            }
        }
        std::system(("rm -rf '" + base + "'").c_str());
    }
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved;
    std::string base;
};

TEST_F(ExportFolders, DocumentsFolderComesFromTheConfigurationHomeElseHome) {
    const std::string home = base + "/home", config = base + "/config", docs = home + "/Dokumente";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // No user-dirs.dirs: home.
    EXPECT_EQ(ExportLocation::documentsFolder(), home);
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next call reads it.
    std::ofstream(config + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    // Named but missing: home.
    EXPECT_EQ(ExportLocation::documentsFolder(), home);
    ASSERT_EQ(::mkdir(docs.c_str(), 0700), 0);
    EXPECT_EQ(ExportLocation::documentsFolder(), docs);
    // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
    ::unsetenv("XDG_CONFIG_HOME");
    // The documents folder exists by now, but the file naming it lies in the other configuration
    // folder, so the answer falls back to home.
    EXPECT_EQ(ExportLocation::documentsFolder(), home);
    ASSERT_EQ(::mkdir((home + "/.config").c_str(), 0700), 0);
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(ExportLocation::documentsFolder(), docs);
}

TEST_F(ExportFolders, FreePathCountsOnPastTakenNames) {
    EXPECT_EQ(ExportLocation::freePath(base, "ring", ".stl"), base + "/ring.stl");
    // Each name is taken by a real file before asking again; counting starts at 2, so "ring.stl"
    // is followed by "ring-2.stl".
    std::ofstream(base + "/ring.stl") << "1";
    EXPECT_EQ(ExportLocation::freePath(base, "ring", ".stl"), base + "/ring-2.stl");
    std::ofstream(base + "/ring-2.stl") << "2";
    // A dangling link takes a name too.
    ASSERT_EQ(::symlink("nowhere", (base + "/ring-3.stl").c_str()), 0);
    // A check that follows links would find nothing behind ring-3.stl and offer that name; the
    // link itself has to count.
    EXPECT_EQ(ExportLocation::freePath(base, "ring", ".stl"), base + "/ring-4.stl");
}

}  // namespace
