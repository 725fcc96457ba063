#pragma once
// The orbiting camera: it looks at a target (the origin) from a distance. While its mouse input
// is on, a left drag turns it about the target (an arcball centred in the rectangle given to
// begin), a right drag moves it toward or away from the target, and a double click restores the
// start orientation and distance. Mouse events arrive as a kit listener; begin() applies the
// motion gathered since the last frame. Mouse input is on from construction.
//
// The gate (enable/disableMouseInput) is asked on every drag: a drag with the gate open moves
// the camera by the pointer's motion since the previous event of the gesture, wherever the
// press fell (the application closes the gate for a press on its panel). While the gate is
// closed, drags move nothing and the camera picks up from the pointer's new place when it
// reopens, without a jump. A gesture is a press and the drags that follow it until the
// release. A double click is two left presses with the gate open, inside the rectangle of the
// last begin, within 300 ms and 4 pixels of each other.
// Sensitivity: a left drag from the rectangle's centre to the rim of the arcball (the circle of
// half the shorter side) turns the view 90 degrees; a right drag down by half the rectangle's
// height doubles the distance, up by as much halves it.

#include "kit/ofCamera.h"
#include "kit/ofMatrix4x4.h"
#include "kit/ofMouseListener.h"

// The turn of the scene, in the camera's frame, for a left drag from (x0, y0) to (x1, y1)
// (window pixels, y down) on an arcball centred in `viewport` with a radius of half its
// shorter side; points outside the ball slide onto its rim. Pure arithmetic.
ofMatrix4x4 ofArcballRotation(const ofRectangle& viewport, float x0, float y0, float x1, float y1);

class ofEasyCam : public ofCamera, public ofMouseListener {
public:
    ofEasyCam();
    ~ofEasyCam() override;

    void setDistance(float d);  // for d > 0: at (0, 0, d) in the target's frame
    float getDistance() const { return distance; }
    void reset();  // start orientation and the set distance

    void enableMouseInput() { mouseInputEnabled = true; }
    void disableMouseInput() { mouseInputEnabled = false; }
    bool getMouseInputEnabled() const { return mouseInputEnabled; }

    void begin(ofRectangle viewport = ofRectangle()) override;
    // What begin() does before it sets up the view: applies the motion gathered since the last
    // call for a view in `viewport` (its sizes already given, not 0). No graphics call; tests
    // call it directly.
    void applyMouseMotion(const ofRectangle& viewport);

    void onMousePressed(int x, int y, int button) override;
    void onMouseDragged(int x, int y, int button) override;
    void onMouseReleased(int x, int y, int button) override;

private:
    ofEasyCam(const ofEasyCam&) = delete;
    ofEasyCam& operator=(const ofEasyCam&) = delete;

    void placeOnOrbit();
    void closeStretch();  // moves the drag gathered so far into the list still to apply

    float distance = 0;
    float startDistance = 0;
    bool mouseInputEnabled = true;
    // Filled in by the implementation: pending motion, the arcball's last point, double-click timing.
    struct Pending;
    Pending* pending = nullptr;
};
