// A batch of orders run as a shop would: every file it writes has the bytes of one --export of
// the same options; a bad row is reported with its line and reason while the others are
// written, and the status says a row failed; a header, a CSV text or a folder that cannot be
// used refuses the whole batch with one line and writes nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/ProgramFolders.h"
#include "tests/support/DirectoryListing.h"

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file. Two missing
// files would therefore compare equal, so an equality of two reads means something only beside a
// check of status, size or folder listing.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binary mode keeps the CRLF and bare LF of the orders as the test spells them. An existing file
// is overwritten from its start, and the stream closes on return, so the text is complete before
// the program is run on it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The lines of a text, each without its line break.
std::vector<std::string> linesOf(const std::string& text) {
    // A final line break adds no empty last line, because the loop ends once start reaches the
    // size: "a\nb\n" gives two lines, "a\nb" also two, and an empty text none. The tests rely on
    // this when they count messages on standard error.
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type end = text.find('\n', start);
        // On a last line without a break, end is npos and end - start is a huge count, which
        // substr cuts down to what is left of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Gives each test a work folder with two empty folders in it: "out" for the batch's rings and
// "single" for the same rings exported one at a time, so equal file names do not collide. The
// program takes relative paths from the work folder, which is why tests pass "out" but read work +
// "/out".
class Batch : public ProgramFolders {
protected:
    Batch() : ProgramFolders("trivolute-batch") {}
    void SetUp() override {
        ProgramFolders::SetUp();
        // A fatal assertion in the base's SetUp returns only from that function, so without this
        // check the folders below would be made under a work path that may not be set.
        if (HasFatalFailure()) return;
        ASSERT_EQ(::mkdir((work + "/out").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((work + "/single").c_str(), 0700), 0);
    }

    // Writes the text as orders.csv, replacing that of an earlier call in the same test, and runs
    // the batch into "out". Further options such as --force go after the usual four arguments.
    ProgramOutcome batch(const std::string& csv, std::vector<std::string> more = {}) {
        writeText(work + "/orders.csv", csv);
        std::vector<std::string> arguments = {"--batch", "orders.csv", "--out", "out"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return run(arguments);
    }
};

// One order: its CSV row (under the header below) and the same ring's --export options.
struct Order {
    // The file name must be the last field and unquoted: the tests take it as what follows the
    // row's last comma.
    const char* row;
    std::vector<std::string> options;
};

// Ten columns, in the order that the rows of the next test fill. A row must have as many fields as
// this header, so unused columns still need their commas.
const char* const header = "date,bodies,size,radius,scale,mode,cycle,parameter,tolerance,file";

TEST_F(Batch, EachFileHasTheBytesOfOneExportOfTheSameOptions) {
    const Order orders[] = {
        {"1969-07-20,\"earth,mars,venus\",54,,,normal,,,,plain.stl",
         {"--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54", "--mode", "normal"}},
        {"2001-02-03,\"mercury,venus,earth\",us:7,,,twist,12,2,,twist.stl",
         {"--date", "2001-02-03", "--bodies", "mercury,venus,earth", "--size", "us:7", "--mode", "twist", "--cycle",
          "12", "--parameter", "2"}},
        {"1999-12-31,\"earth,mars,venus\",60,,,wave-all,12,2,0.01,wave.stl",
         {"--date", "1999-12-31", "--bodies", "earth,mars,venus", "--size", "60", "--mode", "wave-all", "--cycle",
          "12", "--parameter", "2", "--tolerance", "0.01"}},
        {"1950-06-15,\"venus,earth,mars\",,12.5,4,sun,5,3,,sun.3mf",
         {"--date", "1950-06-15", "--bodies", "venus,earth,mars", "--radius", "12.5", "--scale", "4", "--mode", "sun",
          "--cycle", "5", "--parameter", "3"}},
        {"2030-12-31,\"2,3,4\",48,,,scale,7,1,,scale.stl",
         {"--date", "2030-12-31", "--bodies", "2,3,4", "--size", "48", "--mode", "scale", "--cycle", "7",
          "--parameter", "1"}},
        // Empty fields keep the stored values, as an option left out does.
        {",,,,,,,,,stored.3mf", {}},
    };
    // CRLF lines, as a spreadsheet writes them.
    std::string csv = std::string(header) + "\r\n";
    // A set, because the directory listing is compared as a sorted list while the rows are in no
    // such order.
    std::set<std::string> names;
    for (const Order& o : orders) {
        csv += std::string(o.row) + "\r\n";
        const std::string row = o.row;
        // Searching from the end steps over the commas inside the quoted bodies: the first row
        // gives "plain.stl".
        names.insert(row.substr(row.rfind(',') + 1));
    }
    const ProgramOutcome made = batch(csv);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(made.out, "6 of 6 rings written to out\n");
    // Equality, not mere presence: a temporary or stray file left in the folder would fail here
    // too.
    EXPECT_EQ(listDirectory(work + "/out"), std::vector<std::string>(names.begin(), names.end()));

    for (const Order& o : orders) {
        const std::string row = o.row, name = row.substr(row.rfind(',') + 1);
        std::vector<std::string> arguments = {"--export", "single/" + name};
        arguments.insert(arguments.end(), o.options.begin(), o.options.end());
        const ProgramOutcome one = run(arguments);
        ASSERT_EQ(one.status, 0) << one.err;
        const std::string batchBytes = readAll(work + "/out/" + name);
        // Guards the comparison below, which two empty or unreadable files would otherwise pass.
        EXPECT_GT(batchBytes.size(), 1000u) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the name and not two binary files.
        EXPECT_TRUE(batchBytes == readAll(work + "/single/" + name)) << name << " differs from its --export";
    }
}

// Many rings of one day in the precise sky, built at once: each its own --export's bytes.
TEST_F(Batch, RowsOfOneDayInThePreciseSkyAreEachTheirOwnExport) {
    std::string csv = "date,time,zone,sky,bodies,size,file\n";
    std::vector<std::vector<std::string>> options;
    for (int k = 0; k < 24; ++k) {
        // Even rows share 12:00; odd ones take 01:30, 03:30, 05:30, 07:30 or 09:30 from the last
        // digit of k, so k = 13 gives 03:30. Rows thus both share instants and differ in them
        // within one batch.
        const std::string time = (k % 2 == 0 ? "12:00" : "0" + std::to_string(k % 10) + ":30");
        // Sizes run from 48 to 71, inside the accepted 41 to 76 and different for each row, so a
        // ring written under another row's name would not match its export.
        const std::string size = std::to_string(48 + k), name = "ring" + std::to_string(k) + ".stl";
        csv += "2024-04-08," + time + ",Europe/Paris,precise,\"earth,venus,mars\"," + size + "," + name + "\n";
        options.push_back({"--export", "single/" + name, "--date", "2024-04-08", "--time", time, "--zone",
                           "Europe/Paris", "--sky", "precise", "--bodies", "earth,venus,mars", "--size", size});
    }
    const ProgramOutcome made = batch(csv);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "24 of 24 rings written to out\n");
    for (std::size_t k = 0; k < options.size(); ++k) {
        const ProgramOutcome one = run(options[k]);
        ASSERT_EQ(one.status, 0) << one.err;
        const std::string name = "ring" + std::to_string(k) + ".stl";
        EXPECT_TRUE(readAll(work + "/out/" + name) == readAll(work + "/single/" + name)) << name;
    }
}

TEST_F(Batch, ABadRowIsReportedWithItsLineAndReasonAndTheOthersAreWritten) {
    struct Bad {
        const char* row;
        const char* reason;
    };
    const Bad bad[] = {
        {"1969-07-20,\"earth,pluto,venus\",54,ring.stl", "--bodies: accepts three bodies A,B,C, each sun, "},
        {"1969-07-20,\"earth,mars,venus\",54,\"two\nlines.stl\"", "file: holds a line break or another control character"},
        {"1969-07-32,\"earth,mars,venus\",54,day.stl", "--date: accepts a calendar day YYYY-MM-DD"},
        {"1969-07-20,\"earth,mars,venus\",77,big.stl", "--size: accepts an ISO size 41 to 76"},
        {"1969-07-20,\"sun,jupiter,saturn\",41,far.stl",
         "--size: 41 needs a radius of 55.2 mm, outside the radius range 0 to 50"},
        {"1969-07-20,\"earth,mars,venus\",54,sub/ring.stl", "file: \"sub/ring.stl\" is not a file name inside the folder"},
        {"1969-07-20,\"earth,mars,venus\",54,..", "file: \"..\" is not a file name inside the folder"},
        {"1969-07-20,\"earth,mars,venus\",54,", "file: \"\" is not a file name inside the folder"},
        {"1969-07-20,\"earth,mars,venus\",54,ring.obj", "file: accepts a name ending in .stl or .3mf, not \"ring.obj\""},
        {"1969-07-20,\"earth,mars,venus\",54,first.stl", "file: \"first.stl\" is the file of line 2 too"},
        {"1969-07-20,\"earth,mars,venus\",first.stl", "3 fields, the header has 4"},
        {"1969-07-20,\"earth,mars,venus\",54,extra.stl,", "5 fields, the header has 4"},
    };
    // Good rows first, between and last; the bad rows' lines follow the quoted line break.
    std::string csv = "date,bodies,size,file\n";
    csv += "1969-07-20,\"earth,mars,venus\",54,first.stl\n";
    std::vector<std::string> expected;
    int line = 3;
    for (const Bad& b : bad) {
        csv += std::string(b.row) + "\n";
        expected.push_back("trivolute: --batch: orders.csv line " + std::to_string(line) + ": " + b.reason);
        for (const char* p = b.row; *p != '\0'; ++p) line += *p == '\n';
        ++line;
        if (&b == &bad[4]) {
            csv += "2001-01-01,\"mars,earth,venus\",60,middle.3mf\n";
            ++line;
        }
    }
    csv += "2002-02-02,\"earth,venus,mars\",50,last.stl\n";
    const ProgramOutcome made = batch(csv);
    EXPECT_EQ(made.status, 2);
    EXPECT_EQ(made.out, "3 of 15 rings written to out, 12 failed\n");
    // The reasons, in the order of the rows; a quoted line break is part of its reason's text.
    std::string err = made.err;
    // Cutting the text after each match makes the next search start there, so the messages must
    // come in row order and one message cannot satisfy two expectations.
    for (const std::string& e : expected) {
        const std::string::size_type at = err.find(e);
        ASSERT_NE(at, std::string::npos) << "no \"" << e << "\" in\n" << made.err;
        err = err.substr(at + e.size());
    }
    // One line for each of the twelve bad rows and nothing more, also for the row whose file name
    // holds a line break.
    EXPECT_EQ(linesOf(made.err).size(), expected.size()) << made.err;
    EXPECT_EQ(listDirectory(work + "/out"), (std::vector<std::string>{"first.stl", "last.stl", "middle.3mf"}));
    // The refusals of a single export are the batch's own.
    const ProgramOutcome one = run({"--export", "single/a.stl", "--bodies", "earth,pluto,venus"});
    EXPECT_EQ(one.status, 2);
    // Without the program's prefix, the single export's message, its line break included, must
    // appear word for word in the batch's errors, where the first bad row names the same bodies.
    EXPECT_NE(made.err.find(one.err.substr(std::string("trivolute: ").size())), std::string::npos) << one.err;
}

TEST_F(Batch, AHeaderOrTextThatCannotBeReadRefusesTheWholeBatch) {
    struct Case {
        std::string csv;
        std::string message;
    };
    const std::string order = "1969-07-20,\"earth,mars,venus\",54,a.stl\n";
    const Case cases[] = {
        {"date,bodies,colour,file\n" + order,
         "trivolute: --batch: orders.csv line 1: \"colour\" is no column of an order (the columns are \"file\" and the "
         "options that set a value of the ring, without \"--\": trivolute --help lists them)\n"},
        {"date,bodies,date,file\n" + order,
         "trivolute: --batch: orders.csv line 1: the column \"date\" is given twice\n"},
        {"date,bodies,size,export\n" + order, "trivolute: --batch: orders.csv line 1: \"export\" is no column"},
        {"--date,bodies,size,file\n" + order, "trivolute: --batch: orders.csv line 1: \"--date\" is no column"},
        {"date,bodies,size\n1969-07-20,\"earth,mars,venus\",54\n",
         "trivolute: --batch: orders.csv line 1: no column \"file\" for the rings' file names\n"},
        {"date,bodies,size,file\n" + order + "1969-07-21,\"earth,mars,venus,54,b.stl\n",
         "trivolute: --batch: orders.csv line 3: a quoted field is never closed\n"},
        {"date,bodies,size,file\n" + order + "1969-07-21,\"earth\"mars,54,b.stl\n",
         "trivolute: --batch: orders.csv line 3: text after a closing quote\n"},
        {"\n\r\n", "trivolute: --batch: orders.csv is empty: its first row names the columns\n"},
    };
    for (const Case& c : cases) {
        const ProgramOutcome made = batch(c.csv);
        EXPECT_EQ(made.status, 2) << c.csv;
        // rfind from position 0 tests that the error begins with the message, which lets some
        // cases give only its opening words.
        EXPECT_EQ(made.err.rfind(c.message, 0), 0u) << c.csv << "\nsaid: " << made.err;
        EXPECT_EQ(linesOf(made.err).size(), 1u) << made.err;
        EXPECT_EQ(made.out, "");
        EXPECT_TRUE(listDirectory(work + "/out").empty()) << c.csv;
    }
}

TEST_F(Batch, AnExistingFileIsReplacedOnlyWithForce) {
    writeText(work + "/out/kept.stl", "mine");
    // The two rows differ only in their file name, so both rings must have the same bytes; the
    // last comparison uses this to show that kept.stl became a complete ring.
    const std::string csv = "date,bodies,file\n1969-07-20,\"earth,mars,venus\",kept.stl\n"
                            "1969-07-20,\"earth,mars,venus\",new.stl\n";
    const ProgramOutcome made = batch(csv);
    EXPECT_EQ(made.status, 2);
    EXPECT_EQ(made.err, "trivolute: --batch: orders.csv line 2: out/kept.stl: the file exists\n");
    EXPECT_EQ(made.out, "1 of 2 rings written to out, 1 failed\n");
    EXPECT_EQ(readAll(work + "/out/kept.stl"), "mine");
    EXPECT_EQ(listDirectory(work + "/out"), (std::vector<std::string>{"kept.stl", "new.stl"}));

    // By now new.stl exists as well, from the first run, so both rows need --force this time.
    const ProgramOutcome forced = batch(csv, {"--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, "2 of 2 rings written to out\n");
    EXPECT_EQ(readAll(work + "/out/kept.stl"), readAll(work + "/out/new.stl"));
    EXPECT_EQ(listDirectory(work + "/out"), (std::vector<std::string>{"kept.stl", "new.stl"}));
}

TEST_F(Batch, AMissingFolderOrOrdersFileOrAWrongCommandIsRefused) {
    // The orders are valid and the program could write a.stl from them, so a refusal below comes
    // from the command line or the paths and not from a row.
    writeText(work + "/orders.csv", "date,file\n1969-07-20,a.stl\n");
    writeText(work + "/plain", "a file");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // "plain" is a regular file given where a folder is needed, and "out" a folder given where the
    // orders are needed.
    const Case cases[] = {
        {{"--batch", "orders.csv", "--out", "missing"}, "trivolute: --out: \"missing\": no such folder\n"},
        {{"--batch", "orders.csv", "--out", "plain"}, "trivolute: --out: \"plain\": no such folder\n"},
        {{"--batch", "none.csv", "--out", "out"}, "trivolute: --batch: cannot read \"none.csv\"\n"},
        {{"--batch", "out", "--out", "out"}, "trivolute: --batch: cannot read \"out\"\n"},
        {{"--batch", "orders.csv", "--out", "out", "--settings", "none.xml"}, "trivolute: --settings: cannot read"},
        {{"--batch", "orders.csv"}, "trivolute: --batch: needs --out DIR, the folder the rings go to\n"},
        {{"--out", "out", "--export", "a.stl"}, "trivolute: --out: goes with --batch ORDERS.csv\n"},
        {{"--batch", "orders.csv", "--out", "out", "--export", "a.stl"},
         "trivolute: --batch: give it alone, without --export"},
        {{"--batch", "orders.csv", "--out", "out", "--radius", "20"},
         "trivolute: --radius: not with --batch (a ring's values go in the columns of the orders)\n"},
        {{"--batch", "orders.csv", "--out", "out", "--inscription-suggested"},
         "trivolute: --inscription-suggested: not with --batch (a ring's values go in the columns of the orders)\n"},
    };
    for (const Case& c : cases) {
        const ProgramOutcome made = run(c.arguments);
        EXPECT_EQ(made.status, 2) << c.arguments[1];
        EXPECT_EQ(made.err.rfind(c.message, 0), 0u) << made.err;
        EXPECT_EQ(linesOf(made.err).size(), 1u) << made.err;
        EXPECT_EQ(made.out, "");
        EXPECT_TRUE(listDirectory(work + "/out").empty());
    }
    // The whole work folder is checked, not just "out": no "missing" folder was created, and no
    // a.stl appeared beside the orders from the cases that also give --export.
    EXPECT_EQ(listDirectory(work), (std::vector<std::string>{"orders.csv", "out", "plain", "single"}));
}

}  // namespace
