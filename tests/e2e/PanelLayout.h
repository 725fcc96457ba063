#pragma once
// Where things are in the program's window, in window pixels, for the end-to-end tests: the
// five views and the places of the control panel's parts as the panel lays them out with the
// bitmap font (8-pixel cells, 13-pixel lines). Every number here was measured on screenshots
// of the running program; the comments give the arithmetic they agree with.

#include "tests/e2e/Image.h"

namespace layout {

// The window and its views (quarter columns of a 1024 by 650 window).
constexpr int windowWidth = 1024;
constexpr int windowHeight = 650;
inline Rect nearPlan() { return Rect(0, 0, 256, 325); }
inline Rect farPlan() { return Rect(0, 325, 256, 325); }
inline Rect perspective() { return Rect(256, 0, 512, 650); }
inline Rect ringTop() { return Rect(768, 0, 256, 325); }
inline Rect ringFront() { return Rect(768, 325, 256, 325); }

// The parts of the views that the panel (at its start place) leaves uncovered, one pixel in
// from the view frames, which are drawn two pixels wide on the shared edges.
inline Rect inner(const Rect& r) { return Rect(r.x + 2, r.y + 2, r.w - 4, r.h - 4); }
inline Rect perspectiveVisible() { return Rect(258, 2, 580 - 258 - 1, 646); }
inline Rect ringTopVisible() { return Rect(872, 2, 1024 - 872 - 2, 321); }
inline Rect ringFrontVisible() { return Rect(872, 327, 1024 - 872 - 2, 321); }

// The container: (580, 20), 290 wide, 600 + one text line + 5 high.
constexpr int boxX = 580, boxY = 20, boxW = 290, boxH = 618;
inline Rect box() { return Rect(boxX, boxY, boxW + 1, boxH + 1); }
inline Rect topBar() { return Rect(boxX, boxY, boxW, 20); }

// Buttons of the top bar: minimize at the right end, "save" 20 pixels after the name
// ("control panel", 13 cells), "restore" 15 pixels after "save".
struct Point {
    int x, y;
};
constexpr Point minimizeButton{boxX + boxW - 24 + 10, boxY + 4 + 5};
constexpr Point saveButton{boxX + 13 * 8 + 20 + 20, boxY + 4 + 6};
constexpr Point restoreButton{boxX + 13 * 8 + 20 + 40 + 15 + 32, boxY + 4 + 6};
// "export", 60 by 13, hangs below the top bar's right end level with the tabs: its right edge
// on the panel area's (box x + 290 - 10), its top at box y + 26, above the area's top at + 40.
constexpr Point exportButton{boxX + boxW - 10 - 60 + 30, boxY + 26 + 6};
inline Rect exportButtonArea() { return Rect(boxX + boxW - 10 - 60, boxY + 26, 60, 13); }
// Tab i: 25 by 10 cells starting at (box x + 10, box y + 30).
constexpr Point tab(int i) { return Point{boxX + 10 + 25 * i + 12, boxY + 30 + 5}; }
enum Tab { planetSettings = 0, triangleSettings = 1, shapeSettings = 2, makingSettings = 3, inscription = 4, about = 5 };

// The message under the buttons ("saved"): from the save button's left edge to the "export"
// button, between the top bar and the panel.
inline Rect statusStrip() {
    return Rect(boxX + 13 * 8 + 20, boxY + 21, boxW - 10 - 60 - 13 * 8 - 20 - 2, 19);
}
// The notice at the foot of the box (the question before quitting): below the panel.
inline Rect noticeStrip() { return Rect(boxX + 1, boxY + 581, boxW - 1, boxH - 581); }

// The panel below the tabs: (590, 60), 270 by 540; its lock button near the top right.
inline Rect panel() { return Rect(boxX + 10, boxY + 40, 270, 540); }
constexpr Point lockButton{boxX + 10 + 270 - 16 + 5, boxY + 40 + 4 + 5};
inline Rect lockButtonArea() { return Rect(boxX + 10 + 270 - 16, boxY + 40 + 4, 10, 10); }
// "sheet", 50 by 13, on the panel's title row 8 pixels left of the padlock, level with it.
constexpr Point sheetButton{boxX + 10 + 270 - 16 - 8 - 25, boxY + 40 + 4 + 5};
inline Rect sheetButtonArea() { return Rect(boxX + 10 + 270 - 16 - 8 - 50, boxY + 40 + 4 + 5 - 6, 50, 13); }

// Controls: a column 10 pixels in from the panel's left edge, starting one text line and 12
// pixels below the panel's top; each control is its text line and its body (a 180 by 10
// track, or a 180 by 15 list box), 8 pixels apart; an empty label is one text line.
constexpr int columnX = boxX + 10 + 10;
constexpr int contentTop = boxY + 40 + 13 + 12;
constexpr int trackWidth = 180;
// The margin left of the controls, where the focus mark stands.
inline Rect focusMargin() { return Rect(columnX - 9, contentTop, 7, 540 - 13 - 12); }

struct Slider {
    int top;  // top of the text line; the track lies 13 pixels lower
    float min, max;
    int trackY() const { return top + 13; }
    int trackMidY() const { return top + 13 + 5; }
    // The pointer x whose press gives `value` (the middle of its pixel).
    int xFor(float value) const {
        return columnX + static_cast<int>((value - min) / (max - min) * trackWidth + 0.5f);
    }
    Rect text(int cells) const { return Rect(columnX, top, cells * 8, 13); }
    Rect track() const { return Rect(columnX, top + 13, trackWidth + 1, 11); }
};

struct List {
    int top;  // top of the label line; the box lies 13 pixels lower, 15 high
    int boxMidY() const { return top + 13 + 7; }
    // The middle of item i of the open list, which starts where the box is.
    int itemMidY(int i) const { return top + 13 + 15 * i + 7; }
    Rect boxRect() const { return Rect(columnX, top + 13, 181, 16); }
};

// "planet settings"
constexpr Slider year{contentTop, 1900, 2030};
constexpr Slider month{contentTop + 31, 1, 12};
constexpr Slider date{contentTop + 62, 1, 31};
constexpr List planet1{contentTop + 62 + 31 + 21};
constexpr List planet2{contentTop + 62 + 31 + 21 + 36};
constexpr List planet3{contentTop + 62 + 31 + 21 + 72};
// "triangle settings"
constexpr Slider triangleScale{contentTop, 0.2f, 20};
constexpr Slider radius{contentTop + 31, 0, 50};
// "ring size:": "free" and the 36 ISO sizes, 15 pixels each, do not fit below its box; the open
// column rises to end at the panel's bottom (area y 560, window y 600), so item i lies at
// 45 + 15 i.
struct SizeList {
    int top;
    int boxMidY() const { return top + 13 + 7; }
    int itemMidY(int i) const { return boxY + 20 + 560 - 37 * 15 + 15 * i + 7; }
    Rect boxRect() const { return Rect(columnX, top + 13, 181, 16); }
};
constexpr SizeList ringSize{contentTop + 62};
constexpr int iso54 = 14;  // "free" is item 0, ISO 41 item 1
// The three readout lines under it: one text line each, 8 pixels apart, as wide as the panel's
// inside (its frame is at x = 860).
inline Rect readoutLine(int i) { return Rect(columnX, contentTop + 62 + 36 + 21 * i, 860 - columnX, 13); }
// "shape settings"
constexpr List shapeMode{contentTop};
constexpr Slider cycle{contentTop + 36, 0, 16};
constexpr Slider parameter{contentTop + 36 + 31, 0, 30};

enum Body { sun = 0, mercury, venus, earth, mars, jupiter, saturn, uranus, neptune };
enum Shape { normal = 0, waveAll, twist, sunShape, scale };

// An empty place in the panel, below every control: presses there hit the panel and nothing
// in it.
constexpr Point panelEmpty{boxX + 140, boxY + 500};

}  // namespace layout
