#pragma once
// The application: owns the ephemeris, the triangle, the ring, the cameras and viewports, the
// light, the gizmo and the control panel, builds them in set-up, and turns mouse and key
// events into recomputations of the positions, the triangle and the ring. The panel is the
// only store of the user's parameters; the members below keep only the copies the
// recomputation hands on, the history of the user's changes and what the window shows of
// the state (date label, title).

#include <cstdint>
#include <memory>
#include <string>

#include "app/ReadoutWorker.h"
#include "app/Singleton.h"
#include "design/RingDesign.h"
#include "design/RingPipeline.h"
#include "kit/ofMain.h"
#include "panel/UndoStack.h"
#include "panel/guiTypeLabel.h"
#include "panel/ofxControlPanel.h"
#include "ring/My3DObject.h"
#include "ring/RingReadout.h"
#include "ring/SizeSystems.h"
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

    // Opens the orbiting camera's mouse input for a pointer at x in the middle half of the
    // window, unless the gesture began on the panel; asked on every press and drag.
    void setCameraGate(int x);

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
    // The panel's values as a design: the one place the window turns its controls into one.
    RingDesign designFromPanel();
    // The design and triangle of the ring on screen: the panel's, with the members the last
    // recomputation read.
    RingDesign shownDesign();
    RingTriangle shownTriangle() const;
    // The ring as drawn, as an STL in the documents folder under a name of the date and the
    // bodies that no file has yet; says where it went, or why not, on standard output and at
    // the foot of the panel. Returns the message.
    std::string exportRing();
    // The product sheet (PDF) and the picture (PNG) of the ring an export writes, beside where
    // exports go under the same name, "ring-...-earth.pdf" and ".png" (or "-2", ...); says
    // where, or why not, at the foot of the panel and on standard output.
    std::string writeSheet();
    void tellWritten(const std::string& message);
    // My3DObject::init with the members, the readout marked stale, the size list and a notice
    // kept only while the ring is what they were for: every rebuild of the ring goes here.
    void rebuildRing();
    // The ring on screen handed to the readout's worker, which builds and judges it as --export
    // builds it (RingPipeline::buildJudged); the verdict's line says it is being measured until
    // then. update does it before a frame when a rebuild made the readout stale.
    void updateReadout();
    // The worker's build taken into labelTexts and the three labels of "triangle settings" once
    // it is of the ring on screen; until then, another frame is asked for to look again. Never
    // waits. True when the readout is of the ring on screen.
    bool takeReadout();
    // The readout's lines of readoutBuild, the judged build of the ring on screen.
    void showJudged();
    // The build of the ring on screen, waited for: what an export and the sheet write.
    const RingBuild& shownBuild();
    // The readout's labels from labelTexts, in the bitmap font's characters.
    void showReadout();
    // The letters of a build in the ring views and, on "inscription", what was cut or why not
    // (the whole reason as a notice, once per new reason); a build without a text clears both.
    void showInscription(const RingBuild& build);
    // "suggest from the date": the inscription's text becomes the design's suggestion.
    void fillSuggestion();
    // A size chosen in "ring size:" sets "radius(mm):" and rebuilds the ring, or is refused
    // with the reason on the readout's last line; a size held is fitted again after any other
    // value changed.
    void fitToChosenSize();
    // "band width:" held (not "free") sets "triangle scale:" to the scale of that band height
    // (RingPipeline::scaleForBandHeight), again after any other value changed; a width no scale
    // reaches is refused on the readout's last line. A scale set by hand sets it back to "free".
    void fitToBandWidth();
    // "ring size:" lists the sizes of the system "size system:" names, when that changed.
    void listSizes();
    // The scene of one view, between its camera's begin and end (views/testAppDraw.cpp).
    void drawScene(int view);
    // The three steps of draw, in its order: the five views, the labels and frames in window
    // pixels, the panel over everything.
    void drawViews();
    void drawOverlay();
    void drawPanel();
    // The five viewport rectangles from the window size.
    void layoutViews();
    // In the two plan views, the three chosen bodies' names beside their dots (overlay).
    void drawBodyNames();

    // The one path of a value the user changed, by mouse or key: the recomputation of the
    // shown panel (calcTriangle for "planet settings", updateObject for the others).
    void valueChangedByUser();
    // A change from `before` to the panel's values now becomes one step of the history.
    void recordChange(const PanelValues& before);
    // Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y: the step's panel is shown, its values put back and
    // recomputed as the change was; nothing when that panel is locked or there is no step.
    void undoChange();
    void redoChange();
    // Puts a step's values back with its panel shown; false (and nothing done) when that
    // panel is locked.
    bool applyStep(const UndoStack::Step& step, const PanelValues& values);
    // Escape: quits at once with nothing unsaved or when pressed again within
    // quitConfirmSeconds; otherwise asks, and S then saves and quits.
    void escapePressed();
    bool quitPending() const;
    // The date label of "planet settings" and the window title, from the date of the last
    // positions and the three chosen bodies.
    void showStateInView();
    // The window title for a date and three bodies, e.g. "trivolute — 1969-07-20 · Earth
    // Mars Venus".
    static std::string titleFor(int year, int month, int day, const std::string bodies[3]);

    static constexpr double quitConfirmSeconds = 4.0;
    // The sky's two labels of "planet settings" (the instant, or why the time and zone name
    // none; how far the model is off) and whether the plan views show the other sky, from the
    // last positions; once per frame after a recomputation, as the readout.
    void showSky();

    Singleton* singleton = nullptr;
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
    std::string labelTexts[3];         // the ring's readout, line by line
    // What a ring is made of, to tell whether a fitted size or a notice still holds.
    struct RingInputs {
        float radius = 0, x[3] = {}, y[3] = {};
        int mode = 0, cycle = 0;
        float width = 0;
        bool operator==(const RingInputs& o) const;
    };
    RingInputs currentRingInputs() const;
    RingReadout readout;
    ReadoutWorker readoutWorker;
    std::shared_ptr<const RingBuild> readoutBuild;  // the build the readout shows
    guiTypeButton* suggestionButton = nullptr;
    guiTypeLabel* inscriptionLabel = nullptr;
    std::string shownInscriptionProblem;
    static constexpr double inscriptionNoticeSeconds = 8.0;
    static constexpr float inscriptionLabelWidth = 260.0f;  // pixels, within the panel's box
    bool readoutStale = true;
    bool readoutPending = false;  // handed to the worker, not yet shown
    RingDesign submittedDesign;   // what was last handed to the worker
    std::uint64_t measuredShown = 0;  // the worker's number of the design whose sizes are shown
    bool stateInViewStale = true;  // the date label and title wait for the next frame too
    guiTypeLabel* readoutLabels[3] = {nullptr, nullptr, nullptr};
    guiTypeTextDropDown* ringSizeList = nullptr;  // not stored: the radius it sets is
    int ringSizeChoice = 0;                       // the item the ring was fitted to, 0 "free"
    RingInputs fittedInputs;
    std::string readoutNotice;  // a refused size, shown while the ring stays as it was
    RingInputs noticeInputs;
    SizeSystems::System listedSystem = SizeSystems::System::iso;
    std::vector<SizeSystems::Size> listedSizes;  // "ring size:"'s items after "free"
    // The band width and scale of the last recomputation, the width last held, and the design
    // (its scale 0) the scale was fitted for.
    float heldBandWidth = 0, heldScale = 0, lastHeldBandWidth = 0;
    RingDesign bandFittedFor;
    std::string bandRefusal;  // why the band width just chosen or held was not kept
    bool panelHit = false;
    ofxControlPanel panel;
    int* triangleOrder = nullptr;  // BodyIndex values, winding order

    UndoStack undoStack;
    PanelValues gestureStart;                // the panel's values when the mouse button went down
    int computedDate[3] = {2000, 1, 1};      // year, month, day of the positions
    std::vector<std::string> bodyItemNames;  // the body lists' items, by BodyIndex
    guiTypeLabel* dateLabel = nullptr;       // the empty label of "planet settings"
    guiTypeLabel* skyLabels[2] = {nullptr, nullptr};
    SkyMoment sky;  // the instant and the other sky of the last positions
    bool skyStale = true;
    bool otherSkyShown = false;  // "other sky:" asks for hollow marks in the plan views
    std::string shownSkyProblem;  // the reason last shown as a notice
    static constexpr double skyNoticeSeconds = 8.0;
    std::string shownTitle;
    // The panel's messages as the last frame's update saw them; a message that runs out within
    // this margin of an update makes that frame whole, as it may be gone when the panel is drawn.
    std::string drawnStatus, drawnNotice;
    static constexpr double messageMarginSeconds = 0.25;
    double quitAskedAt = -1.0;  // elapsed seconds of the Escape that asked, or negative
};
