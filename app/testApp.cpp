#include "app/testApp.h"

#include <algorithm>
#include <cassert>

#include "app/PlanetTriangle.h"
#include "panel/ParameterTable.h"

namespace {

// The lists offer bodies 0 to 8; only a damaged settings file could hold anything else, and
// loading clamps it already. Row 9 exists but is never a corner.
int clampBody(int body) { return std::min(std::max(body, 0), 8); }

}  // namespace

testApp::testApp() {}

testApp::~testApp() {
    delete[] triangleX;
    delete[] triangleY;
    delete[] triangleOrder;
}

void testApp::setup() {
    singleton = Singleton::GetInstance();
    singleton->cornerCount = 3;
    triangleVertexCount = static_cast<float>(singleton->cornerCount);

    triangleX = new float[3]();
    triangleY = new float[3]();

    ofSetFrameRate(30);
    ofBackground(10, 10, 10, 255);

    axes.init(20, 1);

    panelHit = false;
    mainView = 0;

    // Cameras: the orbiting one for the centre view, then the four orthographic side views.
    easyCam.setDistance(100);
    cameras[0] = &easyCam;
    orthoCameras[0].orthoScale = 1.6f;  // near plan view, astronomical units
    cameras[1] = &orthoCameras[0];
    orthoCameras[1].orthoScale = 32.5f;  // far plan view
    cameras[2] = &orthoCameras[1];
    orthoCameras[2].orthoScale = 75;  // ring top view, millimetres
    orthoCameras[2].tilt(-90);
    cameras[3] = &orthoCameras[2];
    orthoCameras[3].orthoScale = 75;  // ring front view
    cameras[4] = &orthoCameras[3];
    layoutViews();

    // OpenGL's own light 0: white, directional along the line of sight, no ambient of its own
    // (the global ambient of 0.2 keeps faces turned away from black). A brighter ambient or
    // another direction saturates the white ring into flat patches; this one shades it from
    // dark grey to white, so its form reads in all three ring views.
    light.setDirectional();
    light.setPosition(0, 0, 1);
    light.setAmbientColor(ofFloatColor(0, 0, 0, 1));
    light.setDiffuseColor(ofFloatColor(1, 1, 1, 1));
    light.setSpecularColor(ofFloatColor(1, 1, 1, 1));

    buildParameterTable(panel, labelTexts);
    panel.loadSettings("controlPanelxml");

    // The first ring follows the stored shape, so that after a restart it agrees with the panel.
    shapeMode = panel.getValueI("shape_mode", 0);
    waveCycle = panel.getValueI("WAVE_CYCLE", 0);
    waveWidth = panel.getValueF("WAVE_WIDTH", 0);

    for (auto& row : bodyPositions) row[0] = row[1] = row[2] = 0;

    triangleOrder = new int[3];
    triangleOrder[0] = clampBody(panel.getValueI("planet_0", 0));
    triangleOrder[1] = clampBody(panel.getValueI("planet_1", 0));
    triangleOrder[2] = clampBody(panel.getValueI("planet_2", 0));

    ringRadius = panel.getValueF("C_X", 0);
    ringOffsetY = 0;

    calcTriangle();
}

void testApp::update() { panel.update(); }

void testApp::exit() {}

void testApp::windowResized(int w, int h) {
    (void)w;
    (void)h;
    layoutViews();
}

void testApp::keyPressed(int key) { panel.keyPressed(key); }

void testApp::keyReleased(int key) { (void)key; }

void testApp::mouseMoved(int x, int y) {
    (void)x;
    (void)y;
}

void testApp::mousePressed(int x, int y, int button) {
    panelHit = panel.mousePressed(static_cast<float>(x), static_cast<float>(y), button);
    // A restore happens inside the panel's press handling; the routing by the shown panel
    // would recompute only a part of what the file may have changed.
    if (panel.isRestorePressed()) {
        updateAll();
    } else if (panel.selectedPanel != 0) {
        updateObject();
    }
}

void testApp::mouseDragged(int x, int y, int button) {
    // The orbiting camera listens only in the middle half of the window, and never to a drag
    // that began on the panel.
    const int w = ofGetWidth();
    const int q1 = w / 4;
    const int q3 = (3 * w) / 4;
    if (x < q1 || x >= q3 || panelHit) {
        easyCam.disableMouseInput();
    } else {
        easyCam.enableMouseInput();
    }

    panel.mouseDragged(static_cast<float>(x), static_cast<float>(y), button);
    if (panel.selectedPanel != 0) {
        updateObject();
    } else {
        calcTriangle();
    }
}

void testApp::mouseReleased(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
    panel.mouseReleased();
    if (panel.selectedPanel != 0) {
        updateObject();
    } else {
        // A date set by a click (or restored) must reach the positions at once, not at the
        // next drag.
        calcTriangle();
    }
    panelHit = false;
}

void testApp::dragEvent(ofDragInfo dragInfo) { (void)dragInfo; }

void testApp::gotMessage(ofMessage msg) { (void)msg; }

void testApp::calcTriangle() {
    const int day = panel.getValueI("DATE", 0);
    const int month = panel.getValueI("MONTH", 0);
    const int year = panel.getValueI("YEAR", 0);
    planet.getCoordinates(year, month, day, 0, 0, bodyPositions);
    updateDtaFromPlanetPanel();
}

void testApp::updateDtaFromPlanetPanel() {
    const int b0 = clampBody(panel.getValueI("planet_0", 0));
    const int b1 = clampBody(panel.getValueI("planet_1", 0));
    const int b2 = clampBody(panel.getValueI("planet_2", 0));
    const int bodies[3] = {b0, b1, b2};
    assert(triangleVertexCount == 3 && "the winding rule is for three corners");

    // The ring wants the corners clockwise; a degenerate triangle takes (b0, b2, b1).
    PlanetTriangle(bodyPositions).windingOrder(bodies, triangleOrder);

    setVXY();
    ring.init(shapeMode, ringRadius, ringOffsetY, triangleX, triangleY, static_cast<float>(waveCycle),
              waveWidth);
}

void testApp::setVXY() {
    const float scale = panel.getValueF("PLANET_SCALE", 0);
    PlanetTriangle(bodyPositions).scaledCorners(triangleOrder, scale, triangleX, triangleY);
}

void testApp::updateObject() {
    setVXY();
    readRingParameters();
    ring.init(shapeMode, ringRadius, ringOffsetY, triangleX, triangleY, static_cast<float>(waveCycle),
              waveWidth);
}

void testApp::updateAll() {
    readRingParameters();
    calcTriangle();
}

void testApp::readRingParameters() {
    ringRadius = panel.getValueF("C_X", 0);
    shapeMode = panel.getValueI("shape_mode", 0);
    waveCycle = panel.getValueI("WAVE_CYCLE", 0);
    waveWidth = panel.getValueF("WAVE_WIDTH", 0);
}
