#pragma once
// The ring's solid with a bore: the section of each sample, placed by its shape mode, made the
// smallest convex shape holding the triangle and the bore's profile (BoreProfile), swept round
// the axis at as many samples as keep the file within a tolerance of the design. The bore stays
// a cylinder (or its dome) about the axis in every mode that keeps a section's turn; "twist"
// turns the section round the ring, and a bore that kept still under it would trade its corners
// from sample to sample, so it takes none. Millimetres, the axis y; no GL.

#include "ring/BoreProfile.h"
#include "ring/InscriptionCut.h"
#include "ring/RingSolid.h"
#include "ring/SweptSolid.h"

class BoredSweep {
public:
    // Whether a bore can be swept in this shape mode: every mode but twist.
    static bool takesBore(int shapeMode);

    // The solid at `samples` samples, the bore's corners just outside shape.radius so that their
    // chords between samples touch it. When the bore is a surface of revolution (flat, or a dome
    // over a band whose top and bottom keep their heights round the ring), bore describes it for
    // the inscription's cut and true is returned; otherwise bore->samples is 0.
    // A comfort bore's dome that a corner of the triangle would cut moves the triangle out from
    // the axis by the least that clears it, into moved (mm; 0 when none is needed).
    static RingSolid sweep(const SweepInput& input, const BoreProfile::Shape& shape, int samples,
                           double tolerance, SweptBore* bore, double* moved = nullptr);
    // The fewest samples that keep the triangle's sides and the bore's circle within tolerance.
    static int samplesFor(const SweepInput& input, const BoreProfile::Shape& shape, double tolerance);
    static RingSolid sweepWithin(const SweepInput& input, const BoreProfile::Shape& shape, double tolerance,
                                 SweptBore* bore, double* moved = nullptr);
};
