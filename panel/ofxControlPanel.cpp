#include "panel/ofxControlPanel.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "kit/ofColor.h"
#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "kit/ofLog.h"

namespace {

constexpr float minTopBarHeight = 20.0f;
constexpr float buttonTop = 4.0f;       // buttons sit this far below the box's top edge
constexpr float nameInset = 10.0f;      // the name starts this far from the box's left edge
constexpr float saveAfterName = 20.0f;  // save button x: box x + name width + this
constexpr float restoreAfterSave = 15.0f;
constexpr float minimizeFromRight = 24.0f;
constexpr float minimizeWidth = 20.0f;
constexpr float minimizeHeight = 10.0f;
// Room below the panels: one text line more and this spacing.
constexpr float boxBottomSpacing = 5.0f;
constexpr float defaultColumnWidth = 30.0f;
constexpr const char* defaultSettingsFile = "controlPanelSettings.xml";

std::string valuePath(const std::string& key, int index) { return key + ":val_" + std::to_string(index); }

}  // namespace

ofxControlPanel::ofxControlPanel() { layoutTopBar(); }

ofxControlPanel::~ofxControlPanel() = default;

void ofxControlPanel::setup(std::string panelName, float x, float y, float width, float height,
                            bool showSaveRestore) {
    name = std::move(panelName);
    boundingBox.set(x, y, width, height);
    hitArea = boundingBox;
    requestedHeight = height;
    saveRestoreShown = showSaveRestore;
    copyGlobalColors();
    updateText();
    layoutTopBar();
}

void ofxControlPanel::layoutTopBar() {
    const float line = textLineHeight();
    topBar.set(boundingBox.x, boundingBox.y, boundingBox.width, std::max(minTopBarHeight, 1.2f * line));
    minimizeButton.set(boundingBox.x + boundingBox.width - minimizeFromRight, boundingBox.y + buttonTop,
                       minimizeWidth, minimizeHeight);
    const float buttonHeight = std::max(12.0f, line);
    saveButton.set(boundingBox.x + textWidth(name) + saveAfterName, boundingBox.y + buttonTop,
                   std::max(40.0f, textWidth("save") + 8.0f), buttonHeight);
    restoreButton.set(saveButton.x + saveButton.width + restoreAfterSave, saveButton.y,
                      std::max(60.0f, textWidth("restore") + 8.0f), buttonHeight);
}

ofRectangle ofxControlPanel::getTabRect(int index) const {
    return ofRectangle(boundingBox.x + borderWidth + static_cast<float>(index) * tabWidth,
                       boundingBox.y + topSpacing + 20.0f - tabHeight, tabWidth, tabHeight);
}

guiTypePanel* ofxControlPanel::addPanel(std::string title, int columns, bool locked) {
    auto panel = std::make_unique<guiTypePanel>();
    panel->setup(title, borderWidth, topSpacing, boundingBox.width - 2.0f * borderWidth,
                 requestedHeight - 3.0f * topSpacing);
    panel->addColumn(defaultColumnWidth);
    for (int c = 1; c < columns; c++) panel->addColumn(defaultColumnWidth);
    panel->setLocked(locked);
    guiTypePanel* p = panel.get();
    owned.push_back(std::move(panel));
    panels.push_back(p);
    return p;
}

void ofxControlPanel::setWhichPanel(int index) {
    guiTypePanel* p = panelAt(index);
    if (p == nullptr) return;
    currentPanel = index;
    p->selectColumn(0);
}

void ofxControlPanel::setWhichColumn(int index) {
    if (guiTypePanel* p = targetPanel()) p->selectColumn(index);
}

guiTypePanel* ofxControlPanel::panelAt(int index) const {
    if (index < 0 || index >= static_cast<int>(panels.size())) return nullptr;
    return panels[static_cast<std::size_t>(index)];
}

guiTypePanel* ofxControlPanel::targetPanel() const { return panelAt(currentPanel); }

guiTypePanel* ofxControlPanel::shownPanel() const { return panelAt(selectedPanel); }

void ofxControlPanel::adopt(guiBaseObject* object, bool keyed) {
    targetPanel()->addElement(object);
    if (!keyed) return;
    const std::string& key = object->getXmlName();
    for (const xmlAssociation& a : xmlObjects) {
        if (a.xmlName == key) {
            ofLog(OF_LOG_ERROR, "ofxControlPanel::add*: duplicate xmlName '%s', not adding\n", key.c_str());
            return;
        }
    }
    xmlObjects.emplace_back(object, key, object->getNumValues());
}

template <typename Control, typename... SetupArgs>
Control* ofxControlPanel::addControl(bool keyed, SetupArgs&&... args) {
    if (targetPanel() == nullptr) return nullptr;
    auto control = std::make_unique<Control>();
    control->setup(std::forward<SetupArgs>(args)...);
    Control* c = control.get();
    owned.push_back(std::move(control));
    adopt(c, keyed);
    return c;
}

guiTypeSlider* ofxControlPanel::addSlider(std::string label, std::string key, float v, float lo, float hi,
                                          bool isInt) {
    return addControl<guiTypeSlider>(true, label, key, v, lo, hi, isInt);
}

guiTypeTextDropDown* ofxControlPanel::addTextDropDown(std::string label, std::string key, int defaultIndex,
                                                      std::vector<std::string> items) {
    return addControl<guiTypeTextDropDown>(true, label, key, defaultIndex, items);
}

guiTypeLabel* ofxControlPanel::addLabel(std::string text) { return addControl<guiTypeLabel>(false, text); }

// ---- values by key

const xmlAssociation* ofxControlPanel::findAssociation(const std::string& key, int index) const {
    if (index < 0) return nullptr;
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj != nullptr && a.xmlName == key && a.numValues > index) return &a;
    }
    return nullptr;
}

void ofxControlPanel::warnMissing(const std::string& key) const {
    ofLog(OF_LOG_WARNING, "ofxControlPanel - parameter requested %s doesn't exist - returning 0",
          key.c_str());
}

int ofxControlPanel::getValueI(std::string key, int index) {
    const xmlAssociation* a = findAssociation(key, index);
    if (a == nullptr) {
        warnMissing(key);
        return 0;
    }
    return static_cast<int>(a->guiObj->getValueI(index));
}

float ofxControlPanel::getValueF(std::string key, int index) {
    const xmlAssociation* a = findAssociation(key, index);
    if (a == nullptr) {
        warnMissing(key);
        return 0.0f;
    }
    return a->guiObj->getValueF(index);
}

// ---- settings file

void ofxControlPanel::loadSettings(std::string fileName) {
    settingsFilename = std::move(fileName);
    // The directory part, up to and including the last "/"; a lone leading "/" is no
    // directory of its own.
    const std::size_t slash = settingsFilename.find_last_of('/');
    settingsDirectory =
        (slash == std::string::npos || slash == 0) ? std::string() : settingsFilename.substr(0, slash + 1);
    // A missing or malformed file is not an error at start: whatever could be read applies
    // and the rest keeps its defaults.
    settings.loadFile(settingsFilename);
    applySettings();
}

void ofxControlPanel::applySettings() {
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr) continue;
        for (int j = 0; j < a.numValues; j++) {
            const double current = a.guiObj->getValueF(j);
            const double stored = settings.getValue(valuePath(a.xmlName, j), current, 0);
            a.guiObj->setValue(static_cast<float>(stored), j);
        }
    }
}

bool ofxControlPanel::saveSettings() {
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr) continue;
        for (int j = 0; j < a.numValues; j++) {
            settings.setValue(valuePath(a.xmlName, j), static_cast<double>(a.guiObj->getValueF(j)), 0);
        }
    }
    if (settingsFilename.empty()) settingsFilename = defaultSettingsFile;
    return settings.saveFile(settingsFilename);
}

void ofxControlPanel::reloadSettings() {
    if (settingsFilename.empty()) return;
    // A fresh document, so that a file that fails to load leaves the one in memory intact.
    ofxXmlSettings fresh;
    if (!fresh.loadFile(settingsFilename)) {
        ofLog(OF_LOG_ERROR, "Could not load %s.", settingsFilename.c_str());
        return;
    }
    settings = std::move(fresh);
    applySettings();
}

// ---- per frame

void ofxControlPanel::update() {
    boundingBox.height = requestedHeight + textLineHeight() + boxBottomSpacing;
    hitArea = boundingBox;
    updateText();
    layoutTopBar();
    topSpacing = std::max(minTopBarHeight, topBar.height);
    for (guiTypePanel* p : panels) {
        p->setPosition(borderWidth, topSpacing);
        p->update();
    }
}

// ---- input

bool ofxControlPanel::keyPressed(int key) {
    if (minimized) return false;
    for (guiTypePanel* p : panels) {
        if (p->keyPressed(key)) return true;
    }
    return false;
}

bool ofxControlPanel::mousePressed(float x, float y, int button) {
    ofRectangle hitBox = boundingBox;
    if (minimized) hitBox.height = topBar.height;
    const bool result = isInsideRect(x, y, hitBox);

    bool onTab = false;
    if (isInsideRect(x, y, minimizeButton)) {
        minimized = !minimized;
    } else if (saveRestoreShown && isInsideRect(x, y, saveButton)) {
        const bool saved = saveSettings();
        savePressed = true;
        std::printf("saving settings!\n");
        std::fflush(stdout);
        if (!saved) ofLog(OF_LOG_ERROR, "Could not save %s.", settingsFilename.c_str());
    } else if (saveRestoreShown && isInsideRect(x, y, restoreButton)) {
        std::printf("restoring settings!\n");
        std::fflush(stdout);
        reloadSettings();
        restorePressed = true;
    } else if (isInsideRect(x, y, topBar)) {
        movingBox = true;
        pressOffsetX = x - boundingBox.x;
        pressOffsetY = y - boundingBox.y;
    } else if (!minimized) {
        for (int i = 0; i < static_cast<int>(panels.size()); i++) {
            if (isInsideRect(x, y, getTabRect(i))) {
                selectedPanel = i;
                onTab = true;
                break;
            }
        }
    }

    guiTypePanel* shown = shownPanel();
    if (!onTab && !minimized && isInsideRect(x, y, boundingBox) && shown != nullptr) {
        shown->checkHit(x - getAreaX(), y - getAreaY(), button != 0);
    }

    prevX = x;
    prevY = y;
    return result;
}

bool ofxControlPanel::mouseDragged(float x, float y, int button) {
    bool used = false;
    if (movingBox) {
        boundingBox.x = std::max(0.0f, x - pressOffsetX);
        boundingBox.y = std::max(0.0f, y - pressOffsetY);
        hitArea = boundingBox;
        layoutTopBar();
        used = true;
    } else if (guiTypePanel* p = minimized ? nullptr : shownPanel()) {
        if (p->getSelectedElement() != nullptr && !p->isLocked()) {
            if (button == 0) {
                p->drag(x - getAreaX(), y - getAreaY(), false);
            } else {
                p->drag(x - prevX, y - prevY, true);
            }
            used = true;
        }
    }
    prevX = x;
    prevY = y;
    return used;
}

void ofxControlPanel::mouseReleased() {
    for (guiTypePanel* p : panels) p->release();
    movingBox = false;
    savePressed = false;
    restorePressed = false;
}

// ---- drawing

void ofxControlPanel::draw() {
    ofPushStyle();
    ofEnableAlphaBlending();
    drawTopBar();
    if (!minimized) drawTabsAndPanel();
    ofPopStyle();
}

void ofxControlPanel::drawTopBar() const {
    const ofRectangle& b = boundingBox;
    const float shownHeight = minimized ? topBar.height : b.height;

    ofFill();
    guiSetColor(bgColor.getColor());
    ofRect(b.x, b.y, b.width, shownHeight);
    // A faint band of the foreground colour marks the bar that moves the box.
    simpleColor band = fgColor.getColor();
    band.a = 0.22f;
    guiSetColor(band);
    ofRect(topBar.x, topBar.y, topBar.width, topBar.height);

    ofNoFill();
    guiSetColor(outlineColor.getColor());
    ofRect(b.x, b.y, b.width, shownHeight);
    ofLine(b.x, b.y + topBar.height, b.x + b.width, b.y + topBar.height);

    guiSetColor(textColor.getColor());
    guiDrawText(name, b.x + nameInset, b.y + buttonTop);

    // Minimize: a dash, and a plus while minimized, to say what a press will do.
    const ofRectangle& m = minimizeButton;
    guiSetColor(outlineColor.getSelectedColor());
    ofRect(m.x, m.y, m.width, m.height);
    const float cx = m.x + m.width * 0.5f, cy = m.y + m.height * 0.5f;
    ofLine(cx - 5.0f, cy, cx + 5.0f, cy);
    if (minimized) ofLine(cx, cy - 3.0f, cx, cy + 3.0f);

    if (saveRestoreShown) {
        const struct {
            const ofRectangle& r;
            const char* text;
            bool pressed;
        } buttons[] = {{saveButton, "save", savePressed}, {restoreButton, "restore", restorePressed}};
        for (const auto& btn : buttons) {
            ofFill();
            guiSetColor(fgColor.get(btn.pressed));
            ofRect(btn.r.x, btn.r.y, btn.r.width, btn.r.height);
            // White on the light fill needs a dark shadow to stay legible.
            const float textX = btn.r.x + (btn.r.width - textWidth(btn.text)) * 0.5f;
            const float textTop = btn.r.y + (btn.r.height - textLineHeight()) * 0.5f;
            guiSetColor(simpleColor(40, 40, 40, 255));
            guiDrawText(btn.text, textX + 1.0f, textTop + 1.0f);
            guiSetColor(simpleColor(255, 255, 255, 255));
            guiDrawText(btn.text, textX, textTop);
        }
    }
}

void ofxControlPanel::drawTabsAndPanel() const {
    const ofRectangle& b = boundingBox;

    // Clip to the box. Scissor boxes are in window pixels from the bottom-left corner of the
    // viewport, which the kit's screen projection maps onto the window.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint oldScissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, oldScissor);
    const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0] + static_cast<GLint>(b.x),
              viewport[1] + viewport[3] - static_cast<GLint>(b.y + b.height) - 1,
              static_cast<GLsizei>(b.width) + 1, static_cast<GLsizei>(b.height) + 1);

    for (int i = 0; i < static_cast<int>(panels.size()); i++) {
        const ofRectangle t = getTabRect(i);
        ofFill();
        if (i == selectedPanel) {
            guiSetColor(fgColor.getSelectedColor());
        } else {
            simpleColor dim = fgColor.getColor();
            dim.a = 0.35f;
            guiSetColor(dim);
        }
        ofRect(t.x, t.y, t.width, t.height);
        ofNoFill();
        guiSetColor(outlineColor.getColor());
        ofRect(t.x, t.y, t.width, t.height);
    }

    if (const guiTypePanel* shown = shownPanel()) {
        ofPushMatrix();
        ofTranslate(getAreaX(), getAreaY());
        shown->render();
        ofPopMatrix();
    }

    glScissor(oldScissor[0], oldScissor[1], oldScissor[2], oldScissor[3]);
    if (!scissorWasOn) glDisable(GL_SCISSOR_TEST);
}
