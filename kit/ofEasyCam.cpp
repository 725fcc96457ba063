#include "kit/ofEasyCam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/ofAppRunner.h"
#include "kit/ofConstants.h"
#include "kit/ofEvents.h"
#include "kit/ofUtils.h"

namespace {

const unsigned long long doubleClickMillis = 300;
const int doubleClickPixels = 4;
const int leftButton = 0;
const int rightButton = 2;

// A point of the viewport on the unit ball: x right, y up, z toward the viewer.
ofVec3f onBall(const ofRectangle& r, float x, float y) {
    const double radius = 0.5 * std::min(r.width, r.height);
    if (radius <= 0) return ofVec3f(0, 0, 1);
    double px = (x - (r.x + 0.5 * r.width)) / radius;
    double py = -(y - (r.y + 0.5 * r.height)) / radius;
    const double d2 = px * px + py * py;
    if (d2 > 1.0) {
        const double d = std::sqrt(d2);
        return ofVec3f(float(px / d), float(py / d), 0.0f);
    }
    return ofVec3f(float(px), float(py), float(std::sqrt(1.0 - d2)));
}

bool inside(const ofRectangle& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Gram-Schmidt on the columns, so that many small turns do not let the rotation drift into
// a shear.
ofMatrix4x4 orthonormalised(const ofMatrix4x4& m) {
    ofVec3f x(m.m[0], m.m[1], m.m[2]), y(m.m[4], m.m[5], m.m[6]);
    x = x.getNormalized();
    y = (y - x * x.dot(y)).getNormalized();
    const ofVec3f z = x.getCrossed(y);
    ofMatrix4x4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    return r;
}

// A stretch of a drag with the gate open: from (x0, y0) to (x1, y1) with `button` held.
struct Segment {
    int button;
    float x0, y0, x1, y1;
};

}  // namespace

ofMatrix4x4 ofArcballRotation(const ofRectangle& viewport, float x0, float y0, float x1, float y1) {
    const ofVec3f a = onBall(viewport, x0, y0), b = onBall(viewport, x1, y1);
    const ofVec3f axis = a.getCrossed(b);
    const double s = axis.length();
    if (s < 1e-9) return ofMatrix4x4();
    const double degrees = std::atan2(s, double(a.dot(b))) * ofRadToDeg;
    return ofMatrix4x4::rotation(float(degrees), axis);
}

struct ofEasyCam::Pending {
    // The gesture under way.
    bool buttonDown = false;
    bool pressInside = false;  // for the double click only
    int button = -1;
    float openX = 0, openY = 0;  // where the not yet applied stretch of the drag begins
    float curX = 0, curY = 0;    // the pointer's latest place
    // Stretches of open drags not yet applied: cut off by the gate closing, or by the gesture
    // ending and a new one starting before the next frame.
    std::vector<Segment> closed;

    // The view of the last begin.
    bool haveViewport = false;
    ofRectangle viewport;

    // The last left press that may start a double click.
    bool haveClick = false;
    unsigned long long clickMillis = 0;
    int clickX = 0, clickY = 0;
};

ofEasyCam::ofEasyCam() : pending(new Pending) { ofAddMouseListener(this); }

ofEasyCam::~ofEasyCam() {
    ofRemoveMouseListener(this);
    delete pending;
}

void ofEasyCam::placeOnOrbit() { setPosition(getOrientation().transformDirection(ofVec3f(0, 0, distance))); }

void ofEasyCam::setDistance(float d) {
    if (!(d > 0)) return;
    distance = d;
    startDistance = d;
    placeOnOrbit();
}

void ofEasyCam::reset() {
    pending->closed.clear();
    setOrientation(ofMatrix4x4());
    distance = startDistance;
    placeOnOrbit();
}

void ofEasyCam::onMousePressed(int x, int y, int button) {
    Pending& p = *pending;
    closeStretch();
    p.buttonDown = true;
    p.button = button;
    p.pressInside = !p.haveViewport || inside(p.viewport, x, y);
    p.openX = p.curX = float(x);
    p.openY = p.curY = float(y);

    if (button != leftButton || !mouseInputEnabled || !p.pressInside) {
        p.haveClick = false;
        return;
    }
    const unsigned long long now = ofGetElapsedTimeMillis();
    if (p.haveClick && now - p.clickMillis <= doubleClickMillis &&
        std::abs(x - p.clickX) <= doubleClickPixels && std::abs(y - p.clickY) <= doubleClickPixels) {
        reset();
        p.haveClick = false;
        return;
    }
    p.haveClick = true;
    p.clickMillis = now;
    p.clickX = x;
    p.clickY = y;
}

void ofEasyCam::onMouseDragged(int x, int y, int button) {
    (void)button;  // the gesture keeps the button it was pressed with
    Pending& p = *pending;
    if (!p.buttonDown) return;
    // Each drag is judged by the gate as it stands now, wherever the press fell: a drag that
    // began in a side column turns the camera from the moment it enters the gate.
    if (!mouseInputEnabled) {
        // Keep what was gathered with the gate open, then follow the pointer without effect.
        closeStretch();
        p.openX = p.curX = float(x);
        p.openY = p.curY = float(y);
        return;
    }
    p.curX = float(x);
    p.curY = float(y);
}

void ofEasyCam::onMouseReleased(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
    // What the gesture gathered is still applied at the next begin.
    pending->buttonDown = false;
}

void ofEasyCam::applyMouseMotion(const ofRectangle& viewport) {
    Pending& p = *pending;
    p.viewport = viewport;
    p.haveViewport = true;
    closeStretch();
    if (p.closed.empty()) return;
    for (const Segment& s : p.closed) {
        if (s.button == leftButton) {
            // The scene turns with the pointer, so the camera turns the other way about the
            // target: the inverse (transpose) of the scene's turn, on the camera's side.
            const ofMatrix4x4 turn = ofArcballRotation(viewport, s.x0, s.y0, s.x1, s.y1);
            ofMatrix4x4 inverse;
            for (int c = 0; c < 3; ++c) {
                for (int r = 0; r < 3; ++r) inverse.m[c * 4 + r] = turn.m[r * 4 + c];
            }
            setOrientation(orthonormalised(getOrientation() * inverse));
        } else if (s.button == rightButton && viewport.height > 0) {
            const double factor = std::pow(2.0, 2.0 * (s.y1 - s.y0) / viewport.height);
            const float d = float(distance * factor);
            if (d > 0 && std::isfinite(d)) distance = d;
        }
    }
    p.closed.clear();
    placeOnOrbit();
}

void ofEasyCam::closeStretch() {
    Pending& p = *pending;
    if (p.curX != p.openX || p.curY != p.openY) {
        p.closed.push_back({p.button, p.openX, p.openY, p.curX, p.curY});
    }
    p.openX = p.curX;
    p.openY = p.curY;
}

void ofEasyCam::begin(ofRectangle viewport) {
    ofRectangle sized = viewport;
    if (sized.width == 0) sized.width = float(ofGetWidth());
    if (sized.height == 0) sized.height = float(ofGetHeight());
    applyMouseMotion(sized);
    ofCamera::begin(viewport);
}
