// Loading the settings file from whatever lies at its place. Every load runs in a forked child
// with a time limit, so a load that hangs or crashes fails its own case and the suite goes on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "panel/settings/ofxXmlSettings.h"
#include "tests/support/ForkedRun.h"
#include "tests/support/TempConfigDir.h"

namespace {

const char* const fileName = "controlPanelxml";
constexpr int timeLimitSeconds = 20;

std::string key(const std::string& name, const std::string& text) {
    return "<" + name + ">\n    <val_0>" + text + "</val_0>\n</" + name + ">\n";
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string repeat(const std::string& part, size_t times) {
    std::string all;
    all.reserve(part.size() * times);
    for (size_t i = 0; i < times; ++i) all += part;
    return all;
}

// A valid settings file of exactly `size` bytes: YEAR, then a comment filling the rest.
std::string fileOfSize(size_t size) {
    const std::string head = key("YEAR", "1969.000000") + "<!--";
    const std::string tail = "-->\n";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

struct LoadReport {
    ForkedRun::Result run;
    bool loaded = false;
    double year = 0;
    double month = 0;
    std::string document;
};

// loadFile in a child; the year and month read with the defaults 2000 and 1.
LoadReport loadBounded() {
    LoadReport report;
    report.run = ForkedRun::run(
        [] {
            ofxXmlSettings settings;
            const bool loaded = settings.loadFile(fileName);
            char values[128];
            std::snprintf(values, sizeof values, "%d %.17g %.17g\n", loaded ? 1 : 0,
                          settings.getValue("YEAR:val_0", 2000, 0), settings.getValue("MONTH:val_0", 1, 0));
            return values + settings.toString();
        },
        timeLimitSeconds);
    if (report.run.finished) {
        const std::string& v = report.run.value;
        const size_t line = v.find('\n');
        int loaded = 0;
        std::sscanf(v.c_str(), "%d %lg %lg", &loaded, &report.year, &report.month);
        report.loaded = loaded != 0;
        report.document = v.substr(line + 1);
    }
    return report;
}

struct BadPlace {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;    // part of the warning's reason; nullptr: nothing is logged
    double year;           // YEAR read after the load (2000: the default)
    double month;          // MONTH read after the load (1: the default)
    std::string document;  // what the document holds after the load
};

const std::string yearFile = key("YEAR", "1969.000000");

TEST(SettingsLoad, BadFilesAndPlacesAreNeverReadAndNeverHang) {
    const std::vector<BadPlace> cases = {
        {"no file", [](const std::string&) {}, nullptr, 2000, 1, ""},
        {"an empty file", [](const std::string& p) { writeFile(p, ""); }, nullptr, 2000, 1, ""},
        {"a directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); },
         "is a directory", 2000, 1, ""},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a named pipe",
         2000, 1, ""},
        {"a link to a FIFO",
         [](const std::string& p) {
             ASSERT_EQ(::mkfifo((p + ".fifo").c_str(), 0600), 0);
             ASSERT_EQ(::symlink((p + ".fifo").c_str(), p.c_str()), 0);
         },
         "is a named pipe", 2000, 1, ""},
        {"a dangling link",
         [](const std::string& p) { ASSERT_EQ(::symlink((p + ".gone").c_str(), p.c_str()), 0); }, nullptr,
         2000, 1, ""},
        {"a link to itself", [](const std::string& p) { ASSERT_EQ(::symlink(p.c_str(), p.c_str()), 0); },
         "Too many levels of symbolic links", 2000, 1, ""},
        {"a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "is a device", 2000, 1, ""},
        {"a file one byte over 2 MiB",
         [](const std::string& p) { writeFile(p, fileOfSize(2 * 1024 * 1024 + 1)); },
         "is larger than 2097152 bytes", 2000, 1, ""},
        // 400 kB that print as 25 MB, 240 spaces before each <b />: no save could write them.
        {"a file that prints larger than a save may write",
         [](const std::string& p) {
             writeFile(p, yearFile + repeat("<a>", 60) + repeat("<b/>", 100000) + repeat("</a>", 60));
         },
         "would print larger than 2097152 bytes", 2000, 1, ""},
        {"40000 nested elements", [](const std::string& p) { writeFile(p, repeat("<a>", 40000)); },
         "nested deeper than 64 levels", 2000, 1, ""},
        {"32000 nested elements, closed",
         [](const std::string& p) { writeFile(p, repeat("<a>", 32000) + repeat("</a>", 32000)); },
         "nested deeper than 64 levels", 2000, 1, ""},
        // Read up to a fault: what came before it is used, and the warning says where it stopped.
        {"a truncated file", [](const std::string& p) { writeFile(p, yearFile + "<MONTH>\n    <val_0>7.0"); },
         "line 5, where the file ends: error reading element value", 1969, 7,
         yearFile + "<MONTH>\n    <val_0>7.0</val_0>\n</MONTH>\n"},
        {"a file cut in a start tag", [](const std::string& p) { writeFile(p, yearFile + "<MON"); },
         "line 4: failed to read element name", 1969, 1, yearFile + "<MON />\n"},
        // These stopped the reading in silence, and every value after them took its default.
        {"a mistyped end tag",
         [](const std::string& p) {
             writeFile(p, yearFile + "<MONTH>\n    <val_0>7</val_0>\n</MONTh>\n" + key("DATE", "20"));
         },
         "line 6: error reading end tag", 1969, 7, yearFile + "<MONTH>\n    <val_0>7</val_0>\n</MONTH>\n"},
        {"a DOCTYPE with entities before the values",
         [](const std::string& p) {
             writeFile(p, "<!DOCTYPE r [\n<!ENTITY a \"b\">\n]>\n" + yearFile + key("MONTH", "7"));
         },
         "line 3: a DOCTYPE with declarations of its own (entities), which are not read", 2000, 1,
         "<!DOCTYPE r [\n<!ENTITY a \"b\">\n"},
        {"text between the values", [](const std::string& p) { writeFile(p, yearFile + "oops\n" + key("MONTH", "7")); },
         "line 4: text outside any element", 1969, 1, yearFile},
        {"text before any element", [](const std::string& p) { writeFile(p, "\n  oops " + yearFile); },
         "line 2: text outside any element", 2000, 1, ""},
        {"a NUL between the values",
         [](const std::string& p) { writeFile(p, yearFile + std::string(1, '\0') + key("MONTH", "7")); },
         "line 4: text outside any element", 1969, 1, yearFile},
        {"an element with 300 attributes",
         [](const std::string& p) {
             std::string tag = "<a";
             for (int i = 0; i < 300; ++i) tag += " a" + std::to_string(i) + "=\"\"";
             writeFile(p, yearFile + tag + "/>");
         },
         "more than 256 attributes", 2000, 1, ""},
        {"200000 attributes (minutes of TinyXML's duplicate search)",
         [](const std::string& p) {
             std::string tag = "<a";
             for (int i = 0; tag.size() < 1000000; ++i) tag += " a" + std::to_string(i) + "=''";
             writeFile(p, tag + "/>");
         },
         "more than 256 attributes", 2000, 1, ""},
        {"a reference to a surrogate",
         [](const std::string& p) { writeFile(p, yearFile + "<a>&#xD800;</a>"); },
         "character reference to no character", 2000, 1, ""},
        {"a reference beyond U+10FFFF",
         [](const std::string& p) { writeFile(p, yearFile + "<a>&#1114112;</a>"); },
         "character reference to no character", 2000, 1, ""},
        // Inputs the fuzzer found.
        {"fuzz: a reference beyond U+10FFFF, then a tag",
         [](const std::string& p) { writeFile(p, "<l>&#x31eeee;<Y"); }, "character reference to no character",
         2000, 1, ""},
        {"nesting hidden from a tag counter by character references",
         [](const std::string& p) { writeFile(p, repeat("<a>&#x</a>x1;", 100)); },
         "nested deeper than 64 levels", 2000, 1, ""},
    };
    for (const BadPlace& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir config;
        config.createDataDir();
        const std::string path = config.dataDir() + fileName;
        c.make(path);
        if (testing::Test::HasFatalFailure()) return;
        const LoadReport report = loadBounded();
        ASSERT_TRUE(report.run.finished) << report.run.describe();
        EXPECT_FALSE(report.loaded);
        EXPECT_EQ(report.year, c.year);
        EXPECT_EQ(report.month, c.month);
        EXPECT_EQ(report.document, c.document);
        if (c.reason) {
            const bool cutShort = std::string(c.reason).rfind("line ", 0) == 0;
            const std::string line =
                std::string("OF: OF_LOG_WARNING: Could not read ") + (cutShort ? "all of " : "") + path + ": ";
            // A NUL is also read as U+FFFD, and says so first.
            const std::string output = c.name == std::string("a NUL between the values")
                                           ? report.run.output.substr(report.run.output.find('\n') + 1)
                                           : report.run.output;
            EXPECT_EQ(output.rfind(line, 0), 0u) << report.run.output;
            EXPECT_NE(output.find(c.reason), std::string::npos) << report.run.output;
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << report.run.output;
        } else {
            EXPECT_EQ(report.run.output, "");
        }
    }
}

struct GoodPlace {
    const char* name;
    std::function<void(const std::string& path)> make;
};

TEST(SettingsLoad, FilesAtTheLimitsAreRead) {
    const std::vector<GoodPlace> cases = {
        {"a file of exactly 2 MiB", [](const std::string& p) { writeFile(p, fileOfSize(2 * 1024 * 1024)); }},
        {"elements nested 64 deep",
         [](const std::string& p) { writeFile(p, yearFile + repeat("<a>", 64) + repeat("</a>", 64)); }},
        {"an element with 256 attributes",
         [](const std::string& p) {
             std::string tag = "<a";
             for (int i = 0; i < 256; ++i) tag += " a" + std::to_string(i) + "=\"\"";
             writeFile(p, yearFile + tag + "/>");
         }},
        {"a link to the file",
         [](const std::string& p) {
             writeFile(p + ".real", yearFile);
             ASSERT_EQ(::symlink((p + ".real").c_str(), p.c_str()), 0);
         }},
        {"a byte order mark and non-ASCII text",
         [](const std::string& p) {
             writeFile(p, "\xEF\xBB\xBF<!-- \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 -->" + yearFile);
         }},
    };
    for (const GoodPlace& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir config;
        config.createDataDir();
        const std::string path = config.dataDir() + fileName;
        c.make(path);
        if (testing::Test::HasFatalFailure()) return;
        const LoadReport report = loadBounded();
        ASSERT_TRUE(report.run.finished) << report.run.describe();
        EXPECT_TRUE(report.loaded);
        EXPECT_EQ(report.year, 1969);
        EXPECT_EQ(report.run.output, "");
    }
}

struct NotTextCase {
    const char* name;
    std::string bytes;
    std::string document;  // what the document holds after the load
    double month;
};

// A byte that was not UTF-8, even in a comment, made the whole file unreadable: the stored
// values were replaced by the defaults. Now such bytes (and NUL) read as U+FFFD, with a warning,
// and the values come through.
TEST(SettingsLoad, Latin1CommentKeepsTheStoredYear) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<NotTextCase> cases = {
        {"a Latin-1 comment", "<!-- caf\xE9 -->\n" + yearFile, "<!-- caf" + fffd + " -->\n" + yearFile, 1},
        {"Latin-1 text in an unknown element", "<note>d\xE9j\xE0 vu</note>" + yearFile,
         "<note>d" + fffd + "j" + fffd + " vu</note>\n" + yearFile, 1},
        // One U+FFFD for each start of a character that breaks off, one for each stray byte.
        {"a cut and an overlong character", "<a>\xE2\x82 \xC0\xBC</a>" + yearFile,
         "<a>" + fffd + " " + fffd + fffd + "</a>\n" + yearFile, 1},
        {"NUL bytes in a comment and after a value",
         yearFile + "<!--" + std::string(3, '\0') + "-->" + key("MONTH", std::string("3\0", 2)),
         yearFile + "<!--" + fffd + fffd + fffd + "-->\n" + key("MONTH", "3" + fffd), 3},
    };
    for (const NotTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir config;
        config.createDataDir();
        const std::string path = config.dataDir() + fileName;
        writeFile(path, c.bytes);
        const LoadReport report = loadBounded();
        ASSERT_TRUE(report.run.finished) << report.run.describe();
        EXPECT_TRUE(report.loaded);
        EXPECT_EQ(report.year, 1969);
        EXPECT_EQ(report.month, c.month);
        EXPECT_EQ(report.document, c.document);
        EXPECT_EQ(report.run.output,
                  "OF: OF_LOG_WARNING: " + path +
                      " holds bytes that are not UTF-8 text or are NUL: each is read as U+FFFD\n");
    }
}

// A file under the read limit that printed larger than the write limit loaded, and then every
// save failed. Now what loads prints within what a save writes.
TEST(SettingsLoad, TwoHundredThousandEmptyElementsLoadAndSave) {
    TempConfigDir config;
    config.createDataDir();
    const std::string path = config.dataDir() + fileName;
    std::string bytes;
    for (const char* name : {"YEAR", "MONTH", "DATE", "planet_0", "planet_1", "planet_2", "PLANET_SCALE",
                             "C_X", "shape_mode", "WAVE_CYCLE", "WAVE_WIDTH"}) {
        bytes += key(name, name == std::string("YEAR") ? "1969.000000" : "1.000000");
    }
    bytes += repeat("<x/>", 200000);
    writeFile(path, bytes);
    // Each "<x/>" prints as "<x />" and a line end: 4 bytes read, 6 written.
    const size_t printed = bytes.size() - 4 * 200000 + 6 * 200000;
    ASSERT_GT(printed, 1024u * 1024u);
    const ForkedRun::Result run = ForkedRun::run(
        [] {
            ofxXmlSettings settings;
            if (!settings.loadFile(fileName)) return std::string("not loaded");
            settings.setValue("YEAR:val_0", 1970, 0);
            return std::string(settings.saveFile(fileName) ? "saved" : "not saved");
        },
        timeLimitSeconds);
    ASSERT_TRUE(run.finished) << run.describe();
    EXPECT_EQ(run.value, "saved") << run.output;
    EXPECT_EQ(run.output, "");
    // The save keeps the file's own bytes but for the value.
    std::string expected = bytes;
    expected.replace(expected.find("1969.000000"), 11, "1970.000000");
    std::ifstream in(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved.size(), bytes.size());
    EXPECT_TRUE(saved == expected) << "the saved file differs from the expected " << expected.size()
                                   << " bytes";
    const LoadReport again = loadBounded();
    EXPECT_TRUE(again.loaded);
    EXPECT_EQ(again.year, 1970);
}

// The checks before TinyXML read only the caller's bytes: each input ends right at an
// inaccessible page, so one byte too far is a crash (in the child), with or without a sanitizer.
TEST(SettingsLoad, LoadFromBufferNeverReadsPastTheBytesGiven) {
    const std::vector<std::string> inputs = {
        "\xEF\xBB\xBF<a>\xEF",
        "\xEF\xBB\xBF<a>\xF0\x9F",
        "<a>&#x",
        "<a>&#",
        "<a x=\"",
        "<a x=",
        "<?xml version=\"1",
        "<!--",
        "<![CDATA[",
        "<a",
        "<a>\xEF\xBB",
        yearFile + "<MONTH>\n    <val_0>7.0",
    };
    const long page = ::sysconf(_SC_PAGESIZE);
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const ForkedRun::Result run = ForkedRun::run(
            [&] {
                char* area = static_cast<char*>(
                    ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
                if (area == MAP_FAILED || ::mprotect(area + page, page, PROT_NONE) != 0)
                    return std::string("no map");
                char* bytes = area + page - input.size();
                std::memcpy(bytes, input.data(), input.size());
                ofxXmlSettings settings;
                settings.loadFromBuffer(bytes, input.size());
                return std::string("ok");
            },
            timeLimitSeconds);
        ASSERT_TRUE(run.finished) << run.describe();
        EXPECT_EQ(run.value, "ok");
    }
}

}  // namespace
