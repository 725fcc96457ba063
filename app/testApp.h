#pragma once
// The application: owns the ephemeris, the triangle, the ring, the cameras and viewports, the
// light, the gizmo and the control panel, builds them in set-up, and turns mouse events into
// recomputations of the positions, the triangle and the ring. The panel is the only store of
// the user's parameters; the members below keep only the copies the recomputation hands on.

#include <string>

#include "app/Singleton.h"
#include "ephemeris/Planet.h"
#include "kit/ofMain.h"
#include "panel/ofxControlPanel.h"
#include "ring/My3DObject.h"
#include "views/OrthoCamera.h"
#include "views/ofXYZ.h"

class testApp : public ofBaseApp {
public:
    testApp();
    ~testApp() override;

    void setup() override;
    void update() override;
    void draw() override;
    void exit() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;
    void mouseReleased(int x, int y, int button) override;
    void dragEvent(ofDragInfo dragInfo) override;
    void gotMessage(ofMessage msg) override;

    // Positions for the panel's date, then everything updateDtaFromPlanetPanel does.
    void calcTriangle();
    // The three chosen bodies, their winding, the scaled triangle and the ring.
    void updateDtaFromPlanetPanel();
    // The triangle scaled into ring units, in the current winding.
    void setVXY();
    // The triangle rescaled, the ring parameters re-read, the ring rebuilt.
    void updateObject();
    // The ring parameters re-read, then everything calcTriangle does: what a "restore" needs,
    // since the file may change any value, whatever panel is shown.
    void updateAll();
    // "C_X", "shape_mode", "WAVE_CYCLE" and "WAVE_WIDTH" from the panel into their members.
    void readRingParameters();
    // The scene of one view, between its camera's begin and end (views/testAppDraw.cpp).
    void drawScene(int view);
    // The five viewport rectangles from the window size.
    void layoutViews();

    Singleton* singleton = nullptr;
    Planet planet;
    ofLight light;
    ofXYZ axes;
    My3DObject ring;
    int mainView = 0;
    ofCamera* cameras[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    ofEasyCam easyCam;
    OrthoCamera orthoCameras[4];
    ofRectangle perspectiveRect;
    ofRectangle viewRects[5];  // indexed by view index; entries 1 to 4 are used
    float triangleVertexCount = 0;
    float ringRadius = 0;        // millimetres
    float ringOffsetY = 0;       // millimetres
    float* triangleX = nullptr;  // ring units (millimetres), winding order
    float* triangleY = nullptr;
    int shapeMode = 0;
    int waveCycle = 0;
    float waveWidth = 0;
    double bodyPositions[10][3] = {};  // astronomical units, heliocentric ecliptic
    std::string labelTexts[3];
    bool panelHit = false;
    ofxControlPanel panel;
    int* triangleOrder = nullptr;  // BodyIndex values, winding order
};
