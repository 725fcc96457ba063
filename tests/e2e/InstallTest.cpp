// `make install` into a staging directory: the program and the desktop entry land under the
// prefix with the right modes and bytes, the entry is valid, and the installed program runs.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

std::string makeTempDir() {
    std::string pattern = "/tmp/trivolute-install-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    return name.data();
}

std::string quote(const std::string& s) { return "'" + s + "'"; }

int modeOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// Runs the install rule alone (-o build: the program is built already, by the build that
// runs these tests) with the given variables; returns make's status and output.
int makeInstall(const std::string& source, const std::string& build, const std::string& vars,
                std::string* output) {
    const std::string log = build + "/install-test-" + std::to_string(getpid()) + ".log";
    // The suite may run under make; its job server is not ours.
    std::string cmd = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -C " +
                      quote(source) + " -o build BUILD=" + quote(build) + " " + vars + " install >" +
                      quote(log) + " 2>&1";
    int rc = std::system(cmd.c_str());
    *output = settings::readFile(log);
    std::remove(log.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class Install : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        if (IsSkipped()) return;
        const char* src = std::getenv("TRIVOLUTE_SOURCE_DIR");
        if (!src) GTEST_SKIP() << "TRIVOLUTE_SOURCE_DIR is not set: ctest sets it";
        source = src;
        build = fs::path(E2eSession::programPath(E2eOptions())).parent_path().string();
        stage = makeTempDir();
    }
    void TearDown() override {
        E2eTest::TearDown();
        std::error_code ignored;
        if (!stage.empty()) fs::remove_all(stage, ignored);
    }
    std::string source, build, stage;
};

}  // namespace

TEST_F(Install, PutsProgramAndDesktopEntryUnderThePrefix) {
    std::string out;
    ASSERT_EQ(makeInstall(source, build, "DESTDIR=" + quote(stage), &out), 0) << out;
    const std::string bin = stage + "/usr/local/bin/trivolute";
    const std::string entry = stage + "/usr/local/share/applications/trivolute.desktop";
    EXPECT_EQ(modeOf(bin), 0755);
    EXPECT_EQ(modeOf(entry), 0644);
    EXPECT_EQ(settings::readFile(bin), settings::readFile(E2eSession::programPath(E2eOptions())));
    EXPECT_EQ(settings::readFile(entry), settings::readFile(source + "/packaging/trivolute.desktop"));
    // The libraries the program opens when a use needs them, under lib/trivolute, as built.
    for (const char* library : {"libtrivolute_window.so", "libtrivolute_inscribe.so", "libtrivolute_show.so",
                                "libtrivolute_sky_stage.so"}) {
        const std::string installed = stage + "/usr/local/lib/trivolute/" + library;
        EXPECT_EQ(modeOf(installed), 0644) << library;
        EXPECT_EQ(settings::readFile(installed), settings::readFile(build + "/" + library)) << library;
    }
    // The installed program finds the picture and sheet library there: a picture drawn with no
    // display from the installed copy.
    const std::string picture = stage + "/ring.png";
    const std::string render = "env -u DISPLAY XDG_CONFIG_HOME=" + quote(stage + "/config") + " " + quote(bin) +
                               " --render " + quote(picture) + " --pixels 64x48 > /dev/null";
    EXPECT_EQ(std::system(render.c_str()), 0);
    EXPECT_EQ(settings::readFile(picture).substr(1, 3), "PNG");

    // Another prefix, as a package build would give it.
    ASSERT_EQ(makeInstall(source, build, "DESTDIR=" + quote(stage + "/pkg") + " PREFIX=/usr", &out), 0)
        << out;
    EXPECT_EQ(modeOf(stage + "/pkg/usr/bin/trivolute"), 0755);
    EXPECT_EQ(modeOf(stage + "/pkg/usr/share/applications/trivolute.desktop"), 0644);
}

TEST_F(Install, DesktopEntryIsValid) {
    const std::string entry = source + "/packaging/trivolute.desktop";
    if (onPath("desktop-file-validate")) {
        const std::string log = stage + "/validate.log";
        int rc = std::system(("desktop-file-validate " + quote(entry) + " >" + quote(log) + " 2>&1").c_str());
        EXPECT_EQ(rc, 0) << settings::readFile(log);
        EXPECT_EQ(settings::readFile(log), "");
        return;
    }
    // Without desktop-file-validate (package desktop-file-utils): the keys a launcher needs.
    std::cout << "desktop-file-validate is not installed: checking the required keys only\n";
    std::istringstream lines(settings::readFile(entry));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "[Desktop Entry]");
    std::map<std::string, std::string> keys;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << "not a key: " << line;
        EXPECT_TRUE(keys.emplace(line.substr(0, eq), line.substr(eq + 1)).second) << "twice: " << line;
    }
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "trivolute");
    EXPECT_EQ(keys["Exec"], "trivolute");  // the installed program's name, found on PATH
    ASSERT_FALSE(keys["Categories"].empty());
    EXPECT_EQ(keys["Categories"].back(), ';');
}

// The installed program without its window library: the command line works all the same, and
// the window's start says in one line what is missing.
TEST_F(Install, InstalledProgramWithoutTheWindowLibraryStillExports) {
    std::string out;
    ASSERT_EQ(makeInstall(source, build, "DESTDIR=" + quote(stage), &out), 0) << out;
    ASSERT_EQ(std::remove((stage + "/usr/local/lib/trivolute/libtrivolute_window.so").c_str()), 0);
    const std::string bin = quote(stage + "/usr/local/bin/trivolute");
    const std::string env = "env -u DISPLAY XDG_CONFIG_HOME=" + quote(stage + "/config") + " ";
    const std::string ring = stage + "/ring.stl", built = stage + "/built.stl";
    EXPECT_EQ(std::system((env + bin + " --export " + quote(ring) + " > /dev/null").c_str()), 0);
    const std::string program = quote(E2eSession::programPath(E2eOptions()));
    EXPECT_EQ(std::system((env + program + " --export " + quote(built) + " > /dev/null").c_str()), 0);
    EXPECT_GT(settings::readFile(ring).size(), 84u);
    EXPECT_EQ(settings::readFile(ring), settings::readFile(built));

    const std::string err = stage + "/window.err";
    const int rc = std::system((env + bin + " > /dev/null 2> " + quote(err)).c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    const std::string said = settings::readFile(err);
    EXPECT_EQ(said.rfind("trivolute: the window cannot be opened: ", 0), 0u) << said;
    EXPECT_NE(said.find("libtrivolute_window.so"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The installed program without its sky library: the model sky in UTC or at a fixed offset is
// exported as before, the same bytes; the precise sky and a zone of the tz database are refused in
// one line that names the library, and nothing is written.
TEST_F(Install, InstalledProgramWithoutTheSkyLibraryStillExportsTheModelSky) {
    std::string out;
    ASSERT_EQ(makeInstall(source, build, "DESTDIR=" + quote(stage), &out), 0) << out;
    ASSERT_EQ(std::remove((stage + "/usr/local/lib/trivolute/libtrivolute_sky_stage.so").c_str()), 0);
    const std::string bin = quote(stage + "/usr/local/bin/trivolute");
    const std::string program = quote(E2eSession::programPath(E2eOptions()));
    const std::string env = "env -u DISPLAY XDG_CONFIG_HOME=" + quote(stage + "/config") + " ";
    for (const std::string options : {"", " --zone +05:30 --time 20:17"}) {
        SCOPED_TRACE(options);
        const std::string ring = stage + "/ring.stl", built = stage + "/built.stl";
        EXPECT_EQ(std::system((env + bin + " --export " + quote(ring) + " --force" + options + " > /dev/null").c_str()), 0);
        EXPECT_EQ(std::system((env + program + " --export " + quote(built) + " --force" + options + " > /dev/null").c_str()),
                  0);
        EXPECT_GT(settings::readFile(ring).size(), 84u);
        EXPECT_EQ(settings::readFile(ring), settings::readFile(built));
    }
    for (const std::string options : {" --sky precise", " --zone Europe/Paris"}) {
        SCOPED_TRACE(options);
        const std::string err = stage + "/sky.err", refused = stage + "/refused.stl";
        const int rc = std::system((env + bin + " --export " + quote(refused) + options + " > /dev/null 2> " + quote(err)).c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), 2);
        const std::string said = settings::readFile(err);
        EXPECT_NE(said.find("the precise sky and the time zones cannot be had: "), std::string::npos) << said;
        EXPECT_NE(said.find("libtrivolute_sky_stage.so"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        struct stat info;
        EXPECT_NE(::lstat(refused.c_str(), &info), 0);
    }
}

TEST_F(Install, InstalledProgramRunsAndQuits) {
    std::string out;
    ASSERT_EQ(makeInstall(source, build, "DESTDIR=" + quote(stage), &out), 0) << out;
    E2eOptions options;
    options.binary = stage + "/usr/local/bin/trivolute";
    E2eSession& s = startProgram(options);
    EXPECT_EQ(s.windowRect().w, 1024);
    EXPECT_EQ(s.windowRect().h, 650);
    s.key("Escape");
    EXPECT_EQ(s.waitForExit(10), 0);
}
