/*
 * Runs a movable box of tabbed panels: it creates and owns the controls, routes mouse and keys to
 * the shown panel, and loads and saves the values. Controls with a key are listed in xmlObjects,
 * and that list drives lookup by key, both settings files and the getValues snapshots, so its
 * order matters. Controls are added to currentPanel, while input and drawing use selectedPanel.
 * Presses and drawing arrive in window coordinates and are shifted by getAreaX and getAreaY for
 * the panel. A text field laid over one control, fieldControl, takes the keys while it is open.
 */
#include "panel/ofxControlPanel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "kit/ofColor.h"
#include "kit/ofGraphics.h"
#include "kit/ofKeys.h"
#include "kit/ofLog.h"
#include "kit/ofUtils.h"
#include "panel/settings/DesignDocument.h"
#include "panel/settings/StoredNumber.h"

namespace {

constexpr float minTopBarHeight = 20.0f;
constexpr float buttonTop = 4.0f;       // buttons sit this far below the box's top edge
constexpr float nameInset = 10.0f;      // the name starts this far from the box's left edge
constexpr float saveAfterName = 20.0f;  // save button x: box x + name width + this
constexpr float restoreAfterSave = 15.0f;
constexpr float sheetBeforeLock = 8.0f;  // the gap between "sheet" and the shown panel's padlock
constexpr float exportTop = 26.0f;  // export button y: box y + this, ending above the panel's area
constexpr float minimizeFromRight = 24.0f;
constexpr float minimizeWidth = 20.0f;
constexpr float minimizeHeight = 10.0f;
// Room below the panels: one text line more and this spacing.
constexpr float boxBottomSpacing = 5.0f;
constexpr float defaultColumnWidth = 30.0f;
// Used by saveSettings when no file name has been given by then.
constexpr const char* defaultSettingsFile = "controlPanelSettings.xml";
// Two presses on the same slider this close in time and place open its text field.
constexpr unsigned long long doubleClickMillis = 400;
constexpr float doubleClickPixels = 4.0f;
constexpr float messageGap = 3.0f;  // below the top bar, above the foot of the box
const simpleColor noticeColor(255, 200, 80, 255);

}  // namespace

// Lines no wider than `width`: a text that fits is one line; one with ": " breaks after the
// colon when both halves fit; otherwise words go on a line while they fit.
std::vector<std::string> ofxControlPanel::wrapText(const std::string& text, float width) {
    // Widths are measured with the font that draws the text, so the lines found here hold when
    // drawn.
    auto fits = [&](const std::string& s) { return guiBaseObject::textWidth(s) <= width; };
    if (fits(text)) return {text};
    const std::size_t colon = text.find(": ");
    // The colon stays at the end of the first line and the space after it is dropped.
    if (colon != std::string::npos && fits(text.substr(0, colon + 1)) && fits(text.substr(colon + 2)))
        return {text.substr(0, colon + 1), text.substr(colon + 2)};
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // The last word sets end to the text's size, so start becomes one more than that and the loop
    // ends.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string joined = line.empty() ? word : line + " " + word;
        // An empty line is not pushed, so a word too wide for the box goes on a line of its own
        // and is cut below.
        if (!line.empty() && !fits(joined)) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    // A word wider than the box (a path) is cut after the last '/' or '-' that still fits, else
    // at the width.
    std::vector<std::string> cut;
    for (std::string rest : lines) {
        while (!fits(rest)) {
            // Starting at one character makes each pass take something off rest, even where a
            // single character is too wide.
            std::size_t k = 1;
            while (k < rest.size() && fits(rest.substr(0, k + 1))) ++k;
            // Looks back from the last character that fits. When 12 characters of
            // "/data/out/log.txt" fit, the mark found is at 9 and the cut leaves "/data/out/" and
            // "log.txt". A mark at 0 is passed over, since it would leave a slash alone on its
            // line.
            const std::size_t mark = rest.find_last_of("/-", k - 1);
            const std::size_t at = mark != std::string::npos && mark > 0 ? mark + 1 : k;
            cut.push_back(rest.substr(0, at));
            rest = rest.substr(at);
        }
        cut.push_back(rest);
    }
    return cut;
}

namespace {


bool fileExists(const std::string& path) {
    struct stat info;
    // True for anything that exists at the path, a directory included.
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

// Gives the buttons their rectangles even before setup, from the members' initial values.
ofxControlPanel::ofxControlPanel() { layoutTopBar(); }

ofxControlPanel::~ofxControlPanel() = default;

void ofxControlPanel::setup(std::string panelName, float x, float y, float width, float height,
                            bool showSaveRestore) {
    name = std::move(panelName);
    boundingBox.set(x, y, width, height);
    hitArea = boundingBox;
    // Kept apart from boundingBox.height, which update sets to this plus the room at the foot.
    // Adding to the box's own height would make it grow each frame.
    requestedHeight = height;
    saveRestoreShown = showSaveRestore;
    copyGlobalColors();
    updateText();
    // Needs the name set above, because the save button starts after the name's width.
    layoutTopBar();
}

void ofxControlPanel::layoutTopBar() {
    const float line = textLineHeight();
    // A line of 20 pixels makes the bar 24 high; lines up to about 16 leave it at the minimum.
    topBar.set(boundingBox.x, boundingBox.y, boundingBox.width, std::max(minTopBarHeight, 1.2f * line));
    minimizeButton.set(boundingBox.x + boundingBox.width - minimizeFromRight, boundingBox.y + buttonTop,
                       minimizeWidth, minimizeHeight);
    const float buttonHeight = std::max(12.0f, line);
    saveButton.set(boundingBox.x + textWidth(name) + saveAfterName, boundingBox.y + buttonTop,
                   std::max(40.0f, textWidth("save") + 8.0f), buttonHeight);
    // Chained to the save button, so a longer name or a larger font moves both.
    restoreButton.set(saveButton.x + saveButton.width + restoreAfterSave, saveButton.y,
                      std::max(60.0f, textWidth("restore") + 8.0f), buttonHeight);
    // The top bar has no room after "restore" at the panel's width: "export" hangs below its
    // right end, level with the tabs, over the right edge of the panel's area.
    const float exportWidth = std::max(60.0f, textWidth("export") + 8.0f);
    exportButton.set(boundingBox.x + boundingBox.width - borderWidth - exportWidth, boundingBox.y + exportTop,
                     exportWidth, buttonHeight);
}

ofRectangle ofxControlPanel::getSheetButton() const {
    // On the shown panel's title row, left of its padlock: the stretch between the longest
    // title and the padlock holds nothing else (the row of the tabs has the save message).
    const float line = textLineHeight();
    const float width = std::max(50.0f, textWidth("sheet") + 8.0f), height = std::max(12.0f, line);
    // Without a panel there is no padlock to sit beside, so the button goes left of "export".
    if (panels.empty()) return ofRectangle(exportButton.x - width, exportButton.y, width, height);
    const ofRectangle& lock = panels[static_cast<std::size_t>(std::max(0, selectedPanel))]->getLockButton();
    // The padlock's rectangle is in area coordinates and the button's in window ones, hence the
    // added area offset. The halves centre the button on the padlock's height.
    return ofRectangle(getAreaX() + lock.x - sheetBeforeLock - width, getAreaY() + lock.y + lock.height / 2 - height / 2,
                       width, height);
}

ofRectangle ofxControlPanel::getTabRect(int index) const {
    // The tab's bottom edge lies at topSpacing + 20 below the box's top whatever tabHeight is, so
    // a taller tab grows upwards. Tabs stand side by side with no gap.
    return ofRectangle(boundingBox.x + borderWidth + static_cast<float>(index) * tabWidth,
                       boundingBox.y + topSpacing + 20.0f - tabHeight, tabWidth, tabHeight);
}

// Creates a panel and returns it for use; this object keeps the ownership. The new panel does not
// become the target for controls until setWhichPanel is called with its index.
guiTypePanel* ofxControlPanel::addPanel(std::string title, int columns, bool locked) {
    auto panel = std::make_unique<guiTypePanel>();
    panel->setup(title, borderWidth, topSpacing, boundingBox.width - 2.0f * borderWidth,
                 requestedHeight - 3.0f * topSpacing);
    panel->addColumn(defaultColumnWidth);
    // Starts at 1 because the first column is already there, so a count of 0 or less still gives
    // one column.
    for (int c = 1; c < columns; c++) panel->addColumn(defaultColumnWidth);
    panel->setLocked(locked);
    // Taken before the move, which leaves panel null. owned keeps the object alive, while panels
    // gives the order of the tabs.
    guiTypePanel* p = panel.get();
    owned.push_back(std::move(panel));
    panels.push_back(p);
    return p;
}

// Chooses where the next controls go, not which panel is shown. It also goes back to the first
// column, so setWhichColumn has to be called after it. An index that is no panel changes nothing.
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

// The panel being filled; shownPanel below is the one the user has picked by its tab. The two
// indices move independently.
guiTypePanel* ofxControlPanel::targetPanel() const { return panelAt(currentPanel); }

guiTypePanel* ofxControlPanel::shownPanel() const { return panelAt(selectedPanel); }

void ofxControlPanel::adopt(guiBaseObject* object, bool keyed, SettingsStore store) {
    // Relies on addControl having checked that there is a target panel.
    targetPanel()->addElement(object);
    if (!keyed) return;
    const std::string& key = object->getXmlName();
    for (const xmlAssociation& a : xmlObjects) {
        if (a.xmlName == key) {
            ofLog(OF_LOG_ERROR, "ofxControlPanel::add*: duplicate xmlName '%s', not adding\n", key.c_str());
            // The control stays on the panel and works, but without an entry in xmlObjects it is
            // neither stored nor found by its key.
            return;
        }
    }
    // The number of values is noted once, here, so a control needs its values before it is
    // adopted.
    xmlObjects.emplace_back(object, key, object->getNumValues(), store);
}

// The common path of the add methods below: make the control, set it up, take ownership, put it on
// the target panel. The pointer returned stays owned by this object, and it is null when there is
// no target panel. setup must run before adopt, which reads the key and the number of values from
// the control.
template <typename Control, typename... SetupArgs>
Control* ofxControlPanel::addControl(bool keyed, SettingsStore store, SetupArgs&&... args) {
    if (targetPanel() == nullptr) return nullptr;
    auto control = std::make_unique<Control>();
    control->setup(std::forward<SetupArgs>(args)...);
    Control* c = control.get();
    owned.push_back(std::move(control));
    adopt(c, keyed, store);
    return c;
}

guiTypeSlider* ofxControlPanel::addSlider(std::string label, std::string key, float v, float lo, float hi,
                                          bool isInt) {
    return addControl<guiTypeSlider>(true, SettingsStore::controlPanel, label, key, v, lo, hi, isInt);
}

guiTypeTextDropDown* ofxControlPanel::addTextDropDown(std::string label, std::string key, int defaultIndex,
                                                      std::vector<std::string> items) {
    return addControl<guiTypeTextDropDown>(true, SettingsStore::controlPanel, label, key, defaultIndex, items);
}

guiTypeButton* ofxControlPanel::addButton(std::string text) {
    // Not keyed, so adopt returns before the store is looked at and the argument has no effect.
    return addControl<guiTypeButton>(false, SettingsStore::controlPanel, text);
}

guiTypeLabel* ofxControlPanel::addLabel(std::string text) {
    return addControl<guiTypeLabel>(false, SettingsStore::controlPanel, text);
}

guiTypeTextDropDown* ofxControlPanel::addUnstoredTextDropDown(std::string label, int defaultIndex,
                                                              std::vector<std::string> items) {
    // The empty key is never looked up, as an unkeyed control gets no entry in xmlObjects.
    return addControl<guiTypeTextDropDown>(false, SettingsStore::controlPanel, label, std::string(), defaultIndex,
                                           items);
}

guiTypeTextField* ofxControlPanel::addTextField(std::string label, std::string key, std::string defaultText,
                                                std::size_t maxCharacters) {
    return addControl<guiTypeTextField>(true, SettingsStore::design, label, key, defaultText, maxCharacters);
}

guiTypeChoice* ofxControlPanel::addChoice(std::string label, std::string key, std::vector<ChoiceItem> items,
                                          std::string defaultKey) {
    return addControl<guiTypeChoice>(true, SettingsStore::design, label, key, items, defaultKey);
}

guiTypeSlider* ofxControlPanel::addDesignSlider(std::string label, std::string key, float v, float lo, float hi,
                                                bool isInt) {
    // The same control as addSlider makes; only the store differs, which sends its value to the
    // design file.
    return addControl<guiTypeSlider>(true, SettingsStore::design, label, key, v, lo, hi, isInt);
}

// ---- values by key

const xmlAssociation* ofxControlPanel::findAssociation(const std::string& key, int index) const {
    if (index < 0) return nullptr;
    for (const xmlAssociation& a : xmlObjects) {
        // Requiring numValues above index means a caller can read that value straight away without
        // failing guiValue's index assertion.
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
    // The control already holds the truncation as a float, so the cast drops nothing: 2.7 reads as
    // 2.
    return static_cast<int>(a->guiObj->getValueI(index));
}

guiBaseObject* ofxControlPanel::getControl(const std::string& key) const {
    const xmlAssociation* a = findAssociation(key, 0);
    return a == nullptr ? nullptr : a->guiObj;
}

std::string ofxControlPanel::getText(const std::string& key) const {
    const xmlAssociation* a = findAssociation(key, 0);
    const ParameterValue v = a == nullptr ? ParameterValue() : a->guiObj->getParameterValue(0);
    // A number is refused rather than formatted, so a wrong key shows up in the log.
    if (v.isNumber()) {
        ofLog(OF_LOG_WARNING, "ofxControlPanel - text requested %s is no text or choice - returning \"\"",
              key.c_str());
        return std::string();
    }
    return v.str();
}

ParameterValue ofxControlPanel::getParameterValue(const std::string& key) const {
    const xmlAssociation* a = findAssociation(key, 0);
    if (a == nullptr) {
        warnMissing(key);
        return ParameterValue();
    }
    return a->guiObj->getParameterValue(0);
}

bool ofxControlPanel::setParameterValue(const std::string& key, const ParameterValue& v) {
    const xmlAssociation* a = findAssociation(key, 0);
    // False for an unknown key; otherwise the answer is the control's own.
    return a != nullptr && a->guiObj->setParameterValue(v, 0);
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
    // "conf/a.xml" gives "conf/", while "a.xml" and "/a.xml" both give an empty directory.
    settingsDirectory =
        (slash == std::string::npos || slash == 0) ? std::string() : settingsFilename.substr(0, slash + 1);
    // A missing or malformed file is not an error at start: whatever could be read applies
    // and the rest keeps its defaults.
    const bool settingsPresent = fileExists(ofToDataPath(settingsFilename));
    settings.loadFile(settingsFilename);
    applySettings();
    // Emptied first, so that nothing from a file loaded earlier is left when the new one is
    // missing.
    design.clear();
    if (hasDesignControls()) {
        const DesignDocument::Read read = DesignDocument::load(design, getDesignFileName());
        // Nothing to say on a first start, when neither file is there yet.
        applyDesign(read, read != DesignDocument::Read::missing || settingsPresent);
    }
    // Taken after both files have been applied, so the loaded state is what counts as saved for
    // both stores.
    savedValues = getValues();
}

void ofxControlPanel::takeSettings() {
    applySettings();
    // Only this store's values are marked; unsaved design values stay different from their saved
    // ones.
    markSaved(SettingsStore::controlPanel);
}

bool ofxControlPanel::hasDesignControls() const {
    for (const xmlAssociation& a : xmlObjects)
        if (a.guiObj != nullptr && a.store == SettingsStore::design) return true;
    return false;
}

// Copies the present values of one store into savedValues and leaves the other store's entries
// alone, so that one file can be saved or reloaded while the other still has changes.
void ofxControlPanel::markSaved(SettingsStore store) {
    const PanelValues now = getValues();
    // A different size means controls were added since the last snapshot, so the old positions no
    // longer match and the whole list is taken anew.
    if (savedValues.size() != now.size()) savedValues = now;
    std::size_t i = 0;
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr) continue;
        // i moves on for values of the other store too, since savedValues holds both in one list.
        // With a panel slider first and a design text second, marking the design store writes
        // entry 1 only.
        for (int j = 0; j < a.numValues; j++, i++)
            if (a.store == store) savedValues[i] = now[i];
    }
}

// Puts the values found in the design document into the design controls. A control whose entry is
// not taken keeps its present value, and its key is collected for the report. The kind of the
// present value decides how the entry is read.
void ofxControlPanel::applyDesign(DesignDocument::Read read, bool report) {
    const std::string where = ofToDataPath(getDesignFileName());
    std::vector<std::string> notGiven;
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr || a.store != SettingsStore::design) continue;
        const ParameterValue current = a.guiObj->getParameterValue(0);
        bool given = false;
        switch (current.kind()) {
            case ParameterValue::Kind::number: {
                float v = current.number();
                // v starts as the present value and is passed on to the control only when the
                // entry was taken.
                given = DesignDocument::takeNumber(design, a.xmlName, a.guiObj->value.getMin(0),
                                                   a.guiObj->value.getMax(0), v, where);
                if (given) a.guiObj->setValue(v, 0);
                break;
            }
            case ParameterValue::Kind::choice: {
                const auto* choice = dynamic_cast<const guiTypeChoice*>(a.guiObj);
                std::string v = current.str();
                // The keys of the control itself are passed along as the names to choose from. A
                // control that reports a choice but is no guiTypeChoice counts as not given.
                given = choice != nullptr && DesignDocument::takeChoice(design, a.xmlName, choice->getKeys(), v, where);
                if (given) a.guiObj->setParameterValue(ParameterValue::choice(v), 0);
                break;
            }
            case ParameterValue::Kind::text: {
                std::string v = current.str();
                given = DesignDocument::takeText(design, a.xmlName, a.guiObj->value.getMaxCharacters(0), v, where);
                if (given) a.guiObj->setParameterValue(ParameterValue::text(v), 0);
                break;
            }
        }
        if (!given) notGiven.push_back(a.xmlName);
    }
    // One report for the whole document, after the loop, rather than one for each key.
    if (report) DesignDocument::reportNotGiven(read, notGiven, where);
}

// Copies numbers from the settings document in memory to the controls of the control panel store.
// It reads no file, so loadFile must have run first.
void ofxControlPanel::applySettings() {
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr || a.store != SettingsStore::controlPanel) continue;
        for (int j = 0; j < a.numValues; j++) {
            const float taken =
                StoredNumber::take(settings, StoredNumber::path(a.xmlName, j), a.xmlName, a.guiObj->getValueF(j),
                                   a.guiObj->value.getMin(j), a.guiObj->value.getMax(j), settingsFilename);
            // setValue clamps once more and ignores a NaN, so the control keeps its range whatever
            // was read.
            a.guiObj->setValue(taken, j);
        }
    }
}

// Writes both files and returns true only when both succeed. The values go into the documents
// already in memory, which are not cleared, so entries that belong to no control here are written
// back as they were read.
bool ofxControlPanel::saveSettings() {
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr || a.store != SettingsStore::controlPanel) continue;
        for (int j = 0; j < a.numValues; j++) {
            settings.setValue(StoredNumber::path(a.xmlName, j), static_cast<double>(a.guiObj->getValueF(j)), 0);
        }
    }
    // The default name is kept from now on, so reloadSettings later reads the file that was
    // written here.
    if (settingsFilename.empty()) settingsFilename = defaultSettingsFile;
    failedSaves.clear();
    const bool written = settings.saveFile(settingsFilename);
    if (written) {
        // Marked only after a successful write, so values that did not reach the disk still count
        // as unsaved.
        markSaved(SettingsStore::controlPanel);
    } else {
        failedSaves = settingsFilename;
    }
    // Not reached by way of the first write's result: the design file is tried even when the
    // settings file failed.
    if (!hasDesignControls()) return written;
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr || a.store != SettingsStore::design) continue;
        const ParameterValue v = a.guiObj->getParameterValue(0);
        if (v.isNumber()) {
            DesignDocument::putNumber(design, a.xmlName, v.number());
        } else {
            DesignDocument::putText(design, a.xmlName, v.str());
        }
    }
    const bool designWritten = design.saveFile(getDesignFileName());
    if (designWritten) {
        markSaved(SettingsStore::design);
    } else {
        // Gives the one name, or both joined by " and ", for the error message in saveAndReport.
        failedSaves += (failedSaves.empty() ? "" : " and ") + getDesignFileName();
    }
    return written && designWritten;
}

bool ofxControlPanel::saveAndReport() {
    const bool saved = saveSettings();
    std::printf("saving settings!\n");
    // Flushed so that the line appears at once, even when the output is a pipe and would be
    // buffered.
    std::fflush(stdout);
    if (!saved) ofLog(OF_LOG_ERROR, "Could not save %s.", failedSaves.c_str());
    showStatus(saved ? "saved" : "save failed", statusSeconds);
    return saved;
}

void ofxControlPanel::reloadSettings() {
    // Nothing has been loaded or saved yet, so there is no file to go back to.
    if (settingsFilename.empty()) return;
    // A fresh document, so that a file that fails to load leaves the one in memory intact.
    ofxXmlSettings fresh;
    if (fresh.loadFile(settingsFilename)) {
        // Replaced only after a successful load, and before takeSettings, which reads from
        // settings.
        settings = std::move(fresh);
        takeSettings();
    } else {
        ofLog(OF_LOG_ERROR, "Could not load %s.", settingsFilename.c_str());
    }
    // The two files are reloaded independently: a failure above does not stop the design file, and
    // a failure below does not undo the settings.
    if (!hasDesignControls()) return;
    ofxXmlSettings freshDesign;
    if (!freshDesign.loadFile(getDesignFileName())) {
        ofLog(OF_LOG_ERROR, "Could not load %s.", getDesignFileName().c_str());
        return;
    }
    design = std::move(freshDesign);
    // The load has just succeeded, so the document is reported as whole, and keys missing from it
    // are worth a message at this point.
    applyDesign(DesignDocument::Read::whole, true);
    markSaved(SettingsStore::design);
}

// A flat list in the order of xmlObjects, with several entries for a control of several values.
// setValues and markSaved walk the list in this same order, so the three loops must skip the same
// entries.
PanelValues ofxControlPanel::getValues() const {
    PanelValues values;
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr) continue;
        for (int j = 0; j < a.numValues; j++) values.push_back(a.guiObj->getParameterValue(j));
    }
    return values;
}

void ofxControlPanel::setValues(const PanelValues& values) {
    // A list of another length was taken with other controls; applying it would shift values onto
    // the wrong ones, so it is ignored.
    if (values.size() != getValues().size()) return;
    std::size_t i = 0;
    for (const xmlAssociation& a : xmlObjects) {
        if (a.guiObj == nullptr) continue;
        for (int j = 0; j < a.numValues; j++) a.guiObj->setParameterValue(values[i++], j);
    }
}

// ---- per frame

void ofxControlPanel::update() {
    // Rebuilt from requestedHeight each time, so a change of the text height is followed and
    // nothing adds up.
    boundingBox.height = requestedHeight + textLineHeight() + boxBottomSpacing;
    hitArea = boundingBox;
    updateText();
    layoutTopBar();
    // Read from the bar just laid out, and needed by the loop below, so layoutTopBar has to come
    // first. A taller font therefore pushes the tabs and panels down in the same update.
    topSpacing = std::max(minTopBarHeight, topBar.height);
    for (guiTypePanel* p : panels) {
        p->setPosition(borderWidth, topSpacing);
        p->update();
    }
}

// ---- input

guiBaseObject* ofxControlPanel::getFocusedElement() const {
    const guiTypePanel* shown = shownPanel();
    return shown != nullptr ? shown->getFocusedElement() : nullptr;
}

bool ofxControlPanel::keyPressed(int key, int modifiers) {
    guiTypePanel* shown = shownPanel();
    // Tested before the open field, so a minimized or locked panel takes no keys at all, and an
    // open field waits unchanged.
    if (minimized || shown == nullptr || shown->isLocked()) return false;

    if (fieldControl != nullptr) {
        // The field edits its own copy of the text; the control is touched only when the outcome
        // is take.
        switch (textField.key(key)) {
            case ValueTextField::Outcome::take: {
                double typed = 0.0;
                if (auto* field = dynamic_cast<guiTypeTextField*>(fieldControl)) {
                    field->setText(textField.getText());
                } else if (auto* choice = dynamic_cast<guiTypeChoice*>(fieldControl)) {
                    const int item = choice->indexOfTyped(textField.getText());
                    // A negative index means that the typed text names no item, and the choice
                    // stays as it was.
                    if (item >= 0) choice->setValue(static_cast<float>(item), 0);
                } else if (auto* slider = getFieldSlider(); slider != nullptr && textField.parse(&typed)) {
                    // A text that does not parse as a number leaves the slider as it was. The
                    // slider itself clamps what does parse.
                    slider->setTypedValue(typed);
                }
                // Closes whether or not the text could be used, so Return does not leave the user
                // stuck in the field.
                closeTextField();
                break;
            }
            case ValueTextField::Outcome::cancel:
                closeTextField();
                break;
            case ValueTextField::Outcome::edited:
            case ValueTextField::Outcome::ignored:
                break;
        }
        // While the field is open every key is its own, so none slips through to the
        // controls or to the program.
        return true;
    }

    if (key == OF_KEY_RETURN) {
        if (auto* slider = dynamic_cast<guiTypeSlider*>(shown->getFocusedElement())) {
            openTextField(slider);
            return true;
        }
        if (auto* field = dynamic_cast<guiTypeTextField*>(shown->getFocusedElement())) {
            openTextField(field);
            return true;
        }
        if (auto* choice = dynamic_cast<guiTypeChoice*>(shown->getFocusedElement())) {
            openTextField(choice);
            return true;
        }
        // Return on a control that has no field is left to the caller and is not passed to the
        // panel.
        return false;
    }
    return shown->keyPressed(key, modifiers);
}

void ofxControlPanel::openTextField(guiTypeSlider* slider) {
    // A double click on something other than a slider arrives here as null, through the cast in
    // mousePressed, and opens nothing.
    if (slider == nullptr) return;
    fieldControl = slider;
    textField.open(slider->formatValue(0));
}

void ofxControlPanel::openTextField(guiTypeTextField* field) {
    if (field == nullptr) return;
    fieldControl = field;
    // The limit is handed over with the text, so typing stops at the length the value can hold.
    textField.openText(field->getText(), field->getMaxCharacters());
}

void ofxControlPanel::openTextField(guiTypeChoice* choice) {
    if (choice == nullptr) return;
    // Closed first, so that the open column does not lie over the box where the name is typed.
    choice->closeList();
    fieldControl = choice;
    textField.openChoice(choice->getSelectedKey(), choice->longestName());
}

void ofxControlPanel::closeTextField() {
    fieldControl = nullptr;
    textField.close();
}

// Compares a press with the last remembered one. Two presses 350 ms apart on the same control, 3
// pixels apart, are a pair; 450 ms apart they are not. The distance is tested per axis. A null
// element never matches, so two presses on empty space are no pair.
bool ofxControlPanel::isDoubleClick(const guiBaseObject* pressed, float x, float y) const {
    return pressed != nullptr && pressed == lastPressed &&
           ofGetElapsedTimeMillis() - lastPressMillis <= doubleClickMillis &&
           std::abs(x - lastPressX) <= doubleClickPixels && std::abs(y - lastPressY) <= doubleClickPixels;
}

// ---- messages

void ofxControlPanel::showStatus(const std::string& text, double seconds) {
    status.text = text;
    // An end time rather than a countdown, so nothing has to run each frame. A new text replaces
    // the one still showing.
    status.until = ofGetElapsedTimef() + seconds;
}

void ofxControlPanel::showNotice(const std::string& text, double seconds) {
    notice.text = text;
    notice.until = ofGetElapsedTimef() + seconds;
}

std::string ofxControlPanel::getStatusText() const {
    // The text is not cleared when its time is over; it just stops being returned.
    return ofGetElapsedTimef() < status.until ? status.text : std::string();
}

std::string ofxControlPanel::getNoticeText() const {
    return ofGetElapsedTimef() < notice.until ? notice.text : std::string();
}

// Lets a caller know when the picture will next change by itself. With the status ending at 12 and
// the notice at 15, it gives 12 at time 10, 15 at time 13 and -1 from 15 on.
double ofxControlPanel::nextMessageEnd() const {
    const double now = ofGetElapsedTimef();
    double next = -1.0;
    for (const TimedText* t : {&status, &notice}) {
        if (t->text.empty() || t->until <= now) continue;
        if (next < 0.0 || t->until < next) next = t->until;
    }
    return next;
}

void ofxControlPanel::keepInside(float w, float h) {
    // The box must fit whole across the window, but only its top bar must stay visible downwards.
    // At a width of 800 a box of 400 can start at 400 at most; in a narrower window than the box
    // the max pins it to 0.
    const float maxX = std::max(0.0f, w - boundingBox.width);
    const float maxY = std::max(0.0f, h - topBar.height);
    const float x = std::min(std::max(boundingBox.x, 0.0f), maxX);
    const float y = std::min(std::max(boundingBox.y, 0.0f), maxY);
    if (x == boundingBox.x && y == boundingBox.y) return;
    boundingBox.x = x;
    boundingBox.y = y;
    hitArea = boundingBox;
    // The button rectangles are stored in window coordinates, so they must follow the box at once.
    layoutTopBar();
}

bool ofxControlPanel::mousePressed(float x, float y, int button) {
    ofRectangle hitBox = boundingBox;
    // While minimized only the bar is drawn, so presses below it belong to whatever lies there.
    if (minimized) hitBox.height = topBar.height;
    // Worked out before the press is handled, so that a press on the minimize button is judged by
    // the size the box had when it was pressed.
    const bool result = isInsideRect(x, y, hitBox);

    // A press in the box of the text being typed goes on typing it.
    if (auto* typing = dynamic_cast<guiTypeTextField*>(fieldControl);
        typing != nullptr && !minimized && isInsideRect(x - getAreaX(), y - getAreaY(), typing->getHitArea())) {
        // Kept up to date on this early return too, because a drag that follows measures its
        // movement from here.
        prevX = x;
        prevY = y;
        return true;
    }
    // A press anywhere else leaves the text field without change; a double click may open it
    // again below.
    closeTextField();

    bool onTab = false;
    // The order of the tests matters: these buttons lie inside the top bar, so testing the bar
    // first would turn a press on them into a move of the box.
    if (isInsideRect(x, y, minimizeButton)) {
        minimized = !minimized;
    } else if (saveRestoreShown && isInsideRect(x, y, saveButton)) {
        saveAndReport();
        savePressed = true;
    } else if (saveRestoreShown && isInsideRect(x, y, restoreButton)) {
        std::printf("restoring settings!\n");
        std::fflush(stdout);
        reloadSettings();
        restorePressed = true;
    } else if (exportShown && !minimized && isInsideRect(x, y, exportButton)) {
        exportPressed = true;
        onTab = true;  // like a tab, the button is no press on the shown panel
    } else if (exportShown && !minimized && isInsideRect(x, y, getSheetButton())) {
        sheetPressed = true;
        onTab = true;
    } else if (isInsideRect(x, y, topBar)) {
        movingBox = true;
        // Where in the box the pointer took hold; mouseDragged subtracts it, so the box does not
        // jump to the pointer.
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
        // A button other than the left one makes the press relative, so a slider is picked up
        // without moving.
        shown->checkHit(x - getAreaX(), y - getAreaY(), button != 0);
        const guiBaseObject* pressed = shown->getSelectedElement();
        if (auto* field = dynamic_cast<guiTypeTextField*>(shown->getSelectedElement());
            field != nullptr && button == 0 && !shown->isLocked()) {
            // A text opens on the first press, unlike a slider, which needs two. lastPressed is
            // cleared so that this press cannot become half of a double click.
            openTextField(field);
            lastPressed = nullptr;
        } else if (button == 0 && isDoubleClick(pressed, x, y)) {
            openTextField(dynamic_cast<guiTypeSlider*>(shown->getSelectedElement()));
            lastPressed = nullptr;  // a third press starts a new pair
        } else {
            lastPressed = pressed;
            lastPressMillis = ofGetElapsedTimeMillis();
            lastPressX = x;
            lastPressY = y;
        }
    } else {
        // A press on a tab or outside the panel breaks a pair, even if the same slider is pressed
        // again in time.
        lastPressed = nullptr;
    }

    prevX = x;
    prevY = y;
    return result;
}

bool ofxControlPanel::mouseDragged(float x, float y, int button) {
    bool used = false;
    if (movingBox) {
        // Limited only at the left and top while dragging; keepInside covers the other two sides.
        boundingBox.x = std::max(0.0f, x - pressOffsetX);
        boundingBox.y = std::max(0.0f, y - pressOffsetY);
        hitArea = boundingBox;
        layoutTopBar();
        used = true;
    } else if (guiTypePanel* p = minimized ? nullptr : shownPanel()) {
        if (p->getSelectedElement() != nullptr && !p->isLocked()) {
            if (button == 0) {
                // The left button sends the pointer's place within the area, so the value follows
                // the pointer.
                p->drag(x - getAreaX(), y - getAreaY(), false);
            } else {
                // Other buttons send the movement since the last event, the difference that
                // guiTypeSlider::drag adds to its present fraction.
                p->drag(x - prevX, y - prevY, true);
            }
            used = true;
        }
    }
    // Updated even when the drag was not used, otherwise the next relative drag would begin with
    // all the distance passed over.
    prevX = x;
    prevY = y;
    return used;
}

void ofxControlPanel::mouseReleased() {
    // Goes to all panels, not just the shown one, so that no control on another tab is left
    // selected.
    for (guiTypePanel* p : panels) p->release();
    movingBox = false;
    savePressed = false;
    restorePressed = false;
    exportPressed = false;
    sheetPressed = false;
}

// ---- drawing

void ofxControlPanel::draw() {
    // Paired with ofPopStyle at the end, so that colours, fill mode and blending set here do not
    // leak into the caller's drawing.
    ofPushStyle();
    ofEnableAlphaBlending();
    drawTopBar();
    if (!minimized) drawTabsAndPanel();
    // Below the top bar, so it goes with the rest of the box when minimized.
    if (exportShown && !minimized) {
        drawButton(getSheetButton(), "sheet", sheetPressed);
        drawButton(exportButton, "export", exportPressed);
    }
    // Drawn last, so that a notice lies on top of the box and, while minimized, on what is below
    // the bar.
    drawMessages();
    ofPopStyle();
}

void ofxControlPanel::drawTopBar() const {
    const ofRectangle& b = boundingBox;
    // Matches the hit box in mousePressed, so the area that is drawn is also the area that takes
    // presses.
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
        drawButton(saveButton, "save", savePressed);
        drawButton(restoreButton, "restore", restorePressed);
    }
}

void ofxControlPanel::drawButton(const ofRectangle& r, const char* text, bool pressed) const {
    ofFill();
    guiSetColor(fgColor.get(pressed));
    ofRect(r.x, r.y, r.width, r.height);
    // White on the light fill needs a dark shadow to stay legible.
    const float textX = r.x + (r.width - textWidth(text)) * 0.5f;
    const float textTop = r.y + (r.height - textLineHeight()) * 0.5f;
    // The shadow is drawn first and one pixel down and right, so the white text covers most of it.
    guiSetColor(simpleColor(40, 40, 40, 255));
    guiDrawText(text, textX + 1.0f, textTop + 1.0f);
    guiSetColor(simpleColor(255, 255, 255, 255));
    guiDrawText(text, textX, textTop);
}

void ofxControlPanel::drawTabsAndPanel() const {
    const ofRectangle& b = boundingBox;

    // Clip to the box, its outline's last column and row included.
    const int clipHeight = static_cast<int>(b.height) + 1;
    // The top is worked back from the bottom edge. With y 10 and height 300.5, clipHeight is 301
    // and the clip starts at 310 + 1 - 301 = 10.
    ofPushClip(static_cast<int>(b.x), static_cast<int>(b.y + b.height) + 1 - clipHeight,
               static_cast<int>(b.width) + 1, clipHeight);

    for (int i = 0; i < static_cast<int>(panels.size()); i++) {
        const ofRectangle t = getTabRect(i);
        ofFill();
        if (i == selectedPanel) {
            guiSetColor(fgColor.getSelectedColor());
        } else {
            simpleColor dim = fgColor.getColor();
            // Faded, so that the tab of the shown panel stands out by its opaque selected colour.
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
        // Inside the same translation, because the control's box is in area coordinates, and after
        // the panel, so that the field covers the old value.
        drawTextField();
        ofPopMatrix();
    }

    ofPopClip();
}

void ofxControlPanel::drawTextField() const {
    if (fieldControl == nullptr) return;
    const ofRectangle& b = fieldControl->getBoundingBox();
    if (const auto* field = dynamic_cast<const guiTypeTextField*>(fieldControl)) {
        drawTextEntry(field->getBox());
        return;
    }
    if (const auto* choice = dynamic_cast<const guiTypeChoice*>(fieldControl)) {
        drawTextEntry(choice->getBox());
        return;
    }
    // Over the value, right of the label, on the slider's text line.
    const float x = b.x + textWidth(fieldControl->getName() + " ") - 3.0f;
    // The field reaches to the control's right edge, so a longer label leaves it less room. The 3
    // taken off x comes back in textX, which puts the typed text right after the label and its
    // space.
    const float w = b.x + b.width - x;
    const float h = textLineHeight() + 2.0f;
    const float y = b.y - 1.0f;
    ofFill();
    // Made opaque, or the value drawn beneath would show through the one being typed.
    simpleColor back = bgColor.getColor();
    back.a = 1.0f;
    guiSetColor(back);
    ofRect(x, y, w, h);
    ofNoFill();
    guiSetColor(fgColor.getSelectedColor());
    ofRect(x, y, w, h);
    const std::string& text = textField.getText();
    const float textX = x + 3.0f;
    if (textField.isSelected() && !text.empty()) {
        // The whole value is selected: the first key replaces it.
        ofFill();
        guiSetColor(fgColor.getSelectedColor());
        ofRect(textX - 1.0f, y + 1.0f, textWidth(text) + 2.0f, h - 2.0f);
    }
    guiSetColor(textColor.getColor());
    guiDrawText(text, textX, b.y);
    // The caret after the text.
    const float caretX = textX + textWidth(text) + 1.0f;
    ofLine(caretX, y + 2.0f, caretX, y + h - 2.0f);
}

void ofxControlPanel::drawMessages() const {
    const ofRectangle& b = boundingBox;
    const std::string statusText = getStatusText();
    if (!statusText.empty()) {
        // Under the buttons, in the strip right of the tabs.
        guiSetColor(textColor.getColor());
        guiDrawText(statusText, saveButton.x, topBar.y + topBar.height + messageGap - 1.0f);
    }
    const std::string noticeText = getNoticeText();
    if (noticeText.empty()) return;
    // The inset is left free on both sides, so a box 400 wide wraps at 380.
    const std::vector<std::string> lines = wrapText(noticeText, b.width - 2.0f * nameInset);
    const float line = textLineHeight();
    const float height = line * static_cast<float>(lines.size());
    // At the foot of the box, below the panel; right under the top bar while minimized, on a
    // band of its own so that it reads over the views.
    const float top =
        minimized ? topBar.y + topBar.height + messageGap : b.y + b.height - messageGap - height;
    if (minimized) {
        ofFill();
        simpleColor back = bgColor.getColor();
        back.a = 1.0f;
        guiSetColor(back);
        // One gap above and one below the text, so the band begins exactly at the foot of the top
        // bar.
        ofRect(b.x, top - messageGap, b.width, height + 2.0f * messageGap);
    }
    guiSetColor(noticeColor);
    for (std::size_t i = 0; i < lines.size(); i++)
        guiDrawText(lines[i], b.x + nameInset, top + line * static_cast<float>(i));
}

void ofxControlPanel::drawTextEntry(const ofRectangle& box) const {
    // In the control's own box, outlined as the slider's field is; the end of a long text
    // shows, with the caret after it, and a selected name on the selection colour.
    ofFill();
    simpleColor back = bgColor.getColor();
    back.a = 1.0f;
    guiSetColor(back);
    ofRect(box.x, box.y, box.width, box.height);
    ofNoFill();
    guiSetColor(fgColor.getSelectedColor());
    ofRect(box.x, box.y, box.width, box.height);
    const float textX = box.x + guiTypeTextField::textInset;
    // The insets and 2 more pixels are held back for the caret: a box 180 wide leaves 180 - 8 - 2
    // = 170 for text. The tail is asked for because typing goes on at the end.
    const std::string shown =
        guiTypeTextField::fittedText(textField.getText(), box.width - 2.0f * guiTypeTextField::textInset - 2.0f, true);
    if (textField.isSelected() && !shown.empty()) {
        ofFill();
        guiSetColor(fgColor.getSelectedColor());
        ofRect(textX - 1.0f, box.y + 2.0f, textWidth(shown) + 2.0f, box.height - 4.0f);
    }
    guiSetColor(textColor.getColor());
    guiDrawText(shown, textX, box.y + (box.height - textLineHeight()) * 0.5f);
    // Measured from the fitted text, not the whole one, so the caret stays inside the box however
    // long the text grows.
    const float caretX = textX + textWidth(shown) + 1.0f;
    ofLine(caretX, box.y + 2.0f, caretX, box.y + box.height - 2.0f);
}
