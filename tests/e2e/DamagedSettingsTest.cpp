// The real program started on damaged settings files, one case each: it must start and draw
// within the start-up bound, show exactly what it shows with a clean file of the values it
// should have taken (the defaults, or the stored values clamped into range), write a valid
// file when "save" is pressed afterwards, and end normally on Escape. None may hang or crash.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/PanelLayout.h"
#include "tests/e2e/SettingsFile.h"
#include "tests/support/DesignDefaults.h"

namespace {

constexpr double waitSeconds = 10.0;
// Start-up bound for a damaged file: generous for a loaded CI machine; a hang takes forever.
constexpr double startBoundSeconds = 20.0;

enum class Place { File, Directory, Fifo, Unreadable, LinkToDevZero };

struct DamageCase {
    const char* name;
    Place place;
    std::string bytes;                            // the file's content, for File and Unreadable
    std::map<std::string, std::string> expected;  // values that differ from the defaults
    bool warns;                                   // the program says it could not read the file
    bool keepsByteOrderMark;                      // the saved file starts with one
    bool readsReplacements = false;               // bytes that are not text read as U+FFFD
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

std::string repeat(const std::string& part, std::size_t times) {
    std::string all;
    all.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; i++) all += part;
    return all;
}

const std::string year1969 = settings::element("YEAR", "1969.000000");

std::string truncatedInElementName() {
    std::string full = settings::textWith({{"YEAR", "1969.000000"}, {"MONTH", "5.000000"}});
    return full.substr(0, full.find("<DATE>") + 3);  // ends in "<DA"
}

std::string nested(std::size_t depth) {
    return year1969 + repeat("<a>", depth) + repeat("</a>", depth) + "\n";
}

std::string tenMegabytes() {
    std::string s = year1969 + "<!--";
    s += std::string(10 * 1024 * 1024, 'x');
    return s + "-->\n";
}

std::string manyAttributes() {
    std::string tag = year1969 + "<a";
    for (int i = 0; tag.size() < 1000000; i++) tag += " a" + std::to_string(i) + "=''";
    return tag + "/>\n";
}

std::string withCrLf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The billion laughs: entity declarations that would grow to gigabytes if expanded. TinyXML
// does not expand declared entities; the document before them is read as usual, and the
// reading stops, with a warning, at the declarations.
std::string entityBomb() {
    std::string s = settings::textWith({{"YEAR", "1969.000000"}});
    s += "<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; i++) {
        s += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; k++) s += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        s += "\">\n";
    }
    s += "]>\n<lolz>&lol9;</lolz>\n";
    return s;
}

std::vector<DamageCase> cases() {
    using settings::element;
    const std::string bom = "\xEF\xBB\xBF";
    return {
        {"Empty", Place::File, "", {}, false, false},
        // Read up to the fault, said so, and kept beside the next save.
        {"TruncatedInAnElementName",
         Place::File,
         truncatedInElementName(),
         {{"YEAR", "1969.000000"}, {"MONTH", "5.000000"}},
         true,
         false},
        {"MistypedEndTag",
         Place::File,
         year1969 + "<MONTH>\n    <val_0>5.000000</val_0>\n</MONTh>\n" + element("DATE", "20.000000"),
         {{"YEAR", "1969.000000"}, {"MONTH", "5.000000"}},
         true,
         false},
        {"TenMegabytes", Place::File, tenMegabytes(), {}, true, false},
        {"NestedFortyThousandDeep", Place::File, nested(40000), {}, true, false},
        {"NestedSixtyDeepIsStillRead", Place::File, nested(60), {{"YEAR", "1969.000000"}}, false, false},
        // Read with U+FFFD for what is not UTF-8 text, so the stored values come through.
        {"InvalidUtf8",
         Place::File,
         year1969 + "<note>caf\xE9 \xFF\xFE\xC0\x80</note>\n",
         {{"YEAR", "1969.000000"}},
         false,
         false,
         true},
        // U+FFFD at the top level ends TinyXML's reading there, as any text does: read up to it.
        {"NulBytes",
         Place::File,
         year1969 + std::string(3, '\0') + element("MONTH", "5.000000"),
         {{"YEAR", "1969.000000"}},
         true,
         false,
         true},
        {"CharacterReferences",
         Place::File,
         element("YEAR", "&#49;&#57;&#54;&#57;") + element("MONTH", "&#x35;") + element("DATE", "&amp;7"),
         {{"YEAR", "1969.000000"}, {"MONTH", "5.000000"}},
         false,
         false},
        {"EntityDeclarationsAreNotExpanded",
         Place::File,
         entityBomb(),
         {{"YEAR", "1969.000000"}},
         true,
         false},
        {"ByteOrderMark", Place::File, bom + year1969, {{"YEAR", "1969.000000"}}, false, true},
        {"WindowsLineEnds",
         Place::File,
         withCrLf(settings::textWith({{"YEAR", "1969.000000"}})),
         {{"YEAR", "1969.000000"}},
         false,
         false},
        {"OutOfRange",
         Place::File,
         settings::textWith({{"YEAR", "2100.000000"},
                             {"DATE", "0.000000"},
                             {"planet_0", "12.000000"},
                             {"C_X", "-5.000000"},
                             {"WAVE_CYCLE", "99.000000"}}),
         {{"YEAR", "2030.000000"},
          {"DATE", "1.000000"},
          {"planet_0", "8.000000"},
          {"C_X", "0.000000"},
          {"WAVE_CYCLE", "16.000000"}},
         false,
         false},
        // Texts that are no number read as 0 and are then clamped.
        {"NotNumbers",
         Place::File,
         settings::textWith({{"YEAR", "nan"},
                             {"MONTH", "abc"},
                             {"DATE", "7.9xyz"},
                             {"planet_1", "2.6"},
                             {"PLANET_SCALE", "nan"}}),
         {{"YEAR", "1900.000000"},
          {"MONTH", "1.000000"},
          {"DATE", "7.900000"},
          {"planet_1", "2.600000"},
          {"PLANET_SCALE", "0.200000"}},
         false,
         false},
        // strtod reads these as infinities; like "nan", a value that is not finite reads as 0,
        // which clamping then takes into the range.
        {"InfinitiesReadAsZeroThenClamped",
         Place::File,
         settings::textWith({{"YEAR", "1e999"}, {"C_X", "inf"}, {"WAVE_WIDTH", "-infinity"}}),
         {{"YEAR", "1900.000000"}, {"C_X", "0.000000"}, {"WAVE_WIDTH", "0.000000"}},
         false,
         false},
        // A start-up bound matters most here: TinyXML searches an element's attributes for
        // duplicates one by one, minutes for this many.
        {"TwoHundredThousandAttributes", Place::File, manyAttributes(), {}, true, false},
        // Inputs the settings fuzzer found.
        {"FuzzReferenceBeyondUnicodeThenTag", Place::File, "<l>&#x31eeee;<Y", {}, true, false},
        {"FuzzNestingHiddenByCharacterReferences",
         Place::File,
         repeat("<a>&#x</a>x1;", 100),
         {},
         true,
         false},
        {"Directory", Place::Directory, "", {}, true, false},
        {"Fifo", Place::Fifo, "", {}, true, false},
        {"LinkToDevZero", Place::LinkToDevZero, "", {}, true, false},
        {"UnreadableForItsUser", Place::Unreadable, year1969, {}, true, false},
    };
}

bool isRoot() { return geteuid() == 0; }

// Whether user nobody may run the program (every directory on its path searchable).
bool nobodyCanRun(const std::string& program) {
    const passwd* pw = getpwnam("nobody");
    if (!pw) return false;
    pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) _exit(2);
        _exit(access(program.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isRegular(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string describe(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes: " + bytes.substr(0, 200);
}

// Standard output without the lines about single values ("KEY is not a number: ...", "KEY of V
// is outside ...").
std::string withoutValueLines(const std::string& out) {
    std::string kept, line;
    for (std::size_t start = 0; start < out.size();) {
        std::size_t end = out.find('\n', start);
        end = end == std::string::npos ? out.size() : end + 1;
        line = out.substr(start, end - start);
        const bool aboutValue = line.rfind("OF: OF_LOG_WARNING: controlPanelxml: ", 0) == 0 &&
                                (line.find(" is not a number: read as 0") != std::string::npos ||
                                 line.find(" is outside ") != std::string::npos);
        if (!aboutValue) kept += line;
        start = end;
    }
    return kept;
}

}  // namespace

class DamagedSettings : public E2eTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // The window as the program draws it with a clean file of the given values, one run per
    // distinct set of values.
    static const Image& reference(const std::map<std::string, std::string>& values) {
        static std::map<std::string, Image> cache;
        const std::string text = settings::textWith(values);
        auto it = cache.find(text);
        if (it != cache.end()) return it->second;
        E2eSession ref;
        mkdir(ref.dataDir().c_str(), 0755);
        settings::writeFile(ref.settingsPath(), text);
        ref.start();
        Image img = ref.settle();
        ref.key("Escape");
        ref.waitForExit(waitSeconds);
        return cache.emplace(text, img).first->second;
    }
};

TEST_P(DamagedSettings, StartsShowsTheRightValuesAndSavesAValidFile) {
    const DamageCase& c = GetParam();
    E2eOptions options;
    options.startTimeoutSeconds = startBoundSeconds;
    if (c.place == Place::Unreadable) {
        // As root every file is readable: the program runs as nobody, who owns the directory.
        if (!isRoot()) GTEST_SKIP() << "needs root to run the program as user nobody";
        if (!nobodyCanRun(E2eSession::programPath(options)))
            GTEST_SKIP() << "user nobody cannot reach " << E2eSession::programPath(options);
        options.runAsNobody = true;
    }
    session = std::make_unique<E2eSession>(options);
    E2eSession& s = *session;
    s.setShotPrefix(prefix());
    const std::string path = s.settingsPath();
    ASSERT_EQ(mkdir(s.dataDir().c_str(), 0755), 0);
    // The design document beside it whole: these cases damage the settings file alone.
    settings::writeFile(s.dataDir() + "/designxml", testing_support::designDefaults);
    switch (c.place) {
        case Place::File:
            settings::writeFile(path, c.bytes);
            break;
        case Place::Directory:
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
            break;
        case Place::Fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            break;
        case Place::LinkToDevZero:
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
            break;
        case Place::Unreadable: {
            settings::writeFile(path, c.bytes);
            const passwd* pw = getpwnam("nobody");
            ASSERT_NE(pw, nullptr);
            ASSERT_EQ(chown(s.dataDir().c_str(), pw->pw_uid, pw->pw_gid), 0);
            ASSERT_EQ(chown(path.c_str(), pw->pw_uid, pw->pw_gid), 0);
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
            break;
        }
    }

    ASSERT_NO_THROW(s.start()) << "with " << describe(c.bytes);
    Image shown = s.settle();
    s.savePng(shown, "start");
    const Image& expected = reference(c.expected);
    const Rect all(0, 0, layout::windowWidth, layout::windowHeight);
    EXPECT_TRUE(shown.same(expected, all))
        << "not the picture of the expected values; differs in " << shown.diffBox(expected, all);
    // The lines that report a value the file asked for and did not get (not a number, out of
    // range) are the settings test's business; here every other line must be as the case says.
    const std::string out = withoutValueLines(s.stdoutText());
    if (c.warns) {
        EXPECT_NE(out.find("OF: OF_LOG_WARNING: Could not read "), std::string::npos) << out;
    } else if (c.readsReplacements) {
        EXPECT_EQ(out, "OF: OF_LOG_WARNING: " + path +
                           " holds bytes that are not UTF-8 text or are NUL: each is read as U+FFFD\n");
    } else {
        EXPECT_EQ(out.find("OF_LOG_WARNING"), std::string::npos) << out;
    }

    s.click(layout::saveButton.x, layout::saveButton.y);
    ASSERT_TRUE(s.waitForStdout("saving settings!\n", waitSeconds)) << "save did not finish";
    // Saving logs its failure before it prints its line.
    const bool saveFailed =
        s.stderrText().find("OF: OF_LOG_ERROR: Could not save controlPanelxml.\n") != std::string::npos;
    if (c.place == Place::Directory || c.place == Place::Fifo || c.place == Place::LinkToDevZero) {
        // Only a regular file is replaced: the save fails, says so and leaves the place alone.
        EXPECT_TRUE(saveFailed) << s.stderrText();
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(S_ISDIR(st.st_mode), c.place == Place::Directory);
        EXPECT_EQ(S_ISFIFO(st.st_mode), c.place == Place::Fifo);
        EXPECT_EQ(S_ISLNK(st.st_mode), c.place == Place::LinkToDevZero);
    } else {
        // The data directory is the user's: the save writes a new file (over the unreadable
        // one too).
        EXPECT_FALSE(saveFailed) << s.stderrText();
        ASSERT_TRUE(isRegular(path)) << "no regular file after saving";
        const std::string saved = settings::readFile(path);
        std::string error;
        auto values = settings::parse(saved, &error);
        EXPECT_EQ(error, "") << saved;
        for (const auto& key : settings::keys()) {
            auto e = c.expected.find(key);
            const std::string want = e != c.expected.end() ? e->second : settings::defaults().at(key);
            EXPECT_EQ(values[key], want) << key << " in\n" << saved;
        }
        EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0) == 0, c.keepsByteOrderMark);
        // A regular file that could not be read is kept beside the new one, byte for byte.
        const bool refusedFile = c.warns && (c.place == Place::File || c.place == Place::Unreadable);
        struct stat kept;
        ASSERT_EQ(lstat((path + ".refused").c_str(), &kept) == 0, refusedFile) << s.stdoutText();
        if (refusedFile) {
            EXPECT_TRUE(settings::readFile(path + ".refused") == c.bytes) << "the kept file differs";
            EXPECT_NE(s.stdoutText().find("OF: OF_LOG_WARNING: Kept " + path +
                                          ", which could not be read, as " + path + ".refused\n"),
                      std::string::npos)
                << s.stdoutText();
        }
    }

    s.key("Escape");
    EXPECT_EQ(s.waitForExit(waitSeconds), 0) << "the program did not end normally";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSettings, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });
