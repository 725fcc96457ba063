#pragma once
// The control panel: a movable box with a top bar (name, save and restore buttons, minimize
// button), a row of tabs and one page (guiTypePanel) per tab, holding sliders, lists and
// labels. It owns every panel and control it creates, is the only store of the user's
// values, and keeps them in the settings document under their keys. Box and button
// geometry is in window pixels; controls live in the coordinates of the area below the top
// bar, so moving the box moves nothing else. It also keeps what the user needs to see about
// their values: the keyboard focus and the text field of a slider or a text, the values as
// last loaded or saved (so it can tell unsaved changes), and short timed messages. Only draw()
// touches OpenGL; times are the kit's elapsed seconds.
//
// Values live in two documents in one directory: the settings file (the name loadSettings is
// given, "controlPanelxml") holds the numbers of addSlider and addTextDropDown in the form it
// has always had; the design document "designxml" beside it holds the values of addTextField,
// addChoice and addDesignSlider, each as <KEY value="..." />. Each is read and written on its
// own, so that a missing or damaged one costs only its own values.

#include <memory>
#include <string>
#include <vector>

#include "kit/ofRectangle.h"
#include "panel/ParameterValue.h"
#include "panel/ValueTextField.h"
#include "panel/guiBaseObject.h"
#include "panel/guiTypeButton.h"
#include "panel/guiTypeChoice.h"
#include "panel/guiTypeLabel.h"
#include "panel/guiTypePanel.h"
#include "panel/guiTypeSlider.h"
#include "panel/guiTypeTextDropDown.h"
#include "panel/guiTypeTextField.h"
#include "panel/settings/DesignDocument.h"
#include "panel/settings/ofxXmlSettings.h"
#include "panel/xmlAssociation.h"

class ofxControlPanel : public guiBaseObject {
public:
    // Layout constants, pixels. topSpacing becomes the larger of 20 and the top bar's height
    // at each update.
    static constexpr float borderWidth = 10.0f;
    static inline float topSpacing = 20.0f;
    static constexpr float tabWidth = 25.0f;
    static constexpr float tabHeight = 10.0f;
    // The design document's name, in the settings file's directory.
    static constexpr const char* designFileName = DesignDocument::name;

    ofxControlPanel();
    ~ofxControlPanel() override;

    void setup(std::string name, float x, float y, float width, float height, bool showSaveRestore);

    // Appends a panel with a tab of its own; does not change currentPanel.
    guiTypePanel* addPanel(std::string title, int columns, bool locked);
    // Makes panel `index` (and its first column) the target of the add* calls; an index that
    // names no panel is ignored.
    void setWhichPanel(int index);
    // Makes column `index` of the current panel the target; ignored if there is none.
    void setWhichColumn(int index);

    // Each returns nullptr when currentPanel names no panel. A key already taken by an
    // earlier control is logged and the control gets no association.
    guiTypeSlider* addSlider(std::string label, std::string key, float value, float min, float max,
                             bool isInt);
    guiTypeTextDropDown* addTextDropDown(std::string label, std::string key, int defaultIndex,
                                         std::vector<std::string> items);
    guiTypeLabel* addLabel(std::string text);
    // A button with no key: its owner asks whether it is pressed after each press.
    guiTypeButton* addButton(std::string text);
    // A list with no key: neither saved nor loaded nor read by key; its owner reads and sets
    // the returned control itself.
    guiTypeTextDropDown* addUnstoredTextDropDown(std::string label, int defaultIndex,
                                                 std::vector<std::string> items);

    // Controls whose values the design document holds (every control added from now on that has
    // a key belongs here, the settings file keeps its eleven):
    // A text of at most maxCharacters UTF-8 characters (at least 1), read with getText(key).
    guiTypeTextField* addTextField(std::string label, std::string key, std::string defaultText,
                                   std::size_t maxCharacters);
    // A list kept by the key of its chosen item, read with getText(key); starts on the item
    // whose key is defaultKey (else the first).
    guiTypeChoice* addChoice(std::string label, std::string key, std::vector<ChoiceItem> items,
                             std::string defaultKey);
    // A slider as addSlider makes it, its number kept in the design document.
    guiTypeSlider* addDesignSlider(std::string label, std::string key, float value, float min, float max,
                                   bool isInt);

    // Remembers the file name and applies the values stored in it, then those of the design
    // document beside it; a missing or unreadable settings file leaves every value as it is,
    // without a word. When there are design controls, a design document that is missing (while
    // the settings file is there) or that does not give all of their values is named in a
    // warning with the keys that keep their values, and so is each value it holds that its
    // control cannot take.
    void loadSettings(std::string fileName);
    // Stores every value into its document and writes the settings file, then the design
    // document when there are design controls; returns whether all were written. Each written
    // file is what counts as saved for its values from then on.
    bool saveSettings();
    // What the save button does: saves, says "saving settings!" on standard output, logs a
    // failure and shows "saved" or "save failed" beside the buttons.
    bool saveAndReport();
    // Reads each file into a fresh document and, only where that succeeded, takes it and
    // applies its values; a file that fails is logged and its values stay as they are.
    void reloadSettings();

    // The value of the first control with this exact key and enough values; 0 and a
    // warning when there is none or the index is negative.
    int getValueI(std::string key, int index = 0);
    float getValueF(std::string key, int index = 0);
    // The control that holds this key (for its range or its items); nullptr when there is none.
    guiBaseObject* getControl(const std::string& key) const;
    // The text of a text field, or the key of a choice's item; empty and a warning when the key
    // names neither.
    std::string getText(const std::string& key) const;
    // Any control's first value as a number, choice or text; a number 0 and a warning when there
    // is no such key.
    ParameterValue getParameterValue(const std::string& key) const;
    // Sets it (a number clamped as a drag would); false when there is no such key or the value
    // is of a kind, or names a choice, the control does not have.
    bool setParameterValue(const std::string& key, const ParameterValue& value);

    void update() override;
    void draw();

    // Nothing while minimized. With the text field open the key edits it (Return takes the
    // number, clamped as a drag would, or the text; Escape leaves it); else Return on a focused
    // slider, text field or choice opens the field and any other key goes to the shown panel
    // (Tab, or its focused control). A locked panel takes no key. Returns whether the key was taken.
    bool keyPressed(int key, int modifiers = 0) override;
    // True when the press lies inside the box (its top bar alone while minimized). A left press
    // on a text field's box opens the text field on it.
    bool mousePressed(float x, float y, int button);
    bool mouseDragged(float x, float y, int button);
    void mouseReleased();

    // Every value of every association, in association order: what the user can change.
    PanelValues getValues() const;
    // Puts values from getValues back (numbers clamped by their controls); a list of another
    // length is ignored.
    void setValues(const PanelValues& values);
    // The values, of both documents, differ from those last loaded, restored or saved.
    bool hasUnsavedChanges() const { return getValues() != savedValues; }

    // The text field on a slider (open from Return or a double click) or on a text field (open
    // from Return or a press on its box), closed by Return, Escape, or any press.
    bool isEditing() const { return fieldControl != nullptr; }
    const ValueTextField& getTextField() const { return textField; }
    // The control the field is open on, or nullptr; as a slider, nullptr unless it is one.
    guiBaseObject* getFieldControl() const { return fieldControl; }
    guiTypeSlider* getFieldSlider() const { return dynamic_cast<guiTypeSlider*>(fieldControl); }
    void openTextField(guiTypeSlider* slider);
    void openTextField(guiTypeTextField* field);
    // On a choice: Return takes the item the typed name means (guiTypeChoice::indexOfTyped),
    // and a name that means none leaves the choice as it was.
    void openTextField(guiTypeChoice* choice);
    void closeTextField();
    // The focused control of the shown panel, or nullptr.
    guiBaseObject* getFocusedElement() const;

    // A message beside the save and restore buttons ("saved"), and a notice at the foot of
    // the box, each shown for `seconds` from now; an empty text removes it.
    void showStatus(const std::string& text, double seconds);
    // A text broken into lines at spaces (after a first ": " where that makes two lines) so that
    // each is at most width pixels in the bitmap font; a word wider than that is cut.
    static std::vector<std::string> wrapText(const std::string& text, float width);
    void showNotice(const std::string& text, double seconds);
    // The texts as they show now: empty once their time has run out.
    std::string getStatusText() const;
    std::string getNoticeText() const;
    // When the next shown message runs out (elapsed seconds), or a negative number when none
    // is shown: the frame after that must be drawn.
    double nextMessageEnd() const;
    // How long "saved" and its failure stay.
    static constexpr double statusSeconds = 3.0;

    // Moves the box so that at least its top bar lies inside a window of w by h pixels (its
    // left end when the window is narrower); its size does not change.
    void keepInside(float w, float h);
    int currentPanel = 0;   // the panel the add* calls fill
    int selectedPanel = 0;  // the panel whose tab is shown

    // Read access, window pixels unless noted.
    const ofRectangle& getBox() const { return boundingBox; }
    const ofRectangle& getTopBar() const { return topBar; }
    const ofRectangle& getMinimizeButton() const { return minimizeButton; }
    const ofRectangle& getSaveButton() const { return saveButton; }
    const ofRectangle& getRestoreButton() const { return restoreButton; }
    const ofRectangle& getExportButton() const { return exportButton; }
    ofRectangle getSheetButton() const;
    ofRectangle getTabRect(int index) const;
    // Origin of the area below the top bar, where panels and controls are laid out.
    float getAreaX() const { return boundingBox.x; }
    float getAreaY() const { return boundingBox.y + topSpacing; }
    bool isMinimized() const { return minimized; }
    bool isMovingBox() const { return movingBox; }
    bool isSavePressed() const { return savePressed; }
    bool isRestorePressed() const { return restorePressed; }
    // The "export" button, off until the application asks for it: the panel only reports the
    // press, from the press until the release; what it exports is the application's.
    void showExportButton(bool shown) { exportShown = shown; }
    bool showsExportButton() const { return exportShown; }
    bool isExportPressed() const { return exportPressed; }
    // The "sheet" button, on the shown panel's title row left of its padlock, shown with
    // "export": its press is reported the same way.
    bool isSheetPressed() const { return sheetPressed; }
    bool showsSaveRestore() const { return saveRestoreShown; }
    const std::vector<guiTypePanel*>& getPanels() const { return panels; }
    const std::vector<xmlAssociation>& getAssociations() const { return xmlObjects; }
    const ofxXmlSettings& getSettings() const { return settings; }
    const ofxXmlSettings& getDesignSettings() const { return design; }
    const std::string& getSettingsFileName() const { return settingsFilename; }
    // The design document's name as the documents are read and written: designxml in the
    // settings file's directory.
    std::string getDesignFileName() const { return DesignDocument::besideSettings(settingsFilename); }
    const std::string& getSettingsDirectory() const { return settingsDirectory; }

private:
    ofxControlPanel(const ofxControlPanel&) = delete;
    ofxControlPanel& operator=(const ofxControlPanel&) = delete;

    void layoutTopBar();
    // The panel of that index, or nullptr when there is none.
    guiTypePanel* panelAt(int index) const;
    guiTypePanel* targetPanel() const;  // currentPanel's
    guiTypePanel* shownPanel() const;   // selectedPanel's
    // Creates a control in the target panel, set up with `args`; nullptr without a target.
    template <typename Control, typename... SetupArgs>
    Control* addControl(bool keyed, SettingsStore store, SetupArgs&&... args);
    // Keeps the object and, when it has a key not yet taken, associates it.
    void adopt(guiBaseObject* object, bool keyed, SettingsStore store);
    const xmlAssociation* findAssociation(const std::string& key, int index) const;
    // Every settings file association's values from the document, clamped by their controls.
    void applySettings();
    // Every design association's value from the design document, each value its control cannot
    // take logged; with `report`, one warning for the keys the document did not give.
    void applyDesign(DesignDocument::Read read, bool report);
    bool hasDesignControls() const;
    // The current values of one document's associations count as saved.
    void markSaved(SettingsStore store);
    void warnMissing(const std::string& key) const;
    void drawTopBar() const;
    void drawTabsAndPanel() const;
    void drawMessages() const;
    void drawTextField() const;
    // The field of a text or a choice, over its box.
    void drawTextEntry(const ofRectangle& box) const;
    // Applies the document and counts its values as saved.
    void takeSettings();
    bool isDoubleClick(const guiBaseObject* pressed, float x, float y) const;
    void drawButton(const ofRectangle& r, const char* text, bool pressed) const;

    std::vector<std::unique_ptr<guiBaseObject>> owned;
    std::vector<guiTypePanel*> panels;
    std::vector<xmlAssociation> xmlObjects;

    ofxXmlSettings settings;
    ofxXmlSettings design;
    std::string settingsFilename;
    std::string settingsDirectory;

    float requestedHeight = 0.0f;  // the height setup was given
    ofRectangle topBar;
    ofRectangle minimizeButton;
    ofRectangle saveButton;
    ofRectangle restoreButton;
    ofRectangle exportButton;

    bool minimized = false;
    bool saveRestoreShown = false;
    bool savePressed = false;
    bool restorePressed = false;
    bool exportShown = false;
    bool exportPressed = false;
    bool sheetPressed = false;
    bool movingBox = false;
    float pressOffsetX = 0.0f, pressOffsetY = 0.0f;  // press point relative to the box corner
    float prevX = 0.0f, prevY = 0.0f;                // the previous pointer position

    PanelValues savedValues;
    std::string failedSaves;  // the files the last save could not write
    ValueTextField textField;
    guiBaseObject* fieldControl = nullptr;
    // The last press on a control, for double clicks.
    const guiBaseObject* lastPressed = nullptr;
    unsigned long long lastPressMillis = 0;
    float lastPressX = 0.0f, lastPressY = 0.0f;

    struct TimedText {
        std::string text;
        double until = 0.0;
    };
    TimedText status;
    TimedText notice;
};
