#pragma once
// The user's parameters, each written once: its settings key (or none), the panel it is on and
// its label, its kind, range, unit and default, its command-line option, and where it lives in a
// RingDesign. The panel's controls, the command line's parser and usage text, the settings
// reader and the readout's units are all made from these rows. Data only: no panel, no GL.

#include <string>
#include <vector>

#include "design/RingDesign.h"

class ParameterTable {
public:
    enum class Kind { Number, Choice, Text };

    struct Parameter {
        const char* key;    // the element in its document, or nullptr when it is not stored
        int panel;          // 0 "planet settings", 1 "triangle settings", 2 "shape settings", 3 "making
                            // settings"; -1 none
        const char* label;  // as the panel shows it
        Kind kind;
        bool whole;                     // an int slider: keys and typed values give whole numbers
        double defaultValue, min, max;  // a choice: the item index and the first and last index;
                                        // a text: max is the most characters (UTF-8) it holds
        const char* unit;               // "mm", "mm/AU", or "" when the value has none
        // The command-line option that sets it, "--scale"; an option that sets several rows at
        // once (--date, --bodies) names each of them. nullptr when the command line has none.
        const char* option;
        const char* optionValue;  // how usage names the option's value: "MM_PER_AU"
        const char* help;         // usage's words for it
        std::vector<std::string> items;        // a choice's items as the panel lists them
        std::vector<std::string> optionNames;  // a choice's names as its option takes them, and
                                               // its items' keys in the design document
        // The value in a design, and setting it (a choice's index, a number as the panel holds it).
        double (*get)(const RingDesign& design);
        void (*set)(RingDesign& design, double value);
        // Where it is stored: false for the eleven values of controlPanelxml, true for every
        // value added since, which the design document beside it holds.
        bool designDocument = false;
        // A text's default, value and setting; and why a text cannot be taken, or "" when it can.
        const char* defaultText = "";
        std::string (*getText)(const RingDesign& design) = nullptr;
        void (*setText)(RingDesign& design, const std::string& text) = nullptr;
        std::string (*refusalOf)(const std::string& text) = nullptr;
        // A number the window offers as a list, not a slider: "free" (the value 0, not held),
        // then min to max by this step; the items' keys are the numbers ("6", "6.5"). 0 for a
        // slider.
        double listStep = 0;
    };

    // In the order of the panel's controls, which is the order of each document's keys.
    static const std::vector<Parameter>& parameters();
    // The row of a settings key or of a label; nullptr when there is none.
    static const Parameter* byKey(const std::string& key);
    static const Parameter* byLabel(const std::string& label);

    // The panels' names, by panel number, with the last, "about trivolute.app", holding no
    // parameter; makingPanel is "making settings".
    static constexpr int makingPanel = 3;
    static const std::vector<std::string>& panelNames();
    // The body lists' items, by body index ("Marcury" is the program's own spelling), and the
    // names the command line takes for them.
    static const std::vector<std::string>& bodyItems();
    static const std::vector<std::string>& bodyOptionNames();

    // Whether the design keeps only whole numbers of a number row ("cycle:"), as its setter
    // truncates; an int slider whose value the design keeps as it is ("parameter:") holds fractions.
    static bool holdsWholeNumbers(const Parameter& row);
    // The index of a choice's item by its key (its option name), or -1 when it has none such.
    static int choiceIndex(const Parameter& row, const std::string& key);

    // The rows of the moment's sky, time of day and zone.
    static const Parameter& sky();
    static const Parameter& time();
    static const Parameter& zone();

    // --tolerance: not a control, but part of the design.
    static const Parameter& tolerance();
    // The inscription's letter height, depth and angle: numbers of the design kept in the design
    // document, on the panel "inscription" (--inscription-height, -depth, -angle). The height's
    // default, 0, stands for the band's height less 1 mm, at most 2 mm.
    static const std::vector<Parameter>& inscriptionNumbers();
    // The inscription's text, kept in the design document, on the same panel; no option of its
    // own in the table, as --inscription and --inscription-suggested are the command line's.
    // Any text up to InscriptionText's longest: what the pipeline cannot cut it refuses, with why.
    static const Parameter& inscriptionText();
    // The panel "inscription": its text, then its numbers, in the order of the panel's controls.
    static std::vector<const Parameter*> inscriptionRows();
    static int inscriptionPanel();
    // The lowest value a number row's control and its stored value take: its range's, or its
    // default where that lies below (the letter height's 0, the automatic height).
    static double lowestStored(const Parameter& row);
    // How the ring is made: its bore and dome, the process, the material, a casting's shrinkage
    // (--bore, --dome, --process, --metal, --shrinkage), on "making settings" and kept in the
    // design document.
    static const std::vector<Parameter>& makingChoices();
    // "band width:" (--band-width): the band's height in mm that the scale is worked out for,
    // 0 when the scale is the one given; on "making settings" as a list (listStep), kept in the
    // design document.
    static const Parameter& bandWidth();
    // Every row the window has a control for and a document keeps, in the order of the panel's
    // controls: the table's rows with a key, then the making choices and "band width:".
    static const std::vector<const Parameter*>& storedRows();
    // A list number's items (listStep): the keys and the texts shown, "free" first.
    static std::vector<std::string> listKeys(const Parameter& row);
    static std::vector<std::string> listItems(const Parameter& row);
    // The number a list number's key stands for: 0 for "free", or -1 when it is no item's key.
    static double listValue(const Parameter& row, const std::string& key);
    // The key of the item nearest a list number's value ("free" for 0).
    static std::string listKey(const Parameter& row, double value);
};
