#pragma once
// The one chain from a design to a ring: positions for the date, the three bodies' triangle wound
// and scaled, the section swept into the file's solid, and its measures. Each stage is a pure
// function of what it is handed, with no shared state, so rings can be built on many threads at
// once; the window calls the stages one by one (it keeps the positions between them), the command
// line, a batch and the web page call build. No GL, no panel.

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "design/PlanetTriangle.h"
#include "design/RingDesign.h"
#include "ephemeris/ModelOffset.h"
#include "ephemeris/UtcInstant.h"
#include "ring/InscriptionCut.h"
#include "ring/RingMeasure.h"
#include "ring/Metals.h"
#include "ring/RingSolid.h"
#include "ring/RingVerdict.h"
#include "ring/SelfCrossing.h"
#include "ring/SweptSolid.h"
#include "ring/WallMeasure.h"

// The positions of every body for a design's day: rows 0 (the Sun, at the origin) to 9 of x, y,
// z in astronomical units, heliocentric ecliptic, as Planet::getCoordinates writes them.
struct BodyPositions {
    double rows[PlanetTriangle::bodyRowCount][3] = {};
};

// The instant a design names and the other sky at it: what the readout and --info tell beside
// the ring, and the plan views' hollow marks.
struct SkyMoment {
    UtcInstant instant;
    // Empty, or why the design's time and zone name no instant (the positions are then those of
    // its date at 00:00 UTC, the instant above).
    std::string problem;
    // The positions of the sky the design does not use, at the same instant; rows the model has
    // no position for (Mercury before about 1016) hold NaN.
    BodyPositions other;
    // The model's ring corners against the precise ones for the design's bodies and scale.
    ModelOffset offset;
};

// The ring's section: the three bodies in their winding order, scaled to millimetres.
struct RingTriangle {
    int order[3] = {0, 0, 0};
    float x[3] = {0, 0, 0};
    float y[3] = {0, 0, 0};
};

// What the design's inscription made of the solid.
struct RingInscription {
    bool cut = false;
    double letterHeight = 0, depth = 0;  // mm
    double area = 0;                     // mm^2 of ink on the bore
    double removedVolume = 0;            // mm^3
    double thinnestStroke = 0;           // mm, the narrowest groove (see InscriptionLayout)
    // The letters' edges on the bore, closed loops in the solid's millimetres as cut (before a
    // cast ring's shrinkage): what the window's ring views draw of them.
    std::vector<std::vector<ofVec3f>> outlines;
};

// Everything the chain made for one design.
struct RingBuild {
    RingDesign design;
    BodyPositions positions;
    RingTriangle triangle;
    RingSolid solid;
    RingMeasure measure;
    RingInscription inscription;
    SkyMoment moment;
    // Empty when the solid can be written; otherwise why not, worst first.
    std::string refusal;
    // The verdict, measured on the solid as it is written (inscription and bore included): where
    // it crosses itself, its thinnest wall through the metal, the facts the rules were given,
    // every rule that fails and the verdict's line ("cast in metal: ready"). Empty problems and
    // line when the solid was refused before it was judged.
    bool crosses = false;
    SelfCrossing::Crossing crossing;
    WallMeasure::Wall wall;
    VerdictFacts facts;
    std::vector<std::string> problems;
    std::string verdict;
};

// A file's solid with the values it was swept from: the solid that solving a size made at the
// radius it found, handed to the build of the design with that radius, which then takes it as
// its own instead of sweeping it again (the same samples and vertices, to the bit). A plain
// value: each build owns its own.
struct SweptRing {
    bool made = false;
    int shapeMode = 0, cycle = 0;
    float radius = 0, parameter = 0;
    double tolerance = 0;
    float x[3] = {0, 0, 0}, y[3] = {0, 0, 0};  // the triangle's corners
    // Its deviation is NaN while not measured (the size's solve needs only its samples and
    // vertices); the build measures it.
    RingSolid solid;
};

class RingPipeline {
public:
    enum Sky { model = 0, precise = 1 };  // RingDesign::sky

    // The UTC instant of the design's date, time and zone: false, with the reason, for a time or
    // zone it cannot read, a local time the zone skipped or had twice, or (precise sky) an
    // instant outside the years the theory covers.
    static bool instant(const RingDesign& design, UtcInstant& out, std::string& problem);
    // The design's sky at its instant. The model gets the instant's UTC date, hour and minute
    // (its own calendar keeps 0 h of that day); a design whose instant cannot be had gets its
    // date at 00:00 UTC, which is what the model has always been asked for.
    static BodyPositions positions(const RingDesign& design);
    // The instant, the other sky and how far the model is off, for positions of the design's sky.
    static SkyMoment moment(const RingDesign& design, const BodyPositions& positions);
    // TT - UTC at the instant, in seconds (UtcInstant::ttMinusUtcSeconds: the leap-second table
    // from 1972). Not in the web page's build, which has no leap-second table and asks for none.
    static double ttMinusUtc(const UtcInstant& at);
    // Why a time of day or a zone cannot be taken ("" when it can): the table's check of the texts.
    static std::string timeRefusal(const std::string& text);
    static std::string zoneRefusal(const std::string& text);
    // The design's three bodies as rows of the positions: clamped to the bodies 0 to 8, as a
    // damaged settings file could hold anything. Here, so that the sky stage needs nothing of the
    // rest of the chain.
    static void bodiesOf(const RingDesign& design, int bodies[3]) {
        for (int k = 0; k < 3; ++k) bodies[k] = std::min(std::max(design.bodies[k], 0), 8);
    }
    static RingTriangle triangle(const RingDesign& design, const BodyPositions& positions);
    // What the sweep takes for this design and triangle; the triangle must outlive it.
    static SweepInput sweepInput(const RingDesign& design, const RingTriangle& triangle);
    // The file's solid, sampled for the design's tolerance. Unmeasured (measured false), its
    // deviation is NaN and the rest the same: for a solid that is measured or solved on, not
    // written.
    static RingSolid solid(const RingDesign& design, const RingTriangle& triangle, bool measured = true);
    // Whether swept holds the file's solid of this design and triangle.
    static bool sweeps(const SweptRing& swept, const RingDesign& design, const RingTriangle& triangle);
    // Why this solid is not written, the worst first, or empty: no triangle, a band through or
    // touching the axis (as the readout's third line names them), then a surface that does not
    // close or faces inward.
    static std::string refusalOf(const RingMeasure& measure, const RingSolid& solid);
    // Cuts the design's inscription (none when its text is empty) into the bore of the solid,
    // which the bore describes; without a bore (nullptr: the inside as drawn, the triangle's own
    // side, or a comfort dome that moves up and down round the ring) there is nothing to cut into. Empty when done, else why not, the solid untouched.
    // Without measureStroke the thinnest stroke, a judgement of the letters that takes most of the
    // stage's time and no file holds, is left 0.
    // The thinnest stroke (mm) of the design's text laid out with capitals letterHeight high, as
    // inscribe measures it; 0 when the text cannot be laid out. What a judged build measures
    // after it has handed its letters on.
    static double thinnestStroke(const RingDesign& design, double letterHeight);
    static std::string inscribe(const RingDesign& design, const SweptBore* bore, RingSolid& solid,
                                RingInscription& out, bool measureStroke = true);
    // The whole chain: positions, triangle, the sky moment, the solid with its bore and
    // inscription, measured and judged; for a cast ring with a shrinkage, the solid is then the
    // pattern, larger by the shrinkage (the file to print the pattern from), while the measures,
    // the facts and the verdict stay those of the cast ring.
    // swept: the solid of a size's solve (radiusForInnerDiameter), taken when it is this
    // design's (sweeps), else the solid is swept anew.
    static RingBuild build(const RingDesign& design, SweptRing swept = SweptRing());
    // What a file needs, for --export and the batch: the same chain but for the other sky and the
    // model's offset, which cost the precise sky's series and the leap-second table and which no
    // file holds (moment.other and moment.offset stay empty; moment.instant and moment.problem
    // are build's), and of the judgement only whether the solid crosses itself, which refuses it
    // (the wall through the metal, which takes most of a build, the problems and the verdict
    // line stay empty, and so does the inscription's thinnest stroke), nor how far the solid
    // strays from the design (its deviation is NaN; the sample count is the same, within the
    // tolerance as the sweep decides it). Its solid, measures, crossing and refusal are build's,
    // to the bit.
    static RingBuild buildForFile(const RingDesign& design, SweptRing swept = SweptRing());
    // What the window shows and writes: buildForFile's chain (no other sky, no model's offset),
    // judged as build judges it (the wall through the metal, every rule, the verdict's line), its
    // deviation measured. Its solid, measures, crossing and refusal are buildForFile's, to the bit.
    // An abandon flag that turns true stops the wall's search soon after, and the judgement
    // before it starts when it turns true while `measured` runs: the build is then unfinished
    // and only for dropping. `measured`, when given, is called with the build once its
    // solid is made and measured and before it is judged (not for a solid refused before then):
    // what the readout's sizes need, well before the verdict.
    static RingBuild buildJudged(const RingDesign& design, const std::atomic<bool>* abandon = nullptr,
                                 const std::function<void(const RingBuild&)>& measured = nullptr);
    // The design's bore swept round its triangle (as drawn: the solid as it is), with the bore
    // described for the inscription when it is a surface of revolution (else bore.samples is 0).
    // Empty when done, else why not (twist turns the section, which no bore follows).
    static std::string bored(const RingDesign& design, const RingTriangle& triangle, RingSolid& solid,
                             RingMeasure& measure, SweptBore& bore);
    // The material the ring is weighed in: the design's metal, or the resin or plastic a
    // process prints in.
    static const Metal& materialOf(const RingDesign& design);
    // Judges the build's solid for the design's process: the crossing, the wall, the verdict.
    // A solid that crosses itself is refused.
    static void judge(RingBuild& build, const std::atomic<bool>* abandon = nullptr);

    // The radius that gives the file's solid this inner diameter (mm), for the design's other
    // values: solved in closed form on the solid, again when the solid at the new radius takes
    // another number of samples. atRadius, when given, gets the solid at the float of the radius
    // returned, when the solve made it (its `made` says so), for the build of that design.
    static double radiusForInnerDiameter(const RingDesign& design, const RingTriangle& triangle,
                                         double innerDiameter, SweptRing* atRadius = nullptr);

    // The band heights "band width:" and --band-width ask for, mm: from a thin stacking band to
    // a broad one (ring-making notes: bands are rarely over 12 mm high).
    static constexpr double narrowestBand = 1, widestBand = 12;
    // "triangle scale:"'s range, mm/AU.
    static constexpr double lowestScale = 0.2, highestScale = 20;
    // The scale (mm/AU) whose file solid is a band of this height (its extent along the axis),
    // for the design's other values, found within the scale's range (0.2 to 20 mm/AU): the
    // band's height grows with the scale in every mode (the triangle grows, a wave's lift and a
    // twist's turn do not shrink it). `reached` is false when no scale of the range gives that
    // height; lowest and highest are the heights at the range's ends.
    struct BandScale {
        bool reached = false;
        double scale = 0;
        double lowest = 0, highest = 0;  // mm
    };
    static BandScale scaleForBandHeight(const RingDesign& design, double bandHeight);
    // Whether the build's solid is one of revolution with nothing cut into it (ShapeMode::revolves):
    // it cannot cross itself, and its section's width is its thinnest wall through the metal.
    static bool revolvesUncut(const RingBuild& build);

private:
    // How much of the chain a build runs: everything; the file's (the instant only, and of the
    // judgement the crossing); the file's, judged whole. swept: see build.
    enum class Stages { whole, file, judgedFile };
    static RingBuild buildWith(const RingDesign& design, Stages stages, SweptRing& swept,
                               const std::atomic<bool>* abandon = nullptr,
                               const std::function<void(const RingBuild&)>& measured = nullptr);
    // The part of judge that refuses: whether the solid crosses itself, and where.
    static void judgeCrossing(RingBuild& build);
    // moment() without the other sky and the offset: the instant, or the date at 00:00 UTC and why.
    static SkyMoment instantMoment(const RingDesign& design);
};
