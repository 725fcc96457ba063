#pragma once
// The program without a window: parses the arguments, reads the stored settings (or the file
// --settings names, never written) into a RingDesign through the table of parameters, overrides
// them option by option, builds the ring through the one pipeline and exports it, prints its
// sheet, draws its picture or its product sheet, or makes a whole batch of orders. Opens no
// display; writes nothing but the --export, --render or --sheet file or the batch's files. Only
// --render and --sheet load the picture and sheet library (OSMesa, cairo, pango: RingShowing).

#include <ostream>
#include <string>
#include <vector>

#include "design/ParameterTable.h"
#include "design/RingDesign.h"
#include "design/RingPipeline.h"
#include "views/PictureOptions.h"

class CommandLine {
public:
    enum class Action { Window, Export, Info, Render, Sheet, Batch, Help, Version };
    static constexpr int badInputStatus = 2;

    // False when the arguments are not understood; error() then names the option and what it
    // accepts. Values are checked here as far as they can be without the settings.
    bool parse(int argc, const char* const* argv);
    bool parse(const std::vector<std::string>& arguments);
    Action action() const { return chosen; }
    const std::string& error() const { return why; }

    // Carries out a parsed Export, Info, Batch, Help or Version; the exit status: 0 when done,
    // 2 when refused or not written (for a batch: when any row was), with one line on err.
    int run(std::ostream& out, std::ostream& err);

    // The design the options make of `stored` (the settings' design): false, with error()
    // saying why, when an option's value is outside its range or a size cannot be reached.
    bool designFrom(const RingDesign& stored, RingDesign& design);
    // The file's solid that designFrom's solve of --size made at the radius it set, for the
    // design's build (RingPipeline::build takes it when it is that design's); empty without
    // --size. Handed over once: what is left is empty.
    SweptRing takeSwept() { return std::move(swept); }
    // The stored design: the user's settings file, or the one --settings names. False, with
    // error() saying why, when a named file cannot be read.
    bool storedDesign(RingDesign& design);

    const std::string& exportPath() const { return exportTo; }
    bool replaces() const { return force; }

    // The ring's sheet: sizes, band, wall, volume, weights, the file's sampling and what stands in
    // the way of making it.
    static std::string sheet(const RingBuild& build);
    // The moment's sky, its instant in UTC and TT - UTC, the chosen bodies' positions in AU with
    // nine decimals, and how far the model's corners are from the precise ones.
    static std::string skySheet(const RingBuild& build);
    static std::string usage();
    // The options that set a value of the ring's design (what a batch's columns may name).
    static std::vector<std::string> designOptions();
    static std::string version();

private:
    struct Override {
        const ParameterTable::Parameter* row;
        double value;      // a number as read, before any rounding to float, or a choice's index
        std::string option;
        std::string text;  // as given; a text row's value
    };

    bool fail(std::string reason);
    bool takeOption(const std::string& option, const std::string& value);
    bool takeNumber(const ParameterTable::Parameter& row, const std::string& option, const std::string& text);
    bool takeChoice(const ParameterTable::Parameter& row, const std::string& option, const std::string& text);
    bool takeDate(const std::string& text);
    bool takeBodies(const std::string& text);
    bool takeSize(const std::string& text);
    // --render FILE.png or --sheet FILE.pdf: the file and its extension, in any case.
    bool takeShowFile(const std::string& option, const std::string& value, const char* extension);
    // Draws the picture or the sheet of a build through the loadable library; the exit status.
    int show(const RingBuild& build, std::ostream& out, std::ostream& err);

    Action chosen = Action::Window;
    std::string why;
    std::string exportTo;
    std::string settingsPath;
    std::string batchPath, batchFolder;
    bool force = false;
    std::string renderTo, sheetTo;
    PictureView view = PictureView::threeQuarter;
    int pictureWidth = PictureOptions::defaultWidth, pictureHeight = PictureOptions::defaultHeight;
    std::vector<Override> overrides;
    std::vector<std::string> given;  // the options given, to refuse one given twice
    std::string inscription;  // as given, UTF-8, checked
    bool inscriptionGiven = false, inscriptionSuggested = false;
    bool sizeGiven = false;
    std::string sizeText;          // as given
    double sizeInnerDiameter = 0;  // mm
    SweptRing swept;               // the solve's solid at the radius it found
    // --band-width: the band's height in mm that the scale is worked out for (0: not given).
    double bandWidth = 0;
    std::string bandWidthText;
};
