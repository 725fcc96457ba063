// The command line's numbers: plain decimal notation only, the same in every locale, and ranges
// compared before any rounding to float.

#include "app/DecimalNumber.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempConfigDir.h"

namespace {

struct Text {
    const char* text;
    bool number;
    double value;
};

void expectReadings() {
    const Text cases[] = {
        {"2.5", true, 2.5},
        {"-0.5", true, -0.5},
        {"+20", true, 20},
        {".5", true, 0.5},
        {"3.", true, 3},
        {"2e-1", true, 0.2},
        {"1E+1", true, 10},
        {"50.000001", true, 50.000001},
        {"0.1", true, 0.1},
        // Taken by strtod, not by the notation the command line promises.
        {"0x36", false, 0},
        {"0x1p4", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"infinity", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"2,5", false, 0},
        {"1.2.3", false, 0},
        {"30mm", false, 0},
        {"1e", false, 0},
        {"e5", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"", false, 0},
        {"1e400", false, 0},
    };
    for (const Text& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -1;
        EXPECT_EQ(DecimalNumber::parse(c.text, value), c.number);
        // Exactly the double nearest the decimal, as the compiler reads the literal.
        if (c.number) {
            EXPECT_EQ(value, c.value);
        }
    }
}

}  // namespace

TEST(DecimalNumber, OnlyPlainDecimalNotationIsANumber) { expectReadings(); }

// "--scale 2.5" was "not a number" and "2,5" was taken once a library had called
// setlocale(LC_ALL, "") under a German locale. The locale is made for the test when the system
// has none installed.
TEST(DecimalNumber, NumbersAreReadTheSameUnderAGermanLocale) {
    TempConfigDir folder;
    folder.createDataDir();
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    if (setlocale(LC_ALL, "") == nullptr) {
        const std::string made = folder.dataDir() + "de_DE.UTF-8";
        const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "localedef could not make de_DE.UTF-8";
        setenv("LOCPATH", folder.dataDir().c_str(), 1);
        ASSERT_NE(setlocale(LC_ALL, ""), nullptr);
    }
    // The locale is really in force: the C library now reads a comma as the point.
    EXPECT_EQ(std::strtod("2,5", nullptr), 2.5);
    expectReadings();
    setlocale(LC_ALL, "C");
    unsetenv("LC_ALL");
    unsetenv("LOCPATH");
}

// --radius 50.000001 and --scale 20.0000001 were taken as the maximum: outside by less than a
// float's rounding. The limits are the decimals the controls are written with.
TEST(DecimalNumber, RangesAreComparedBeforeRoundingToFloat) {
    struct Case {
        double value;
        float min, max;
        bool inside;
    };
    const Case cases[] = {
        {50.0, 0.0f, 50.0f, true},       {50.000001, 0.0f, 50.0f, false}, {20.0000001, 0.2f, 20.0f, false},
        {0.2, 0.2f, 20.0f, true},        {0.19999999, 0.2f, 20.0f, false}, {0.0, 0.0f, 50.0f, true},
        {-0.0, 0.0f, 50.0f, true},       {-1e-300, 0.0f, 50.0f, false},   {16.0, 0.0f, 16.0f, true},
        {16.000000000001, 0.0f, 16.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(DecimalNumber::within(c.value, c.min, c.max), c.inside);
    }
    EXPECT_EQ(DecimalNumber::shortest(0.2f), "0.2");
    EXPECT_EQ(DecimalNumber::shortest(50.0f), "50");
}
