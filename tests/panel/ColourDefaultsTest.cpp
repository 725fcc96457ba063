// The kit's default colours arrive with the first kit object of the process, and only then:
// a program that recolours a global between objects must not see it reset by the next one.
// A program of its own, so that nothing else has constructed a kit object before.

#include <gtest/gtest.h>

#include "panel/guiColor.h"
#include "panel/ofxControlPanel.h"

TEST(ColourDefaults, SetByTheFirstObjectOnly) {
    // Nothing built yet: the globals are still unset.
    EXPECT_NE(gOutlineColor.getColor(), simpleColor(255, 255, 255, 180));

    ofxControlPanel first;
    EXPECT_EQ(gFgColor.getColor(), simpleColor(180, 180, 180, 255));
    EXPECT_EQ(gFgColor.getSelectedColor(), simpleColor(100, 140, 220, 255));
    EXPECT_EQ(gOutlineColor.getColor(), simpleColor(255, 255, 255, 180));
    EXPECT_EQ(gOutlineColor.getSelectedColor(), simpleColor(255, 255, 255, 255));
    EXPECT_EQ(gBgColor.getColor(), simpleColor(12, 12, 12, 200));
    EXPECT_EQ(gBgColor.getSelectedColor(), simpleColor(12, 12, 12, 200));
    EXPECT_EQ(gTextColor.getColor(), simpleColor(255, 255, 255, 255));
    EXPECT_EQ(gTextColor.getSelectedColor(), simpleColor(255, 255, 255, 255));
    EXPECT_EQ(first.outlineColor.getColor(), simpleColor(255, 255, 255, 180));

    gOutlineColor.setColor(simpleColor(200, 200, 255, 255));
    ofxControlPanel second;
    EXPECT_EQ(gOutlineColor.getColor(), simpleColor(200, 200, 255, 255));
    EXPECT_EQ(second.outlineColor.getColor(), simpleColor(200, 200, 255, 255));
    EXPECT_EQ(first.outlineColor.getColor(), simpleColor(255, 255, 255, 180));
}
