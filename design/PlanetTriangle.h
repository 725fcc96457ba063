#pragma once
// The ring's cross-section from three bodies: their heliocentric positions (astronomical units,
// ecliptic x and y) as corners, wound clockwise seen from +z, scaled into ring units
// (millimetres). Reads the caller's positions, writes only the arrays it is handed; no panel, no GL.

class PlanetTriangle {
public:
    static constexpr int bodyRowCount = 10;  // rows of bodyPositions: BodyIndex 0 to 8 and row 9

    // bodyPositions: bodyRowCount rows of x, y, z, as Planet::getCoordinates fills them. Kept by
    // pointer: the triangle follows the caller's positions.
    explicit PlanetTriangle(const double (*bodyPositions)[3]);

    // The winding of bodies b0, b1, b2 (panel order): order[0] = b0, then (b1, b2) when the
    // corners already run clockwise, else (b2, b1); a degenerate triangle gets (b0, b2, b1).
    // Decided in single precision on the unscaled corners.
    void windingOrder(const int bodies[3], int order[3]) const;

    // The corners of the bodies in order, times scale (ring units per astronomical unit), each
    // product in double and rounded to float.
    void scaledCorners(const int order[3], float scale, float triangleX[3], float triangleY[3]) const;

    // Both steps: the corners that the ring sweeps for these bodies at this scale.
    void build(const int bodies[3], float scale, int order[3], float triangleX[3], float triangleY[3]) const;

    // Twice the signed area of the unscaled triangle b0, b1, b2 in single precision, positive
    // when the corners run counter-clockwise seen from +z; the winding test's figure.
    float doubleSignedArea(const int bodies[3]) const;

private:
    const double (*positions)[3];
};
