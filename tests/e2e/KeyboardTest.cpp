// The keyboard and the state in view, through the real program with real key presses on a
// private X server: keys on a focused slider, typed values, Tab, locks, undo, the title.
// Stored values are read back from the saved file with TinyXML; the expected ones are worked
// out by hand from the controls' ranges and the track's pixels.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/PanelLayout.h"
#include "tests/e2e/SettingsFile.h"

using namespace layout;

namespace {

constexpr double waitSeconds = 10.0;

class Keyboard : public E2eTest {
protected:
    // Presses "save" and returns the stored text of `key`.
    std::string saved(const std::string& key) {
        saves++;
        session->click(saveButton.x, saveButton.y);
        std::string want;
        for (int i = 0; i < saves; i++) want += "saving settings!\n";
        EXPECT_TRUE(session->waitForStdout(want, waitSeconds)) << "save did not answer";
        std::string error;
        auto values = settings::parse(settings::readFile(session->settingsPath()), &error);
        EXPECT_EQ(error, "");
        return values[key];
    }
    // Keys one by one, a little apart, as a person types.
    void keys(const std::vector<std::string>& names) {
        for (const std::string& k : names) session->key(k);
    }

    int saves = 0;
};

}  // namespace

// 696 is pixel 96 of the year's track: 1900 + 130 x 96 / 180 = 1969.333374 as a float.
TEST_F(Keyboard, KeysOnAFocusedSliderSetTheValuesShown) {
    startProgram();
    session->click(year.xFor(1969.5f), year.trackMidY());
    EXPECT_EQ(saved("YEAR"), "1969.333374") << "a click keeps the continuous value";
    const struct {
        std::vector<std::string> keys;
        const char* year;
    } steps[] = {
        {{"Right", "Right", "Right"}, "1972.000000"},
        {{"shift+Left"}, "1962.000000"},
        {{"Home"}, "1900.000000"},
        {{"Prior"}, "1913.000000"},  // Page Up: a tenth of 130
        {{"End"}, "2030.000000"},
        {{"Left"}, "2029.000000"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys[0]);
        keys(step.keys);
        EXPECT_EQ(saved("YEAR"), step.year);
    }
}

TEST_F(Keyboard, TypedYearIsExactlyWhole) {
    startProgram();
    session->click(year.xFor(1950.5f), year.trackMidY());
    keys({"Return", "1", "9", "6", "9", "Return"});
    EXPECT_EQ(saved("YEAR"), "1969.000000");
    // A double click opens the field too; Escape leaves it without change.
    session->doubleClick(date.xFor(10.5f), date.trackMidY());
    keys({"2", "Escape"});
    const std::string day = saved("DATE");
    keys({"Return", "2", "0", "Return"});
    EXPECT_NE(day, "20.000000");
    EXPECT_EQ(saved("DATE"), "20.000000");
    EXPECT_TRUE(session->running()) << "Escape in the text field is the field's";
}

// The focus mark: blue pixels in the margin left of the label of the control with the focus.
static int markPixels(const Image& img, int labelTop) {
    int n = 0;
    const Rect margin(columnX - 9, labelTop, 7, 13);
    for (int y = margin.y; y < margin.bottom(); y++)
        for (int x = margin.x; x < margin.right(); x++) {
            const Rgb c = img.at(x, y);
            if (c.b > 150 && c.b > c.r + 60) n++;
        }
    return n;
}

TEST_F(Keyboard, TabReachesTheNextControl) {
    startProgram();
    EXPECT_EQ(markPixels(session->settle(), year.top), 0) << "a focus before any press";
    session->click(year.xFor(1969.5f), year.trackMidY());
    Image pressed = session->settle();
    EXPECT_GT(markPixels(pressed, year.top), 5) << "no mark at the pressed slider";
    keys({"Tab"});
    bool moved = false;
    Image tabbed = session->waitFor(
        [&](const Image& img) { return markPixels(img, month.top) > 5 && markPixels(img, year.top) == 0; },
        waitSeconds, &moved);
    session->savePng(tabbed, "tabbed");
    EXPECT_TRUE(moved) << "the mark did not follow Tab";
    keys({"Right"});
    EXPECT_EQ(saved("MONTH"), "2.000000");
    EXPECT_EQ(saved("YEAR"), "1969.333374");
    keys({"Tab", "Tab", "Right"});  // over "date:" to "planet 1:", Marcury to Venus
    EXPECT_EQ(saved("planet_0"), "2.000000");
    keys({"shift+Tab", "shift+Tab", "Up"});  // back over "date:" to "month:"
    EXPECT_EQ(saved("MONTH"), "3.000000");
}

TEST_F(Keyboard, ALockedPanelIgnoresKeys) {
    startProgram();
    session->click(year.xFor(1969.5f), year.trackMidY());
    session->click(lockButton.x, lockButton.y);
    keys({"Right", "End", "Return", "1", "9", "0", "0", "Return", "Tab", "Right"});
    EXPECT_EQ(saved("YEAR"), "1969.333374");
    EXPECT_EQ(saved("MONTH"), "1.000000");
    session->click(lockButton.x, lockButton.y);
    keys({"Right"});
    EXPECT_EQ(saved("YEAR"), "1970.000000");
}

TEST_F(Keyboard, UndoAfterADragBringsTheValueBackAndRedoAgain) {
    startProgram();
    session->drag(year.xFor(2000), year.trackMidY(), year.xFor(1980.5f), year.trackMidY(), 1, 10, 30);
    const std::string dragged = saved("YEAR");
    EXPECT_NE(dragged, "2000.000000");
    keys({"ctrl+z"});
    EXPECT_EQ(saved("YEAR"), "2000.000000");
    keys({"ctrl+shift+z"});
    EXPECT_EQ(saved("YEAR"), dragged);
    keys({"ctrl+z", "ctrl+y"});
    EXPECT_EQ(saved("YEAR"), dragged);
    // A key change is one step of its own.
    session->click(year.xFor(1969.5f), year.trackMidY());
    keys({"Right", "Right", "ctrl+z"});
    EXPECT_EQ(saved("YEAR"), "1970.000000");
}

TEST_F(Keyboard, TitleCarriesTheDateAndTheBodies) {
    E2eOptions options;
    auto s = std::make_unique<E2eSession>(options);
    mkdir(s->dataDir().c_str(), 0755);
    settings::writeFile(s->settingsPath(), settings::textWith({{"YEAR", "1969.000000"},
                                                               {"MONTH", "7.000000"},
                                                               {"DATE", "20.000000"},
                                                               {"planet_0", "3.000000"},
                                                               {"planet_1", "4.000000"},
                                                               {"planet_2", "2.000000"}}));
    session = std::move(s);
    session->start();
    EXPECT_EQ(session->windowName(), "trivolute \u2014 1969-07-20 \u00b7 Earth Mars Venus");
    // The title follows a change at once.
    session->click(date.xFor(1.5f), date.trackMidY());
    keys({"End"});  // 31 July
    bool ok = false;
    for (int i = 0; i < 100 && !ok; i++) {
        ok = session->windowName() == "trivolute \u2014 1969-07-31 \u00b7 Earth Mars Venus";
        if (!ok) usleep(50 * 1000);
    }
    EXPECT_TRUE(ok) << session->windowName();
}

// Earth on 1 January 2000 stands at (-0.970721, -0.156803) AU: in the near plan view (256 by
// 325 pixels for 3.2 AU across) its dot is at (50.3, 175.0), and its name starts 6 pixels to
// the right, on the line through the dot.
TEST_F(Keyboard, PlanViewsNameTheChosenBodies) {
    startProgram();
    Image img = session->settle();
    session->savePng(img, "names");
    auto greyText = [&](const Rect& r) {
        int n = 0;
        for (int y = r.y; y < r.bottom(); y++)
            for (int x = r.x; x < r.right(); x++) {
                const Rgb c = img.at(x, y);
                if (c.r == c.g && c.g == c.b && c.r > 120) n++;
            }
        return n;
    };
    EXPECT_GT(greyText(Rect(56, 166, 5 * 8, 16)), 20) << "no \"Earth\" beside Earth's dot";
    EXPECT_EQ(greyText(Rect(10, 166, 36, 16)), 0) << "text left of the dot";
}
