// The reading of a batch's CSV text: RFC 4180 quoting (commas, "" and line breaks inside quotes),
// LF and CRLF lines, the line each record begins on, blank lines, empty fields, and the two
// faults that stop a batch before anything is made.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/BatchOrders.h"

namespace {

// Runs texts through BatchOrders::parse and compares what comes back with two tables: ParseCase
// rows that must be read and FaultCase rows that must be refused. Each table is handed to its own
// parameterised suite, whose TEST_P body fetches one row at a time with GetParam. Nothing is
// shared between cases, so a row can be added or removed without touching the others.
struct Row {
    int line;
    std::vector<std::string> fields;
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Row> rows;
};

// GoogleTest prints the parameter through this when a case fails; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << c.name; }

class CsvRecords : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvRecords, AreReadFieldByFieldWithTheLineTheyBeginOn) {
    const ParseCase& c = GetParam();
    std::vector<BatchOrders::Record> records;
    std::string why;
    ASSERT_TRUE(BatchOrders::parse(c.text, records, why)) << why;
    // An ASSERT, since the loop indexes records by the expected count and would run past the end
    // of a shorter result.
    ASSERT_EQ(records.size(), c.rows.size());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        EXPECT_EQ(records[r].line, c.rows[r].line) << "record " << r;
        EXPECT_EQ(records[r].fields, c.rows[r].fields) << "record " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvRecords,
    ::testing::Values(
        ParseCase{"plain", "date,file\n1969-07-20,a.stl\n", {{1, {"date", "file"}}, {2, {"1969-07-20", "a.stl"}}}},
        ParseCase{"no line break at the end", "a,b", {{1, {"a", "b"}}}},
        ParseCase{"quoted commas", "\"earth,mars,venus\",a.stl\n", {{1, {"earth,mars,venus", "a.stl"}}}},
        ParseCase{"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{1, {"say \"hi\"", "\""}}}},
        ParseCase{"CRLF lines", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        ParseCase{"a quoted line break counts as a line",
                  "a,\"two\nlines\"\nb,c\n\"x\r\ny\",z\r\nlast,one\n",
                  {{1, {"a", "two\nlines"}}, {3, {"b", "c"}}, {4, {"x\r\ny", "z"}}, {6, {"last", "one"}}}},
        ParseCase{"blank lines hold no record", "\na\n\n\r\nb\n\n", {{2, {"a"}}, {5, {"b"}}}},
        ParseCase{"empty fields", ",,\na,\n\"\",b\n,", {{1, {"", "", ""}}, {2, {"a", ""}}, {3, {"", "b"}}, {4, {"", ""}}}},
        ParseCase{"a quoted field may end the text", "a,\"b\"", {{1, {"a", "b"}}}},
        ParseCase{"a spreadsheet's byte order mark", "\xEF\xBB\xBF" "date,file\r\n", {{1, {"date", "file"}}}},
        ParseCase{"nothing", "", {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so "CRLF lines"
        // becomes "CRLFlines". Names must still differ once the rest is dropped.
        std::string name;
        for (const char* p = info.param.name; *p != '\0'; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

struct FaultCase {
    const char* name;
    std::string text;
    std::string why;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

class CsvFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CsvFaults, StopTheReadingAndNameTheLine) {
    const FaultCase& c = GetParam();
    std::vector<BatchOrders::Record> records;
    std::string why;
    EXPECT_FALSE(BatchOrders::parse(c.text, records, why));
    // The whole message is compared, so its wording and line number are both fixed here.
    EXPECT_EQ(why, c.why);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvFaults,
    ::testing::Values(
        FaultCase{"unclosed", "a,b\n\"c,d\ne,f\n", "line 2: a quoted field is never closed"},
        FaultCase{"unclosedAtTheEnd", "a,\"", "line 1: a quoted field is never closed"},
        FaultCase{"textAfterTheQuote", "a,b\n\"c\"d,e\n", "line 2: text after a closing quote"},
        FaultCase{"textAfterAQuoteOverLines", "a\n\"b\n\nc\" d\n", "line 4: text after a closing quote"},
        FaultCase{"aLoneCarriageReturnAfterAQuote", "\"a\"\rb\n", "line 1: text after a closing quote"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
