#pragma once
// The orbiting camera: it looks at a target (the origin) from a distance. While its mouse input
// is on, a left drag turns it about the target (an arcball centred in the rectangle given to
// begin), a right drag moves it toward or away from the target, and a double click restores the
// start orientation and distance. Mouse events arrive as a kit listener; begin() applies the
// motion gathered since the last frame. Mouse input is on from construction.

#include "kit/ofCamera.h"
#include "kit/ofMouseListener.h"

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

    void onMousePressed(int x, int y, int button) override;
    void onMouseDragged(int x, int y, int button) override;
    void onMouseReleased(int x, int y, int button) override;

private:
    float distance = 0;
    float startDistance = 0;
    bool mouseInputEnabled = true;
    // Filled in by the implementation: pending motion, the arcball's last point, double-click timing.
    struct Pending;
    Pending* pending = nullptr;
};
