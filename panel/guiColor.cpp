/*
 * Defines the four shared colours that new controls copy, and their default values.
 */
#include "panel/guiColor.h"

guiColor gFgColor;
guiColor gOutlineColor;
guiColor gBgColor;
guiColor gTextColor;

// Background and text are the same in both states, so selection shows through fill and outline
// alone.
void setDefaultGuiColors() {
    gFgColor.setColor(simpleColor(180, 180, 180, 255));
    gFgColor.setSelectedColor(simpleColor(100, 140, 220, 255));
    gOutlineColor.setColor(simpleColor(255, 255, 255, 180));
    gOutlineColor.setSelectedColor(simpleColor(255, 255, 255, 255));
    gBgColor.setColor(simpleColor(12, 12, 12, 200));
    gBgColor.setSelectedColor(simpleColor(12, 12, 12, 200));
    gTextColor.setColor(simpleColor(255, 255, 255, 255));
    gTextColor.setSelectedColor(simpleColor(255, 255, 255, 255));
}
