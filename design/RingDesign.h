#pragma once
// Everything that defines one ring, as a plain value: the moment and the three bodies, how the
// triangle is scaled and revolved, and how finely the file follows the design. The window's
// panel, the command line, a batch row and the web page each turn their own input into one of
// these in one place; RingPipeline makes the ring from it. Units in the names' comments.

#include <string>

struct RingDesign {
    int year = 0, month = 0, day = 0;  // a day past the month's end counts on into the next month
    // The moment's time of day and zone as given ("20:17", "Europe/Paris" or "+05:30"), read by
    // RingPipeline::instant; the date above is a day of that zone.
    std::string time, zone;
    int sky = 0;                       // "sky:", 0 the model (Planet), 1 the precise sky (PreciseSky)
    int bodies[3] = {0, 0, 0};         // body index 0 (Sun) to 8 (Neptune), in the panel's order
    float scale = 0;                   // "triangle scale:", millimetres per astronomical unit
    float radius = 0;                  // "radius(mm):", millimetres
    int shapeMode = 0;                 // a row of the shape modes' table
    int cycle = 0;                     // "cycle:", whole waves or turns round the ring
    float parameter = 0;               // "parameter:", the mode's amplitude
    double tolerance = 0;              // millimetres the file may stray from the designed surface
    // Cut into the inside of the band (UTF-8, empty for none): its capitals' height (0: the
    // band's height less 1 mm, at most 2 mm), its depth, and the angle it is centred on (degrees
    // about the axis, 0 toward the viewer of "Ring:front").
    std::string inscription;
    float inscriptionHeight = 0, inscriptionDepth = 0, inscriptionAngle = 0;
    // How it is made: the inside ("bore:", a BoreProfile kind, and a comfort bore's dome in mm),
    // the process ("made by:", a row of MakingProcesses), the material ("metal:", a row of
    // Metals; a process printed in resin or plastic is made of its own) and, for casting, the
    // shrinkage the pattern is scaled up by (percent).
    int bore = 0;
    float dome = 0;
    int process = 0;
    int metal = 0;
    float shrinkage = 0;
    // "band width:": the band's height in mm the scale is worked out for (RingPipeline::
    // scaleForBandHeight), held while the other values change; 0 when the scale is as given.
    float bandWidth = 0;

    // The table's defaults (ParameterTable): what a missing settings file gives.
    static RingDesign defaults();
    bool operator==(const RingDesign& other) const;
    bool operator!=(const RingDesign& other) const { return !(*this == other); }
};
