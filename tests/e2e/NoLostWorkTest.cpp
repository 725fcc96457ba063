// The panel and the user's work cannot be lost by a slip: the panel stays reachable when its
// top bar is dragged away or the window shrinks, and Escape with unsaved changes asks before
// it quits. The real program on a private X server, real pointer and keys.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/PanelLayout.h"
#include "tests/e2e/SettingsFile.h"

using namespace layout;

namespace {

constexpr double waitSeconds = 10.0;
constexpr int nameToSave = 13 * 8 + 20 + 20;  // save button's middle from the box's left edge

class NoLostWork : public E2eTest {};

}  // namespace

// Dragged far past the window's bottom right corner, the top bar stops at the corner: its
// save button answers there.
TEST_F(NoLostWork, PanelDraggedFarOutsideStaysReachable) {
    E2eSession& s = startProgram();
    s.drag(boxX + 60, boxY + 10, 1270, 790, 1, 10, 30);
    const int x = windowWidth - boxW, y = windowHeight - 20;
    s.click(x + nameToSave, y + 10);
    EXPECT_TRUE(s.waitForStdout("saving settings!\n", waitSeconds))
        << "no save button at the window's corner";
    // And back out of the top-left corner.
    s.drag(x + 60, y + 10, 0, 0, 1, 10, 30);
    s.click(nameToSave, 10);
    EXPECT_TRUE(s.waitForStdout("saving settings!\nsaving settings!\n", waitSeconds))
        << "not at the top-left corner";
}

TEST_F(NoLostWork, ResizeTo600By400BringsThePanelInside) {
    E2eSession& s = startProgram();
    s.resizeWindow(600, 400);
    Image small = s.settle();
    s.savePng(small, "600x400");
    // The box keeps its size and its top, moved left to end at the window's right edge.
    s.click(600 - boxW + nameToSave, boxY + 10);
    EXPECT_TRUE(s.waitForStdout("saving settings!\n", waitSeconds))
        << "no save button inside the small window";
}

TEST_F(NoLostWork, EscapeWithUnsavedChangesAsksFirst) {
    E2eSession& s = startProgram();
    s.click(year.xFor(1969.5f), year.trackMidY());
    Image changed = s.settle();
    s.key("Escape");
    bool shown = false;
    Image asking = s.waitForChange(changed, noticeStrip(), waitSeconds, &shown);
    s.savePng(asking, "asking");
    EXPECT_TRUE(shown) << "no question at the foot of the panel";
    usleep(500 * 1000);
    EXPECT_TRUE(s.running()) << "the first Escape with unsaved changes quit";
    s.key("Escape");
    EXPECT_EQ(s.waitForExit(waitSeconds), 0) << "the second Escape did not quit";
    EXPECT_NE(access(s.settingsPath().c_str(), F_OK), 0) << "Escape saved";
}

TEST_F(NoLostWork, EscapeThenSSavesAndQuits) {
    E2eSession& s = startProgram();
    s.click(year.xFor(1969.5f), year.trackMidY());
    s.key("Escape");
    usleep(300 * 1000);
    s.key("s");
    EXPECT_EQ(s.waitForExit(waitSeconds), 0);
    std::string error;
    auto values = settings::parse(settings::readFile(s.settingsPath()), &error);
    EXPECT_EQ(values["YEAR"], "1969.333374");
}

TEST_F(NoLostWork, EscapeWithNothingUnsavedQuitsAtOnce) {
    E2eSession& s = startProgram();
    // A change and its undo leave nothing unsaved.
    s.click(year.xFor(1969.5f), year.trackMidY());
    s.key("ctrl+z");
    s.key("Escape");
    EXPECT_EQ(s.waitForExit(waitSeconds), 0);
}
