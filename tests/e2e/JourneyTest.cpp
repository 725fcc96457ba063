// Journeys through the real program, with real pointer and keyboard input on a private X
// server: what a person does and what they see. Views are compared region by region between
// screenshots; the settings file is read back byte for byte or through TinyXML.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/PanelLayout.h"
#include "tests/e2e/SettingsFile.h"

using namespace layout;

namespace {

constexpr double waitSeconds = 10.0;  // seconds for anything the program should do at once

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The red of the triangle, which both kinds of view draw over everything else (Mars's disc in
// the plan views has it too).
bool isRed(const Rgb& c) { return c.r >= 200 && c.g <= 60 && c.b <= 60; }

int redCount(const Image& img, const Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.bottom(); y++)
        for (int x = r.x; x < r.right(); x++) {
            if (isRed(img.at(x, y))) n++;
        }
    return n;
}

// The smallest rectangle around the pixels inside r that are red in `after` and were not in
// `before`, and their number.
Rect newRedBox(const Image& before, const Image& after, const Rect& r, int* count) {
    int x0 = r.right(), y0 = r.bottom(), x1 = -1, y1 = -1, n = 0;
    for (int y = r.y; y < r.bottom(); y++)
        for (int x = r.x; x < r.right(); x++) {
            if (!isRed(after.at(x, y)) || isRed(before.at(x, y))) continue;
            n++;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    *count = n;
    return x1 < 0 ? Rect() : Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Pixels that are not the (10, 10, 10) background.
int drawnCount(const Image& img, const Rect& r) { return r.w * r.h - img.count(r, Rgb{10, 10, 10}); }

// Waits for the save to be done: the program says so and the file is there.
void pressSave(E2eSession& s, int times = 1) {
    s.click(saveButton.x, saveButton.y);
    std::string want;
    for (int i = 0; i < times; i++) want += "saving settings!\n";
    ASSERT_TRUE(s.waitForStdout(want, waitSeconds)) << "no \"saving settings!\" line after pressing save";
}

// A picture of "triangle settings" once its readout is of the ring shown: the verdict's line
// comes from the readout's worker after the rest of the panel (a wave's wall takes a few hundred
// milliseconds to find, more on a busy machine), so a picture that settled while it was still
// being measured waits for the line to change, up to a few seconds.
Image withReadout(E2eSession& s, const Image& shown) {
    bool changed = false;
    const Image later = s.waitForChange(shown, readoutLine(2), 3.0, &changed);
    return changed ? later : shown;
}

// The panel's box alike in both images, except for what shows the session rather than the
// values: the focus mark in the margin left of the controls and the "saved" message under
// the buttons.
bool samePanelValues(const Image& a, const Image& b) {
    const Rect margin = focusMargin();
    const Rect message = statusStrip();
    const Rect whole = box();
    const Rect parts[] = {
        Rect(whole.x, whole.y, margin.x - whole.x, whole.h),
        Rect(margin.right(), whole.y, whole.right() - margin.right(), message.y - whole.y),
        Rect(margin.right(), message.bottom(), whole.right() - margin.right(),
             whole.bottom() - message.bottom()),
        Rect(margin.right(), message.y, message.x - margin.right(), message.h),
    };
    for (const Rect& r : parts)
        if (!a.same(b, r)) return false;
    return true;
}

}  // namespace

class Journey : public E2eTest {};

// A first start without a settings file shows the defaults; "save" writes them in the
// documented form; Escape ends the program normally.
TEST_F(Journey, FirstStartShowsDefaultsSavesThemAndEscapeQuits) {
    E2eSession& s = startProgram();
    EXPECT_EQ(s.windowRect().w, windowWidth);
    EXPECT_EQ(s.windowRect().h, windowHeight);
    Image first = s.settle();
    s.savePng(first, "first-start");

    // Every view is drawn: background, frames and labels at least.
    for (const Rect& r : {nearPlan(), farPlan(), ringTop(), ringFront()})
        EXPECT_GT(drawnCount(first, inner(r)), 0) << r;
    // The triangle of Mercury, Venus and Earth in the near plan view, its red on top.
    EXPECT_GT(redCount(first, inner(nearPlan())), 50);

    // The panel with the defaults looks exactly as with a file that spells the defaults out;
    // the same file with another year does not.
    {
        E2eSession ref;
        mkdir(ref.dataDir().c_str(), 0755);
        settings::writeFile(ref.settingsPath(), settings::textWith({}));
        ref.start();
        Image withDefaults = ref.settle();
        EXPECT_TRUE(first.same(withDefaults, Rect(0, 0, windowWidth, windowHeight)))
            << "different pixels: " << first.diffBox(withDefaults, Rect(0, 0, windowWidth, windowHeight));
    }
    {
        E2eSession other;
        mkdir(other.dataDir().c_str(), 0755);
        settings::writeFile(other.settingsPath(), settings::textWith({{"YEAR", "2001.000000"}}));
        other.start();
        Image year2001 = other.settle();
        // On the year's text line only the last digit of "year: 2000" differs. (The rest of
        // the panel lets the changed views beneath show through a little.)
        Rect changed = first.diffBox(year2001, Rect(columnX - 10, year.top, 260, 13));
        EXPECT_GT(changed.w, 0) << "the year does not show in the panel";
        EXPECT_GE(changed.x, year.text(9).right()) << changed;
        EXPECT_LE(changed.right(), year.text(10).right()) << changed;
        EXPECT_GE(changed.y, year.top) << changed;
        EXPECT_LE(changed.bottom(), year.top + 13) << changed;
    }

    ASSERT_FALSE(fileExists(s.settingsPath()));
    pressSave(s);
    ASSERT_TRUE(fileExists(s.settingsPath()));
    EXPECT_EQ(settings::readFile(s.settingsPath()), settings::textWith({}));
    EXPECT_EQ(s.stderrText(), "");

    s.key("Escape");
    EXPECT_EQ(s.waitForExit(waitSeconds), 0);
}

// "year:" dragged while "planet settings" is shown moves the planets in both plan views and
// changes the ring; a click on "month:" does so at its release; "Jupiter" as "planet 3:"
// moves the red triangle out to Jupiter.
TEST_F(Journey, PlanetSettingsMoveThePlanetsAndTheRing) {
    E2eSession& s = startProgram();
    Image start = s.settle();

    s.drag(year.xFor(2000.5f), year.trackMidY(), year.xFor(2015.5f), year.trackMidY(), 1, 15, 30);
    bool changed = false;
    Image afterYear = s.waitForChange(start, inner(nearPlan()), waitSeconds, &changed);
    s.savePng(afterYear, "year-dragged");
    EXPECT_TRUE(changed) << "the near plan view did not change";
    EXPECT_FALSE(afterYear.same(start, inner(farPlan()))) << "the far plan view did not change";
    EXPECT_FALSE(afterYear.same(start, perspectiveVisible())) << "the ring did not change";
    EXPECT_FALSE(afterYear.same(start, ringTopVisible())) << "the ring's top view did not change";
    EXPECT_FALSE(afterYear.same(start, year.text(10))) << "the year text did not change";

    // The press sets the month (its text changes) but moves nothing; the release does.
    s.moveTo(month.xFor(7.5f), month.trackMidY());
    s.press(1);
    Image pressed = s.waitForChange(afterYear, month.text(9), waitSeconds, &changed);
    EXPECT_TRUE(changed) << "the month text did not change at the press";
    EXPECT_TRUE(pressed.same(afterYear, inner(nearPlan()))) << "the planets moved at the press already";
    s.release(1);
    Image afterMonth = s.waitForChange(pressed, inner(nearPlan()), waitSeconds, &changed);
    s.savePng(afterMonth, "month-clicked");
    EXPECT_TRUE(changed) << "the release of a click on month: did not move the planets";

    const int redNear = redCount(afterMonth, inner(nearPlan()));
    s.click(columnX + 90, planet3.boxMidY());
    Image open = s.waitForChange(afterMonth, panel(), waitSeconds, &changed);
    ASSERT_TRUE(changed) << "the list of planet 3: did not open";
    s.savePng(open, "planet3-open");
    s.click(columnX + 90, planet3.itemMidY(jupiter));
    Image afterJupiter = s.waitForChange(open, inner(farPlan()), waitSeconds, &changed);
    s.savePng(afterJupiter, "jupiter");
    EXPECT_TRUE(changed) << "choosing Jupiter did not change the far plan view";
    // Jupiter lies five times as far out as Earth: in the far view (about 3.9 pixels to the
    // astronomical unit) the triangle now reaches some 20 pixels out from the Sun (Mars has the
    // triangle's red too, so only new red counts), and in the near view it runs off the edge.
    int grown = 0;
    const Rect farGrowth = newRedBox(afterMonth, afterJupiter, inner(farPlan()), &grown);
    EXPECT_GE(std::max(farGrowth.w, farGrowth.h), 15) << farGrowth;
    EXPECT_GE(grown, 15);
    EXPECT_GT(redCount(afterJupiter, inner(nearPlan())), redNear + 200);
    EXPECT_FALSE(afterJupiter.same(afterMonth, perspectiveVisible())) << "the ring did not change";
}

// Under "shape settings", "twist" and a new "cycle:" change the ring in its three views and
// leave the plan views as they were.
TEST_F(Journey, ShapeSettingsChangeTheRingOnly) {
    E2eSession& s = startProgram();
    Image start = s.settle();
    s.click(tab(shapeSettings).x, tab(shapeSettings).y);
    bool changed = false;
    Image shapePanel = s.waitForChange(start, panel(), waitSeconds, &changed);
    ASSERT_TRUE(changed) << "the shape settings did not show";
    s.savePng(shapePanel, "shape-settings");
    // Showing another panel rebuilds the ring from the same values: nothing moves.
    EXPECT_TRUE(shapePanel.same(start, perspectiveVisible()));

    s.click(columnX + 90, shapeMode.boxMidY());
    Image open = s.waitForChange(shapePanel, panel(), waitSeconds, &changed);
    ASSERT_TRUE(changed) << "the shape mode list did not open";
    s.click(columnX + 90, shapeMode.itemMidY(twist));
    Image twisted = s.waitForChange(open, ringFrontVisible(), waitSeconds, &changed);
    s.savePng(twisted, "twist");
    EXPECT_TRUE(changed) << "twist did not change the ring's front view";
    EXPECT_FALSE(twisted.same(open, perspectiveVisible())) << "twist did not change the perspective view";
    EXPECT_FALSE(twisted.same(open, ringTopVisible())) << "twist did not change the ring's top view";

    s.drag(cycle.xFor(3.5f), cycle.trackMidY(), cycle.xFor(8.5f), cycle.trackMidY(), 1, 10, 30);
    Image cycled = s.waitForChange(twisted, ringFrontVisible(), waitSeconds, &changed);
    s.savePng(cycled, "cycle-8");
    EXPECT_TRUE(changed) << "a new cycle did not change the ring's front view";
    EXPECT_FALSE(cycled.same(twisted, perspectiveVisible()));
    EXPECT_FALSE(cycled.same(twisted, ringTopVisible()));

    for (const Rect& r : {inner(nearPlan()), inner(farPlan())}) EXPECT_TRUE(cycled.same(start, r)) << r;
}

// The perspective view turns under a left drag in the centre, and nothing else moves; a drag
// that starts on the panel does not turn it; a right drag moves the camera; a double click
// brings the first view back.
TEST_F(Journey, CentreViewOrbitsZoomsAndResets) {
    E2eSession& s = startProgram();
    Image start = s.settle();
    // (The panel is not among them: the perspective view shows through its background.)
    const Rect others[] = {inner(nearPlan()), inner(farPlan()), ringTopVisible(), ringFrontVisible()};

    s.drag(380, 330, 470, 270, 1, 20, 30);
    bool changed = false;
    Image turned = s.waitForChange(start, perspectiveVisible(), waitSeconds, &changed);
    s.savePng(turned, "turned");
    ASSERT_TRUE(changed) << "a left drag in the centre did not turn the perspective view";
    for (const Rect& r : others) EXPECT_TRUE(turned.same(start, r)) << r;

    // From an empty place of the panel out over the centre view.
    s.drag(panelEmpty.x, panelEmpty.y, 400, 300, 1, 20, 30);
    // The lock button's change shows that the drag before it has been handled.
    s.click(lockButton.x, lockButton.y);
    Image locked = s.waitForChange(turned, lockButtonArea(), waitSeconds, &changed);
    ASSERT_TRUE(changed) << "the lock button did not change";
    EXPECT_TRUE(locked.same(turned, perspectiveVisible())) << "a drag from the panel turned the view";
    s.click(lockButton.x, lockButton.y);
    Image unlocked = s.waitForChange(locked, lockButtonArea(), waitSeconds, &changed);
    ASSERT_TRUE(changed);

    s.drag(400, 200, 400, 380, 3, 15, 30);
    Image zoomed = s.waitForChange(unlocked, perspectiveVisible(), waitSeconds, &changed);
    s.savePng(zoomed, "zoomed");
    ASSERT_TRUE(changed) << "a right drag did not move the camera";
    // In or out, the ring takes another share of the view.
    const int drawnBefore = drawnCount(unlocked, perspectiveVisible());
    const int drawnAfter = drawnCount(zoomed, perspectiveVisible());
    EXPECT_GT(std::abs(drawnAfter - drawnBefore), drawnBefore / 20) << drawnBefore << " -> " << drawnAfter;
    for (const Rect& r : others) EXPECT_TRUE(zoomed.same(start, r)) << r;

    s.doubleClick(400, 300);
    Image reset = s.waitForChange(zoomed, perspectiveVisible(), waitSeconds, &changed);
    s.savePng(reset, "reset");
    ASSERT_TRUE(changed) << "a double click did nothing";
    EXPECT_TRUE(reset.same(start, perspectiveVisible()))
        << "not the first view: " << reset.diffBox(start, perspectiveVisible());
}

// The camera gate is asked on every drag: a drag pressed in the near plan view at x = 100
// turns the perspective view once the pointer is in the centre half, and the plan views stay.
TEST_F(Journey, DragFromTheLeftColumnIntoTheCentreTurnsThePerspectiveView) {
    E2eSession& s = startProgram();
    Image start = s.settle();
    s.drag(100, 400, 470, 330, 1, 20, 30);
    bool changed = false;
    Image turned = s.waitForChange(start, perspectiveVisible(), waitSeconds, &changed);
    s.savePng(turned, "turned-from-the-left");
    EXPECT_TRUE(changed) << "a drag from x = 100 into the centre did not turn the perspective view";
    for (const Rect& r : {inner(nearPlan()), inner(farPlan()), ringTopVisible(), ringFrontVisible()})
        EXPECT_TRUE(turned.same(start, r)) << r;
}

// Saved values survive a restart, ring included; "restore" brings the saved values back.
TEST_F(Journey, SavedSettingsComeBackAfterRestartAndRestore) {
    E2eSession& s = startProgram();
    Image start = s.settle();
    bool changed = false;

    // Something away from the defaults on every panel.
    s.drag(year.xFor(2000.5f), year.trackMidY(), year.xFor(1987.5f), year.trackMidY(), 1, 10, 30);
    s.click(date.xFor(17.5f), date.trackMidY());
    s.click(columnX + 90, planet3.boxMidY());
    s.click(columnX + 90, planet3.itemMidY(mars));
    Image planets = s.waitForChange(start, inner(nearPlan()), waitSeconds, &changed);
    ASSERT_TRUE(changed);
    s.click(tab(triangleSettings).x, tab(triangleSettings).y);
    s.click(radius.xFor(38.0f), radius.trackMidY());
    Image triangle = s.waitForChange(planets, panel(), waitSeconds, &changed);
    ASSERT_TRUE(changed);
    s.click(tab(shapeSettings).x, tab(shapeSettings).y);
    s.click(columnX + 90, shapeMode.boxMidY());
    s.click(columnX + 90, shapeMode.itemMidY(waveAll));
    s.click(cycle.xFor(5.5f), cycle.trackMidY());
    Image shaped = s.waitForChange(triangle, ringFrontVisible(), waitSeconds, &changed);
    ASSERT_TRUE(changed);

    // What each panel shows, to compare after the restart.
    Image panelOf[3];
    panelOf[shapeSettings] = shaped;
    s.click(tab(planetSettings).x, tab(planetSettings).y);
    panelOf[planetSettings] = s.waitForChange(shaped, panel(), waitSeconds, &changed);
    s.click(tab(triangleSettings).x, tab(triangleSettings).y);
    panelOf[triangleSettings] = withReadout(s, s.waitForChange(panelOf[planetSettings], panel(), waitSeconds, &changed));
    s.click(tab(shapeSettings).x, tab(shapeSettings).y);
    Image before = s.waitForChange(panelOf[triangleSettings], panel(), waitSeconds, &changed);
    s.savePng(before, "before-save");

    pressSave(s);
    const std::string saved = settings::readFile(s.settingsPath());
    std::string error;
    auto values = settings::parse(saved, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(values.size(), settings::keys().size());
    EXPECT_EQ(values["planet_2"], "4.000000");
    EXPECT_EQ(values["shape_mode"], "1.000000");
    EXPECT_EQ(values["YEAR"].substr(0, 4), "1987");
    EXPECT_EQ(values["DATE"].substr(0, 2), "17");
    EXPECT_EQ(values["WAVE_CYCLE"].substr(0, 1), "5");
    s.key("Escape");
    ASSERT_EQ(s.waitForExit(waitSeconds), 0);

    s.start();
    Image again = s.settle();
    s.savePng(again, "after-restart");
    // Everything outside the panel is as it was, the ring in its stored shape included.
    for (const Rect& r :
         {inner(nearPlan()), inner(farPlan()), perspectiveVisible(), ringTopVisible(), ringFrontVisible()})
        EXPECT_TRUE(again.same(before, r)) << r << " differs in " << again.diffBox(before, r);
    // Each panel shows what it showed.
    EXPECT_TRUE(samePanelValues(again, panelOf[planetSettings]))
        << again.diffBox(panelOf[planetSettings], box());
    s.click(tab(triangleSettings).x, tab(triangleSettings).y);
    Image t = withReadout(s, s.waitForChange(again, panel(), waitSeconds, &changed));
    EXPECT_TRUE(samePanelValues(t, panelOf[triangleSettings])) << t.diffBox(panelOf[triangleSettings], box());
    s.click(tab(shapeSettings).x, tab(shapeSettings).y);
    Image sh = s.waitForChange(t, panel(), waitSeconds, &changed);
    EXPECT_TRUE(samePanelValues(sh, before)) << sh.diffBox(before, box());

    // A changed cycle, then "restore": the saved cycle and ring are back.
    s.drag(cycle.xFor(5.5f), cycle.trackMidY(), cycle.xFor(12.5f), cycle.trackMidY(), 1, 10, 30);
    Image moved = s.waitForChange(sh, ringFrontVisible(), waitSeconds, &changed);
    ASSERT_TRUE(changed);
    s.click(restoreButton.x, restoreButton.y);
    EXPECT_TRUE(s.waitForStdout("restoring settings!\n", waitSeconds));
    Image restored = s.waitForChange(moved, ringFrontVisible(), waitSeconds, &changed);
    s.savePng(restored, "restored");
    EXPECT_TRUE(samePanelValues(restored, before)) << restored.diffBox(before, box());
    for (const Rect& r : {perspectiveVisible(), ringTopVisible(), ringFrontVisible()})
        EXPECT_TRUE(restored.same(before, r)) << r;

    // Saving again without a change writes the same bytes.
    pressSave(s);
    EXPECT_EQ(settings::readFile(s.settingsPath()), saved);
    s.key("Escape");
    EXPECT_EQ(s.waitForExit(waitSeconds), 0);
}

// "restore" recomputes everything the file may have changed, whatever panel is shown: the file
// is changed on disk after the start, and after "restore" every view outside the panel looks as
// in a program started with that file. Under "shape settings" the planets move to the stored
// date and bodies; under "planet settings" the ring takes the stored radius and shape.
TEST_F(Journey, RestoreWithAnotherPanelShownLeavesTheOldPicture) {
    const struct {
        const char* name;
        Tab shown;
        std::map<std::string, std::string> stored;
        Rect mustChange;
    } cases[] = {
        {"shape settings",
         shapeSettings,
         {{"YEAR", "2015.000000"}, {"planet_2", "5.000000"}},
         inner(nearPlan())},
        {"planet settings",
         planetSettings,
         {{"C_X", "45.000000"}, {"shape_mode", "2.000000"}, {"WAVE_CYCLE", "5.000000"}},
         ringFrontVisible()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        E2eSession& s = startProgram();
        Image start = s.settle();
        bool changed = false;
        if (c.shown != planetSettings) {
            s.click(tab(c.shown).x, tab(c.shown).y);
            start = s.waitForChange(start, panel(), waitSeconds, &changed);
            ASSERT_TRUE(changed) << "the panel did not change";
        }
        mkdir(s.dataDir().c_str(), 0755);
        settings::writeFile(s.settingsPath(), settings::textWith(c.stored));
        s.click(restoreButton.x, restoreButton.y);
        ASSERT_TRUE(s.waitForStdout("restoring settings!\n", waitSeconds));
        Image restored = s.waitForChange(start, c.mustChange, waitSeconds, &changed);
        s.savePng(restored,
                  std::string("restored-under-") + (c.shown == planetSettings ? "planet" : "shape"));
        EXPECT_TRUE(changed) << "restore did not change " << c.mustChange;

        E2eSession ref;
        mkdir(ref.dataDir().c_str(), 0755);
        settings::writeFile(ref.settingsPath(), settings::textWith(c.stored));
        ref.start();
        Image started = ref.settle();
        for (const Rect& r : {inner(nearPlan()), inner(farPlan()), perspectiveVisible(), ringTopVisible(),
                              ringFrontVisible()})
            EXPECT_TRUE(restored.same(started, r)) << r << " differs in " << restored.diffBox(started, r);
    }
}

// The panel can be minimized and brought back, moved by its top bar, and a locked panel
// ignores presses on its controls.
TEST_F(Journey, PanelMinimizesMovesAndLocks) {
    E2eSession& s = startProgram();
    Image start = s.settle();
    bool changed = false;
    const Rect body(boxX, boxY + 21, boxW + 1, boxH - 20);

    s.click(minimizeButton.x, minimizeButton.y);
    Image minimized = s.waitForChange(start, body, waitSeconds, &changed);
    s.savePng(minimized, "minimized");
    ASSERT_TRUE(changed) << "minimize did not hide the panel";
    // The views beneath show through where the panel was; the top bar stays.
    EXPECT_FALSE(minimized.same(start, Rect(boxX, boxY + 40, 180, 500)));
    EXPECT_GT(minimized.countBrighter(Rect(boxX, boxY, 13 * 8 + 10, 20), 150), 20)
        << "no name in the top bar";
    s.click(minimizeButton.x, minimizeButton.y);
    Image back = s.waitForChange(minimized, body, waitSeconds, &changed);
    EXPECT_TRUE(back.same(start, Rect(0, 0, windowWidth, windowHeight)));

    // Dragged by the top bar, 250 to the left and 10 down.
    const int dx = -250, dy = 10;
    s.drag(boxX + 60, boxY + 10, boxX + 60 + dx, boxY + 10 + dy, 1, 10, 30);
    Image moved = s.waitForChange(back, box(), waitSeconds, &changed);
    s.savePng(moved, "moved");
    ASSERT_TRUE(changed) << "the panel did not leave its place";
    // The top bar's bright parts (name, buttons) are where they were, shifted.
    const Rect bar(boxX, boxY, boxW, 20);
    int same = 0, bright = 0;
    for (int y = bar.y; y < bar.bottom(); y++)
        for (int x = bar.x; x < bar.right(); x++)
            if (start.at(x, y).brightness() > 150) {
                bright++;
                if (moved.at(x + dx, y + dy).brightness() > 150) same++;
            }
    EXPECT_GT(bright, 50);
    EXPECT_GE(same, bright * 9 / 10) << same << " of " << bright;
    // Its save button answers at the new place.
    s.click(saveButton.x + dx, saveButton.y + dy);
    EXPECT_TRUE(s.waitForStdout("saving settings!\n", waitSeconds)) << "the moved save button did not answer";
    // "saved" shows under the buttons for a few seconds, then the strip is as it was.
    Rect strip = statusStrip();
    strip.x += dx;
    strip.y += dy;
    s.waitForChange(moved, strip, waitSeconds, &changed);
    EXPECT_TRUE(changed) << "no message after the save";
    s.waitFor([&](const Image& img) { return img.same(moved, strip); }, waitSeconds, &changed);
    EXPECT_TRUE(changed) << "the save message stays";
    s.drag(boxX + 60 + dx, boxY + 10 + dy, boxX + 60, boxY + 10, 1, 10, 30);
    Image home = s.waitForChange(moved, box(), waitSeconds, &changed);
    EXPECT_TRUE(home.same(start, Rect(0, 0, windowWidth, windowHeight)))
        << home.diffBox(start, Rect(0, 0, 1024, 650));

    // Locked, the year slider ignores a press; unlocked it takes one.
    s.click(lockButton.x, lockButton.y);
    Image locked = s.waitForChange(home, lockButtonArea(), waitSeconds, &changed);
    s.savePng(locked, "locked");
    ASSERT_TRUE(changed) << "the lock button did not change";
    EXPECT_GT(redCount(locked, lockButtonArea()), 5) << "a locked panel's padlock is red";
    s.click(year.xFor(2020.5f), year.trackMidY());
    s.click(lockButton.x, lockButton.y);
    Image unlocked = s.waitForChange(locked, lockButtonArea(), waitSeconds, &changed);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(unlocked.same(start, Rect(0, 0, windowWidth, windowHeight)))
        << "a press on a locked panel changed "
        << unlocked.diffBox(start, Rect(0, 0, windowWidth, windowHeight));
    s.click(year.xFor(2020.5f), year.trackMidY());
    Image pressed = s.waitForChange(unlocked, year.track(), waitSeconds, &changed);
    EXPECT_TRUE(changed) << "the unlocked slider did not take the press";
    EXPECT_FALSE(pressed.same(start, inner(nearPlan())));
}

// The readout of "triangle settings" follows a drag of the radius while the button is held, a
// size chosen from "ring size:" sets the radius, the lines stay inside the panel's frame, and
// after a save and a restart the same readout comes back with the list at "free" (the choice is
// not stored, the radius it set is).
TEST_F(Journey, SizeReadoutFollowsTheDragAndAChosenSize) {
    E2eSession& s = startProgram();
    Image start = s.settle();
    bool changed = false;
    s.click(tab(triangleSettings).x, tab(triangleSettings).y);
    Image shown = s.waitForChange(start, panel(), waitSeconds, &changed);
    ASSERT_TRUE(changed);
    s.savePng(shown, "readout");
    const Rect frameGap(860 + 1, readoutLine(0).y, 8, readoutLine(2).bottom() - readoutLine(0).y);
    // White text on the panel's dark background.
    for (int i = 0; i < 3; i++)
        EXPECT_GT(shown.countBrighter(readoutLine(i), 128), 40) << "line " << i << " is empty";
    EXPECT_EQ(shown.countBrighter(frameGap, 128), 0) << "a line runs over the panel's frame";

    // A drag of the radius, held: the inner diameter on line 1 changes at each step.
    s.moveTo(radius.xFor(30.0f), radius.trackMidY());
    s.press();
    Image previous = shown;
    for (float r : {26.0f, 22.0f, 18.0f}) {
        s.moveTo(radius.xFor(r), radius.trackMidY());
        Image now = s.waitForChange(previous, readoutLine(0), waitSeconds, &changed);
        EXPECT_TRUE(changed) << "line 1 did not follow the radius to " << r;
        previous = now;
    }
    s.release();

    s.click(columnX + 90, ringSize.boxMidY());
    s.click(columnX + 90, ringSize.itemMidY(iso54));
    Image fitted = s.waitForChange(previous, readoutLine(0), waitSeconds, &changed);
    ASSERT_TRUE(changed);
    fitted = withReadout(s, fitted);
    s.savePng(fitted, "fitted");
    EXPECT_FALSE(fitted.same(shown, ringSize.boxRect())) << "the list does not show the size";
    EXPECT_EQ(fitted.countBrighter(frameGap, 128), 0);

    pressSave(s);
    auto values = settings::parse(settings::readFile(s.settingsPath()), nullptr);
    EXPECT_EQ(values.size(), settings::keys().size());
    // 54 / pi / (2 cos(pi / N)) + 9.70721, about 18.303, for the file's N samples: the command line
    // reads the saved radius back as a ring of 54 mm round.
    EXPECT_EQ(values["C_X"].substr(0, 5), "18.30");
    const std::string sheet = s.settingsPath() + ".sheet";
    const std::string command = "env -u DISPLAY '" + E2eSession::programPath(E2eOptions()) + "' --info --settings '" +
                                s.settingsPath() + "' > '" + sheet + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(settings::readFile(sheet).find("circumference 54.00 mm\nsizes: ISO 54,"), std::string::npos)
        << settings::readFile(sheet);
    s.key("Escape");
    ASSERT_EQ(s.waitForExit(waitSeconds), 0);

    s.start();
    Image again = s.settle();
    s.click(tab(triangleSettings).x, tab(triangleSettings).y);
    Image back = withReadout(s, s.waitForChange(again, panel(), waitSeconds, &changed));
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(back.same(fitted, readoutLine(i)))
            << "line " << i << " " << back.diffBox(fitted, readoutLine(i));
    EXPECT_TRUE(back.same(shown, ringSize.boxRect())) << "the list is not back at \"free\"";
    s.key("Escape");
    EXPECT_EQ(s.waitForExit(waitSeconds), 0);
}
