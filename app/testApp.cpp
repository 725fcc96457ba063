#include "app/testApp.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExportLocation.h"
#include "app/RingShowing.h"
#include "design/ParameterTable.h"
#include "design/PlanetTriangle.h"
#include "app/RingExporter.h"
#include "ephemeris/CalendarDate.h"
#include "ephemeris/TimeOfDay.h"
#include "ephemeris/TimeZone.h"
#include "panel/ParameterTable.h"
#include "panel/guiTypeLabel.h"
#include "panel/guiTypeTextDropDown.h"
#include "panel/settings/Utf8Text.h"
#include "ring/InscriptionText.h"
#include "ring/RingSize.h"
#include "ring/SizeSystems.h"

namespace {

// Long enough to read a path.
constexpr double exportNoticeSeconds = 6.0;

const char* const quitQuestion = "unsaved changes: Escape again quits, S saves";

// The text of a body list's chosen item, as the list shows it.
std::string bodyName(ofxControlPanel& panel, const char* key) {
    auto* list = dynamic_cast<const guiTypeTextDropDown*>(panel.getControl(key));
    return list != nullptr ? list->getSelectedText() : std::string();
}

}  // namespace

testApp::testApp() : readoutWorker(ofRequestRedrawFromAnyThread) {}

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
    // Nothing moves by itself: a frame is drawn when input, a resize or a timed message asks.
    ofSetRedrawOnDemand(true);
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

    std::vector<ChoiceItem> systems;
    for (int k = 0; k < SizeSystems::systemCount; ++k) {
        const auto system = static_cast<SizeSystems::System>(k);
        systems.push_back({SizeSystems::option(system), SizeSystems::name(system)});
    }
    const ParameterTableControls controls = buildParameterTable(panel, labelTexts, {}, systems);
    for (int k = 0; k < 3; ++k) readoutLabels[k] = controls.readoutLabels[k];
    for (int k = 0; k < 2; ++k) skyLabels[k] = controls.skyLabels[k];
    ringSizeList = controls.ringSizeList;
    suggestionButton = controls.suggestionButton;
    inscriptionLabel = controls.inscriptionLabel;
    panel.showExportButton(true);
    panel.loadSettings("controlPanelxml");
    listSizes();
    if (auto* list = dynamic_cast<const guiTypeTextDropDown*>(panel.getControl("planet_0")))
        bodyItemNames = list->getItems();
    // The first label of "planet settings" spaces the date from the bodies; it shows the date.
    for (guiBaseObject* e : panel.getPanels()[0]->getElements()) {
        if ((dateLabel = dynamic_cast<guiTypeLabel*>(e)) != nullptr) break;
    }
    // A window smaller than the panel's place (a small screen) must still show its top bar.
    panel.update();
    panel.keepInside(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
    // Escape is the program's own: with unsaved changes it asks first.
    ofSetEscapeQuitsApp(false);

    // The first ring follows the stored shape, so that after a restart it agrees with the panel.
    readRingParameters();

    for (auto& row : bodyPositions) row[0] = row[1] = row[2] = 0;

    triangleOrder = new int[3];
    RingPipeline::bodiesOf(designFromPanel(), triangleOrder);
    ringOffsetY = 0;

    calcTriangle();
}

void testApp::update() {
    // What follows may change the panel, the letters in the ring views or the plan views' marks,
    // anywhere in the window: then the whole window is drawn. So is it when the panel's messages
    // are not the ones the last frame showed, or one runs out before this frame is drawn. A
    // readout still on its way changes nothing until the worker has more of it.
    const double now = ofGetElapsedTimef();
    const double messageEnd = panel.nextMessageEnd();
    const std::string status = panel.getStatusText(), notice = panel.getNoticeText();
    bool changes = readoutStale || stateInViewStale || skyStale || status != drawnStatus || notice != drawnNotice ||
                   (messageEnd >= 0 && messageEnd - now < messageMarginSeconds);
    drawnStatus = status;
    drawnNotice = notice;
    // The readout, the date label and the title are worked out once per frame that follows a
    // recomputation, not once per event: drags come faster than frames, and only a drawn frame
    // shows them.
    if (readoutStale) updateReadout();
    if (readoutPending) {
        const std::uint64_t shownBefore = measuredShown;
        takeReadout();
        if (!readoutPending || measuredShown != shownBefore) changes = true;
    }
    if (stateInViewStale) showStateInView();
    if (skyStale) showSky();
    panel.update();
    if (changes) ofRequestRedraw();
}

void testApp::showSky() {
    const RingDesign design = designFromPanel();
    BodyPositions shown;
    std::copy(&bodyPositions[0][0], &bodyPositions[0][0] + 3 * PlanetTriangle::bodyRowCount, &shown.rows[0][0]);
    sky = RingPipeline::moment(design, shown);
    // A label holds one short line: the instant, or what is wrong in a few words (the whole
    // reason comes as a notice, once per new reason).
    std::string lines[2] = {"at " + sky.instant.text(), sky.offset.text()};
    if (!sky.problem.empty()) {
        TimeOfDay time;
        TimeZone zone;
        std::string ignored;
        if (!TimeOfDay::parse(design.time, time, ignored)) {
            lines[0] = "time: HH:MM, 00:00 to 23:59";
        } else if (!TimeZone::parse(design.zone, zone, ignored)) {
            lines[0] = "zone: a tz name or +HH:MM";
        } else {
            lines[0] = "no such time in that zone";
        }
        lines[1] = "shown for 00:00 UTC";
        if (sky.problem != shownSkyProblem) panel.showNotice(sky.problem, skyNoticeSeconds);
    }
    shownSkyProblem = sky.problem;
    for (int k = 0; k < 2; ++k)
        if (skyLabels[k] != nullptr) skyLabels[k]->setText(lines[k]);
    otherSkyShown = panel.getText(ParameterTableControls::otherSkyKey) == ParameterTableControls::otherSkyMarks;
    skyStale = false;
}

void testApp::exit() {}

void testApp::windowResized(int w, int h) {
    (void)w;
    (void)h;
    layoutViews();
    panel.keepInside(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
}

void testApp::keyPressed(int key) {
    const int modifiers = ofGetKeyModifiers();
    if (modifiers & OF_KEY_MOD_CTRL) {
        // With Ctrl a letter arrives as its control character.
        const int letter =
            key >= 1 && key <= 26 ? key - 1 + 'a' : (key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
        if (letter == 'z') {
            if (modifiers & OF_KEY_MOD_SHIFT) {
                redoChange();
            } else {
                undoChange();
            }
        } else if (letter == 'y') {
            redoChange();
        }
        return;
    }
    if (key == OF_KEY_ESC && !panel.isEditing()) {
        escapePressed();
        return;
    }
    // A key that writes a file acts once per press, not again for each repeat of a held key.
    const bool repeat = ofGetKeyRepeat();
    if (quitPending() && !panel.isEditing() && (key == 's' || key == 'S')) {
        if (repeat) return;
        if (panel.saveAndReport()) ofExit(0);
        quitAskedAt = -1.0;
        panel.showNotice("", 0);
        return;
    }
    const PanelValues before = panel.getValues();
    // "ring size:" is not among the stored values, but a choice by key must fit the radius at
    // once, as a click on its item does.
    const float sizeBefore = ringSizeList != nullptr ? ringSizeList->getValueF(0) : 0;
    const bool taken = panel.keyPressed(key, modifiers);
    const bool sizeChosen = ringSizeList != nullptr && ringSizeList->getValueF(0) != sizeBefore;
    if (panel.getValues() != before || sizeChosen) {
        valueChangedByUser();
        recordChange(before);
    }
    // E exports and P writes the sheet, unless the panel took the key (a text field is open).
    if (!taken && !repeat && (key == 'e' || key == 'E')) exportRing();
    if (!taken && !repeat && (key == 'p' || key == 'P')) writeSheet();
}

void testApp::keyReleased(int key) { (void)key; }

void testApp::mouseMoved(int x, int y) {
    (void)x;
    (void)y;
}

void testApp::mousePressed(int x, int y, int button) {
    gestureStart = panel.getValues();
    panelHit = panel.mousePressed(static_cast<float>(x), static_cast<float>(y), button);
    // The camera sees the press after this handler: a double click on the panel, even over the
    // centre view, is the panel's and must not bring back the first view.
    setCameraGate(x);
    // A restore happens inside the panel's press handling; the routing by the shown panel
    // would recompute only a part of what the file may have changed.
    if (panel.isRestorePressed()) {
        updateAll();
    } else if (panel.isExportPressed()) {
        exportRing();
    } else if (panel.isSheetPressed()) {
        writeSheet();
    } else if (panel.selectedPanel != 0) {
        if (suggestionButton != nullptr && suggestionButton->isPressed()) fillSuggestion();
        updateObject();
    }
}

void testApp::fillSuggestion() {
    const RingDesign design = designFromPanel();
    int bodies[3];
    RingPipeline::bodiesOf(design, bodies);
    // A change like a typed text: the release makes it one step of the history.
    panel.setParameterValue(ParameterTable::inscriptionText().key,
                            ParameterValue::text(InscriptionText::suggestion(design.year, design.month, design.day, bodies)));
}

void testApp::setCameraGate(int x) {
    // The orbiting camera listens only in the middle half of the window, and never to a gesture
    // that began on the panel.
    const int w = ofGetWidth();
    const int q1 = w / 4;
    const int q3 = (3 * w) / 4;
    if (x < q1 || x >= q3 || panelHit) {
        easyCam.disableMouseInput();
    } else {
        easyCam.enableMouseInput();
    }
}

void testApp::mouseDragged(int x, int y, int button) {
    setCameraGate(x);
    const bool panelUsed = panel.mouseDragged(static_cast<float>(x), static_cast<float>(y), button);
    if (panel.isMovingBox())
        panel.keepInside(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
    // A drag the orbiting camera takes, and the panel does not, changes no value: it moves the
    // centre view and nothing else, so nothing is recomputed and only that view is redrawn.
    if (!panelUsed && easyCam.getMouseInputEnabled()) {
        ofLimitDragRedrawTo(perspectiveRect);
        return;
    }
    valueChangedByUser();
}

void testApp::mouseReleased(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
    panel.mouseReleased();
    // A date set by a click must reach the positions at once, not at the next drag, so a
    // release takes the same path as a drag.
    valueChangedByUser();
    // Every press opens a gesture; a release without one (none in the program) records nothing.
    if (!gestureStart.empty()) recordChange(gestureStart);
    gestureStart.clear();
    panelHit = false;
}

void testApp::valueChangedByUser() {
    if (panel.selectedPanel != 0) {
        updateObject();
    } else {
        calcTriangle();
    }
}

void testApp::recordChange(const PanelValues& before) {
    UndoStack::Step step;
    step.panel = panel.selectedPanel;
    step.before = before;
    step.after = panel.getValues();
    undoStack.push(std::move(step));
}

void testApp::undoChange() {
    const UndoStack::Step* step = undoStack.undo();
    if (step != nullptr && !applyStep(*step, step->before)) undoStack.cancelLast();
}

void testApp::redoChange() {
    const UndoStack::Step* step = undoStack.redo();
    if (step != nullptr && !applyStep(*step, step->after)) undoStack.cancelLast();
}

bool testApp::applyStep(const UndoStack::Step& step, const PanelValues& values) {
    if (panel.getPanels()[static_cast<std::size_t>(step.panel)]->isLocked()) return false;
    panel.closeTextField();
    // The change's own panel is shown, so that the user sees what went back and the
    // recomputation is the one the change had.
    panel.selectedPanel = step.panel;
    panel.setValues(values);
    valueChangedByUser();
    return true;
}

bool testApp::quitPending() const {
    return quitAskedAt >= 0.0 && ofGetElapsedTimef() - quitAskedAt < quitConfirmSeconds;
}

void testApp::escapePressed() {
    if (!panel.hasUnsavedChanges() || quitPending()) ofExit(0);
    quitAskedAt = ofGetElapsedTimef();
    panel.showNotice(quitQuestion, quitConfirmSeconds);
}

std::string testApp::titleFor(int year, int month, int day, const std::string bodies[3]) {
    // The real day the positions are for, so that a rolled-over date reads as a date.
    std::string title =
        "trivolute \u2014 " + CalendarDate(year, month, day).rolledOver().isoText() + " \u00b7";
    for (int k = 0; k < 3; k++) title += " " + bodies[k];
    return title;
}

void testApp::showStateInView() {
    const CalendarDate date(computedDate[0], computedDate[1], computedDate[2]);
    if (dateLabel != nullptr) dateLabel->setText(date.labelText());
    const std::string bodies[3] = {bodyName(panel, "planet_0"), bodyName(panel, "planet_1"),
                                   bodyName(panel, "planet_2")};
    const std::string title = titleFor(date.year, date.month, date.day, bodies);
    if (title != shownTitle) {
        shownTitle = title;
        ofSetWindowTitle(title);
    }
    stateInViewStale = false;
}

void testApp::dragEvent(ofDragInfo dragInfo) { (void)dragInfo; }

void testApp::gotMessage(ofMessage msg) { (void)msg; }

RingDesign testApp::designFromPanel() {
    RingDesign design = RingDesign::defaults();
    for (const ParameterTable::Parameter* row : ParameterTable::storedRows()) {
        const ParameterTable::Parameter& p = *row;
        if (p.kind == ParameterTable::Kind::Text) {
            p.setText(design, panel.getText(p.key));
        } else if (p.listStep > 0) {
            const double value = ParameterTable::listValue(p, panel.getText(p.key));
            if (value >= 0) p.set(design, value);
        } else if (p.kind == ParameterTable::Kind::Choice && p.designDocument) {
            const int index = ParameterTable::choiceIndex(p, panel.getText(p.key));
            if (index >= 0) p.set(design, index);
        } else {
            p.set(design, panel.getValueF(p.key, 0));
        }
    }
    return design;
}

RingDesign testApp::shownDesign() {
    RingDesign design = designFromPanel();
    design.radius = ringRadius;
    design.shapeMode = shapeMode;
    design.cycle = waveCycle;
    design.parameter = waveWidth;
    return design;
}

RingTriangle testApp::shownTriangle() const {
    RingTriangle triangle;
    for (int k = 0; k < 3; ++k) {
        triangle.order[k] = triangleOrder[k];
        triangle.x[k] = triangleX[k];
        triangle.y[k] = triangleY[k];
    }
    return triangle;
}

void testApp::calcTriangle() {
    const RingDesign design = designFromPanel();
    const BodyPositions positions = RingPipeline::positions(design);
    std::copy(&positions.rows[0][0], &positions.rows[0][0] + 3 * PlanetTriangle::bodyRowCount, &bodyPositions[0][0]);
    computedDate[0] = design.year;
    computedDate[1] = design.month;
    computedDate[2] = design.day;
    updateDtaFromPlanetPanel();
}

void testApp::updateDtaFromPlanetPanel() {
    int bodies[3];
    RingPipeline::bodiesOf(designFromPanel(), bodies);
    assert(triangleVertexCount == 3 && "the winding rule is for three corners");

    // The ring wants the corners clockwise; a degenerate triangle takes (b0, b2, b1).
    PlanetTriangle(bodyPositions).windingOrder(bodies, triangleOrder);

    fitToBandWidth();
    setVXY();
    rebuildRing();
    fitToChosenSize();
    stateInViewStale = true;
}

void testApp::setVXY() {
    PlanetTriangle(bodyPositions).scaledCorners(triangleOrder, designFromPanel().scale, triangleX, triangleY);
}

void testApp::updateObject() {
    fitToBandWidth();
    setVXY();
    readRingParameters();
    rebuildRing();
    fitToChosenSize();
}

void testApp::updateAll() {
    listSizes();
    // The file's band width is fitted as if chosen; one no scale reaches goes to "free".
    heldBandWidth = -1;
    lastHeldBandWidth = 0;
    readRingParameters();
    calcTriangle();
}

void testApp::readRingParameters() {
    const RingDesign design = designFromPanel();
    ringRadius = design.radius;
    shapeMode = design.shapeMode;
    waveCycle = design.cycle;
    waveWidth = design.parameter;
}

std::string testApp::exportRing() {
    const std::string folder = ExportLocation::documentsFolder();
    std::string message;
    UtcInstant instant;
    std::string momentProblem;
    if (!RingPipeline::instant(designFromPanel(), instant, momentProblem)) {
        // The ring shown is of the date at 00:00 UTC, not of the moment the panel names.
        message = "not exported: " + momentProblem;
    } else if (folder.empty()) {
        message = "not exported: no documents or home folder";
    } else {
        const std::string bodies[3] = {bodyName(panel, "planet_0"), bodyName(panel, "planet_1"),
                                       bodyName(panel, "planet_2")};
        const std::string base = ExportLocation::baseName(
            panel.getValueI("YEAR", 0), panel.getValueI("MONTH", 0), panel.getValueI("DATE", 0), bodies);
        RingExporter exporter;
        // The file is the readout's build: what the panel says is what the file is, and what
        // --export writes for the same design. A solid that crosses itself is refused.
        const RingBuild& build = shownBuild();
        if (!build.refusal.empty()) {
            message = "not exported: " + build.refusal;
        } else {
            // The writer never replaces: a name taken between the look and the write takes the next.
            std::string path;
            bool written = false;
            for (int attempt = 0; attempt < 100 && !written; ++attempt) {
                path = ExportLocation::freePath(folder, base, ".stl");
                written = exporter.write(build, path, false);
                if (!written && ExportLocation::freePath(folder, base, ".stl") == path) break;
            }
            message = written ? "exported " + path : "not exported: " + exporter.failure();
        }
    }
    tellWritten(message);
    return message;
}

void testApp::tellWritten(const std::string& message) {
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    // The panel is narrow: the home folder as "~".
    std::string shown = message;
    const char* home = std::getenv("HOME");
    const std::size_t at = shown.find(' ') + 1;
    if (home != nullptr && home[0] == '/' && home[1] != '\0' &&
        shown.compare(at, std::strlen(home), home) == 0 && shown[at + std::strlen(home)] == '/') {
        shown.replace(at, std::strlen(home), "~");
    }
    panel.showNotice(shown, exportNoticeSeconds);
}

std::string testApp::writeSheet() {
    const std::string folder = ExportLocation::documentsFolder();
    std::string message;
    std::string error;
    const RingShowing::Library* library = folder.empty() ? nullptr : RingShowing::library(error);
    if (folder.empty()) {
        message = "no sheet: no documents or home folder";
    } else if (library == nullptr) {
        message = "no sheet: " + error;
    } else {
        const std::string bodies[3] = {bodyName(panel, "planet_0"), bodyName(panel, "planet_1"),
                                       bodyName(panel, "planet_2")};
        const std::string base = ExportLocation::baseName(
            panel.getValueI("YEAR", 0), panel.getValueI("MONTH", 0), panel.getValueI("DATE", 0), bodies);
        // The ring an export writes: the readout's build.
        const RingBuild& build = shownBuild();
        if (!build.refusal.empty()) {
            message = "no sheet: " + build.refusal;
        } else {
            const SheetContent content = RingShowing::sheetContent(build, CommandLine::sheet(build), CommandLine::skySheet(build),
                                                                         CommandLine::version());
            // The sheet and the picture side by side under one free name, never over a file.
            std::string stem;
            bool written = false;
            for (int attempt = 0; attempt < 100 && !written; ++attempt) {
                stem = ExportLocation::freeStem(folder, base, {".pdf", ".png"});
                std::string sheetError, pictureError;
                bool sheetDone = false, pictureDone = false;
                std::thread picture([&] {
                    pictureDone = library->writePicture(content.mesh, content.metal, PictureView::threeQuarter,
                                                        PictureOptions::defaultWidth, PictureOptions::defaultHeight,
                                                        {stem + ".png", false}, pictureError);
                });
                sheetDone = library->writeSheet(content, {stem + ".pdf", false}, sheetError);
                picture.join();
                written = sheetDone && pictureDone;
                if (!written) {
                    // What one wrote before the other failed is taken back, so the pair stays whole.
                    if (sheetDone) ::unlink((stem + ".pdf").c_str());
                    if (pictureDone) ::unlink((stem + ".png").c_str());
                    error = sheetDone ? pictureError : sheetError;
                    if (ExportLocation::freeStem(folder, base, {".pdf", ".png"}) == stem) break;
                }
            }
            message = written ? "sheet " + stem + ".pdf, picture .png" : "no sheet: " + error;
        }
    }
    tellWritten(message);
    return message;
}

void testApp::rebuildRing() {
    ring.init(shapeMode, ringRadius, ringOffsetY, triangleX, triangleY, static_cast<float>(waveCycle),
              waveWidth);
    readoutStale = true;
    skyStale = true;
    // The list holds a size while the other values change (fitToChosenSize fits the radius
    // again); a radius set by hand sets it back to "free". A notice lasts as long as the ring.
    const RingInputs now = currentRingInputs();
    if (ringSizeChoice != 0 && now.radius != fittedInputs.radius) {
        ringSizeChoice = 0;
        if (ringSizeList != nullptr) ringSizeList->setValue(0, 0);
    }
    if (!readoutNotice.empty() && !(now == noticeInputs)) readoutNotice.clear();
}

bool testApp::RingInputs::operator==(const RingInputs& o) const {
    for (int k = 0; k < 3; ++k)
        if (x[k] != o.x[k] || y[k] != o.y[k]) return false;
    return radius == o.radius && mode == o.mode && cycle == o.cycle && width == o.width;
}

testApp::RingInputs testApp::currentRingInputs() const {
    RingInputs inputs;
    inputs.radius = ringRadius;
    for (int k = 0; k < 3; ++k) {
        inputs.x[k] = triangleX[k];
        inputs.y[k] = triangleY[k];
    }
    inputs.mode = shapeMode;
    inputs.cycle = waveCycle;
    inputs.width = waveWidth;
    return inputs;
}

void testApp::updateReadout() {
    readoutStale = false;
    // Every drag event recomputes the ring, an orbit's and a slider's that ends where it began
    // too: a design the readout already shows, or the worker already has, is not built and
    // judged again (a judgement started over at every frame would never end).
    const RingDesign design = shownDesign();
    if (!readoutPending && readoutBuild != nullptr && design == readoutBuild->design) {
        showJudged();
        return;
    }
    if (!readoutPending || design != submittedDesign) {
        readoutWorker.submit(design);
        submittedDesign = design;
    }
    readoutPending = true;
    // The lines above stay until the new measure comes; the verdict is never an older ring's.
    labelTexts[2] = readoutNotice.empty() ? std::string(RingReadout::measuringText) : readoutNotice;
    showReadout();
}

bool testApp::takeReadout() {
    const ReadoutWorker::Latest latest = readoutWorker.latest();
    if (!latest.judged) {
        // The sizes and band come first, while the verdict is still being measured.
        if (latest.build != nullptr && latest.number != measuredShown) {
            measuredShown = latest.number;
            readout.measured(latest.build->measure, RingPipeline::revolvesUncut(*latest.build));
            for (int k = 0; k < 2; ++k) labelTexts[k] = readout.line(k);
            showReadout();
            // The letters as cut come with the measures.
            showInscription(*latest.build);
        }
        // The worker wakes the loop when it has more (readoutWorker's ready).
        return false;
    }
    readoutBuild = latest.build;
    readoutPending = false;
    measuredShown = latest.number;
    showInscription(*readoutBuild);
    showJudged();
    return true;
}

void testApp::showJudged() {
    readout.measured(readoutBuild->measure, RingPipeline::revolvesUncut(*readoutBuild));
    if (!readoutBuild->verdict.empty()) {
        readout.judged(readoutBuild->facts);
    } else if (!readoutBuild->refusal.empty()) {
        readout.refused(readoutBuild->refusal);
    }
    for (int k = 0; k < 3; ++k) labelTexts[k] = (k == 2 && !readoutNotice.empty()) ? readoutNotice : readout.line(k);
    showReadout();
}

void testApp::showReadout() {
    for (int k = 0; k < 3; ++k)
        if (readoutLabels[k] != nullptr) readoutLabels[k]->setText(Utf8Text::bitmapForm(labelTexts[k]));
}

const RingBuild& testApp::shownBuild() {
    if (readoutStale) updateReadout();
    if (readoutPending) {
        readoutWorker.waitForLatest();
        takeReadout();
    }
    return *readoutBuild;
}

void testApp::listSizes() {
    const std::string key = panel.getText(ParameterTableControls::sizeSystemKey);
    SizeSystems::System system = SizeSystems::System::iso;
    for (int k = 0; k < SizeSystems::systemCount; ++k)
        if (key == SizeSystems::option(static_cast<SizeSystems::System>(k))) system = static_cast<SizeSystems::System>(k);
    if (ringSizeList == nullptr || (system == listedSystem && !listedSizes.empty())) return;
    listedSystem = system;
    listedSizes = SizeSystems::sizes(system);
    // The readout's size line names the size in the same system.
    readout.setSizeSystem(system);
    readoutStale = true;
    std::vector<std::string> items = {"free"};
    for (const SizeSystems::Size& size : listedSizes) items.push_back(size.name);
    // Another system's list: the radius stays, the size is "free" until one is chosen.
    ringSizeList->setItems(items);
    ringSizeList->setValue(0, 0);
    ringSizeChoice = 0;
}

void testApp::fitToBandWidth() {
    const ParameterTable::Parameter& row = ParameterTable::bandWidth();
    RingDesign design = designFromPanel();
    const float width = design.bandWidth, scale = design.scale;
    const bool widthChosen = width != heldBandWidth;
    const bool scaleSetByHand = !widthChosen && scale != heldScale;
    heldBandWidth = width;
    heldScale = scale;
    if (width <= 0) return;
    auto choose = [&](float w) {
        guiBaseObject* list = panel.getControl(row.key);
        if (list != nullptr) list->setParameterValue(ParameterValue::choice(ParameterTable::listKey(row, w)));
        heldBandWidth = w;
    };
    if (scaleSetByHand) {
        // The scale dragged or typed: the band is what that scale makes.
        choose(0);
        return;
    }
    // The same design but for the scale gives the same scale: nothing to solve.
    design.scale = 0;
    if (!widthChosen && design == bandFittedFor) return;
    const RingPipeline::BandScale fitted = RingPipeline::scaleForBandHeight(design, width);
    if (!fitted.reached) {
        // A width newly chosen goes back to the one before; a held one that the new values no
        // longer reach, to "free". The scale stays as it is.
        char text[80];
        std::snprintf(text, sizeof text, "band %g mm: %.1f to %.1f mm here", width, fitted.lowest, fitted.highest);
        bandRefusal = text;
        choose(widthChosen ? lastHeldBandWidth : 0.0f);
        lastHeldBandWidth = heldBandWidth;
        bandFittedFor = RingDesign();
        return;
    }
    panel.getControl("PLANET_SCALE")->setValue(static_cast<float>(fitted.scale), 0);
    heldScale = panel.getValueF("PLANET_SCALE", 0);
    lastHeldBandWidth = width;
    bandFittedFor = design;
}

void testApp::showInscription(const RingBuild& build) {
    ring.setLetters(build.inscription.outlines);
    std::string text, problem;
    if (build.design.inscription.empty()) {
        text = "";
    } else if (build.inscription.cut) {
        char line[96];
        std::snprintf(line, sizeof line, "cut %.2g mm high, %.2g mm deep", build.inscription.letterHeight,
                      build.inscription.depth);
        text = line;
    } else if (!build.refusal.empty()) {
        // The label is narrow: the refusal's last part, the words that say what fits or what to
        // change, up to a "; " that begins a list of what is accepted.
        const std::size_t colon = build.refusal.rfind(": ");
        std::string shortWords = build.refusal.substr(colon == std::string::npos ? 0 : colon + 2);
        shortWords = shortWords.substr(0, shortWords.find("; "));
        text = "not cut: " + shortWords;
        if (build.refusal.rfind("inscription: ", 0) == 0) problem = build.refusal;
    } else {
        text = "nothing to cut: no letters";
    }
    if (inscriptionLabel != nullptr) {
        std::string wrapped;
        // In the bitmap font's characters, as the readout's labels.
        for (const std::string& line : ofxControlPanel::wrapText(Utf8Text::bitmapForm(text), inscriptionLabelWidth))
            wrapped += (wrapped.empty() ? "" : "\n") + line;
        inscriptionLabel->setText(wrapped);
    }
    // The whole reason once, at the foot of the panel, as the sky's problems are told.
    if (!problem.empty() && problem != shownInscriptionProblem) panel.showNotice(problem, inscriptionNoticeSeconds);
    shownInscriptionProblem = problem;
}

void testApp::fitToChosenSize() {
    // The band width's refusal, after the rebuild that follows it, lasts as long as the ring.
    if (!bandRefusal.empty()) {
        readoutNotice = bandRefusal;
        noticeInputs = currentRingInputs();
        readoutStale = true;
        bandRefusal.clear();
    }
    if (ringSizeList == nullptr) return;
    listSizes();
    const int choice = static_cast<int>(ringSizeList->getValueI(0));
    if (choice == 0) {
        ringSizeChoice = 0;
        return;
    }
    // A size held while nothing else changed needs no new radius.
    if (choice == ringSizeChoice && currentRingInputs() == fittedInputs) return;
    const SizeSystems::Size& size = listedSizes[static_cast<std::size_t>(choice - 1)];
    const float radius = static_cast<float>(
        RingPipeline::radiusForInnerDiameter(shownDesign(), shownTriangle(), size.innerDiameter));
    guiBaseObject* radiusSlider = panel.getControl("C_X");
    assert(radiusSlider != nullptr && "the parameter table has a radius");
    const float lowest = radiusSlider->value.getMin(0), highest = radiusSlider->value.getMax(0);
    if (!(radius >= lowest && radius <= highest)) {
        // Refused: a size newly chosen goes back to the one before, a held one that the new
        // values cannot keep to "free", and the ring stays as it is.
        const int back = choice == ringSizeChoice ? 0 : ringSizeChoice;
        ringSizeList->setValue(static_cast<float>(back), 0);
        ringSizeChoice = back;
        char text[64];
        std::snprintf(text, sizeof text, "%s: radius %.1f mm %s %g", size.name.c_str(), radius,
                      radius < lowest ? "< min" : "> max", radius < lowest ? lowest : highest);
        readoutNotice = text;
        noticeInputs = currentRingInputs();
        readoutStale = true;
        return;
    }
    radiusSlider->setValue(radius, 0);
    ringRadius = panel.getValueF("C_X", 0);
    ringSizeChoice = 0;  // the old fit, if any, no longer holds while the ring changes
    rebuildRing();
    ringSizeChoice = choice;
    fittedInputs = currentRingInputs();
}
