#pragma once
// The program without a window: parses the arguments, reads the stored settings (or the file
// --settings names, never written) into the parameter table, overrides them option by option,
// builds the ring the window would build for those values and exports it or prints its sheet.
// Opens no display and no GL context; writes nothing but the --export file.

#include <ostream>
#include <string>
#include <vector>

class ofVec3f;
class ofxControlPanel;
class RingSweep;

class CommandLine {
public:
    enum class Action { Window, Export, Info, Help, Version };
    static constexpr int badInputStatus = 2;

    // False when the arguments are not understood; error() then names the option and what it
    // accepts. Values are checked here as far as they can be without the settings.
    bool parse(int argc, const char* const* argv);
    bool parse(const std::vector<std::string>& arguments);
    Action action() const { return chosen; }
    const std::string& error() const { return why; }

    // Carries out a parsed Export, Info, Help or Version; the exit status: 0 when done, 2 when
    // refused or not written, with one line on err.
    int run(std::ostream& out, std::ostream& err);

    // The ring's sheet: sizes, band, wall, volume, weights and what stands in the way of
    // making it; from the strips of RingSweep's layout.
    static std::string sheet(const ofVec3f* const* strips);

    static std::string usage();
    static std::string version();

private:
    struct Override {
        std::string option;
        std::string key;
        double value;      // as read, before any rounding to the control's float
        std::string text;  // as given
    };

    bool fail(std::string reason);
    bool takeNumber(const std::string& option, const std::string& text, double& number);
    bool takeDate(const std::string& text);
    bool takeBodies(const std::string& text);
    bool takeMode(const std::string& text);
    bool takeSize(const std::string& text);
    // The radius that gives the --size, from the ring built at the panel's values; false
    // (error() says why) when the radius range cannot reach it.
    bool fitSize(ofxControlPanel& panel);
    // Applies the overrides to the panel after loading, refusing any outside its control's range.
    bool applyOverrides(ofxControlPanel& panel);
    void buildRing(ofxControlPanel& panel, RingSweep& sweep) const;

    Action chosen = Action::Window;
    std::string why;
    std::string exportPath;
    std::string settingsPath;
    bool force = false;
    std::vector<Override> overrides;
    bool sizeGiven = false;
    bool radiusGiven = false;
    std::string sizeText;          // as given
    double sizeInnerDiameter = 0;  // mm
};
