#pragma once
// A colour of a panel part in its two states, normal and selected (pressed, chosen, shown).
// The four globals below are what every kit object copies when it is constructed: changing
// one afterwards reaches only objects built later, which is how a caller recolours the
// controls it adds next.

#include "panel/simpleColor.h"

class guiColor {
public:
    void setColor(const simpleColor& c) { color = c; }
    void setSelectedColor(const simpleColor& c) { selected = c; }
    const simpleColor& getColor() const { return color; }
    const simpleColor& getSelectedColor() const { return selected; }
    // The colour for a part that is selected or not.
    const simpleColor& get(bool isSelected) const { return isSelected ? selected : color; }

    simpleColor color;
    simpleColor selected;
};

extern guiColor gFgColor;       // fills: slider bars, buttons, the shown tab
extern guiColor gOutlineColor;  // outlines of the box, panels and controls
extern guiColor gBgColor;       // the box and the empty part of controls
extern guiColor gTextColor;     // labels and values

// Puts the four globals back to the kit's defaults. The first kit object constructed does
// this by itself; it is public so that a program (or a test) building a second container
// can start again from the defaults.
void setDefaultGuiColors();
