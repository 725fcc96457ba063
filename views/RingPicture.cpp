/*
 * Draws a ring's triangle mesh as a studio picture with off-screen OpenGL (OSMesa) and packs a
 * finished picture into PNG bytes. Rendering first checks the mesh and the size, picks how many
 * samples a pixel gets, and hands the drawing to a short-lived thread. There the camera is fitted
 * to the vertices, the ground goes down first with a shadow blurred on the CPU, and the ring
 * follows with normals worked out per triangle corner. The samples come back bottom row first and
 * are averaged into top-first colour and coverage. The GL objects and the context last for one
 * picture only, so nothing is kept from one call to the next.
 */
#include "views/RingPicture.h"

// Must stand before the GL headers: it makes them declare the functions newer than GL 1.1, whose
// types the Gl table below takes with decltype.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/osmesa.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "kit/ofConstants.h"

// metalNamed picks entries by position, so an entry inserted or moved here means changing its
// indices too. Each entry holds a name, the reflectance at face-on view as red, green and blue,
// and a roughness from 0 (mirror) to 1 (matt). The reflectances are linear light: the metal's
// shader applies the 1/2.2 gamma at its end.
const MetalLook RingPicture::metals[RingPicture::metalCount] = {
    {"sterling silver", {0.950f, 0.930f, 0.880f}, 0.10f},
    {"yellow gold", {1.000f, 0.720f, 0.300f}, 0.10f},
    {"white gold", {0.820f, 0.800f, 0.760f}, 0.12f},
    {"rose gold", {0.980f, 0.620f, 0.500f}, 0.10f},
    {"platinum", {0.680f, 0.650f, 0.600f}, 0.14f},
    {"palladium", {0.730f, 0.700f, 0.660f}, 0.14f},
    {"titanium", {0.540f, 0.500f, 0.450f}, 0.30f},
    {"stainless steel", {0.580f, 0.580f, 0.580f}, 0.22f},
    {"bronze", {0.880f, 0.620f, 0.400f}, 0.18f},
    // Not metals: a light resin and a plastic, shown as satin surfaces of their own colour.
    {"resin", {0.520f, 0.540f, 0.560f}, 0.65f},
    {"plastic", {0.480f, 0.480f, 0.470f}, 0.80f},
};

// Looks for key words anywhere in the name, whatever their case, and the first hit in the order
// below wins. "18k White Gold" becomes "18k white gold", matches none of the words down to
// plastic, then hits "white" and gives metals[2]. A name with no known word gives null, which the
// caller has to handle.
const MetalLook* RingPicture::metalNamed(const std::string& name) {
    std::string lower = name;
    // The parameter is unsigned char because tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
    if (has("silver")) return &metals[0];
    if (has("platinum")) return &metals[4];
    if (has("palladium")) return &metals[5];
    if (has("titanium")) return &metals[6];
    if (has("steel")) return &metals[7];
    if (has("bronze")) return &metals[8];
    if (has("resin")) return &metals[9];
    // "pla" is also the start of "platinum", so this test has to stay below the platinum one.
    if (has("plastic") || has("pla")) return &metals[10];
    // The coloured golds come before plain "gold", which would otherwise claim "white gold" and
    // "rose gold" as yellow.
    if (has("white")) return &metals[2];
    if (has("rose") || has("red") || has("pink")) return &metals[3];
    if (has("gold")) return &metals[1];
    return nullptr;
}

namespace {

// The background, in bytes so that the ground's shader gives back exactly these where it is unshaded.
constexpr int backgroundBytes[3] = {246, 245, 242};

// Pixels drawn for one picture pixel are at most this many, across the supersampling.
constexpr double drawnPixelBudget = 40e6;
// Counted along one side: 3 means 3 x 3, nine samples for each picture pixel.
constexpr int largestSupersampling = 3;
// Faces meeting at more than this keep their own normals: the edge is drawn sharp.
constexpr double creaseDegrees = 40;

// Geometry is worked out in double and goes back to float only when handed to GL or to a
// PictureCamera.
struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec vec(const ofVec3f& v) { return {v.x, v.y, v.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged instead of dividing by zero; shadedCorners relies on this to
// recognise triangles without area.
Vec normalized(Vec a) {
    double l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1 / l) : a;
}

// The GL entry points, taken from OSMesa itself: a process that also links libGL (the window's)
// would otherwise reach libGL's dispatch, which knows nothing of this context.
#define GL_FUNCTIONS(F) \
    F(Viewport) \
    F(ClearColor) \
    F(Clear) \
    F(Enable) \
    F(Disable) \
    F(CullFace) \
    F(DepthFunc) \
    F(ColorMask) \
    F(CreateShader) \
    F(ShaderSource) \
    F(CompileShader) \
    F(GetShaderiv) \
    F(GetShaderInfoLog) \
    F(CreateProgram) \
    F(AttachShader) \
    F(BindAttribLocation) \
    F(LinkProgram) \
    F(GetProgramiv) \
    F(GetProgramInfoLog) \
    F(UseProgram) \
    F(DeleteShader) \
    F(DeleteProgram) \
    F(GetUniformLocation) \
    F(Uniform1f) \
    F(Uniform1i) \
    F(Uniform3f) \
    F(Uniform4f) \
    F(UniformMatrix4fv) \
    F(VertexAttribPointer) \
    F(EnableVertexAttribArray) \
    F(DisableVertexAttribArray) \
    F(VertexAttrib3f) \
    F(DrawArrays) \
    F(GenTextures) \
    F(BindTexture) \
    F(TexImage2D) \
    F(TexParameteri) \
    F(DeleteTextures) \
    F(PixelStorei) \
    F(Finish) \
    F(GetError)

// One pointer per function in the list above, typed from the header's declaration and null until
// load fills it. To use another GL function, add its name without the "gl" to the list. load stops
// at the first name OSMesa does not know and leaves the later pointers null, so nothing may be
// called through the table after it returns false.
struct Gl {
#define DECLARE(name) decltype(&gl##name) name = nullptr;
    GL_FUNCTIONS(DECLARE)
#undef DECLARE

    bool load(std::string& missing) {
// The macro pastes and quotes the name: Viewport looks up "glViewport" and stores the result in
// the member Viewport.
#define TAKE(name)                                                                   \
    name = reinterpret_cast<decltype(&gl##name)>(OSMesaGetProcAddress("gl" #name)); \
    if (!name) {                                                                     \
        missing = "gl" #name;                                                        \
        return false;                                                                \
    }
        GL_FUNCTIONS(TAKE)
#undef TAKE
        return true;
    }
};

// Used by both programs. There is no model matrix: the mesh's own coordinates are the world's, so
// positions and normals pass through unchanged. groundUv runs from 0 at the shadow's corner to 1
// at the opposite side; the metal's shader does not read it.
const char* const vertexShader = R"(#version 120
attribute vec3 position;
attribute vec3 normal;
uniform mat4 viewProjection;
uniform vec4 groundFrame;  // x and z of the shadow's corner, 1 / its width and depth
varying vec3 worldPosition;
varying vec3 worldNormal;
varying vec2 groundUv;
void main() {
    worldPosition = position;
    worldNormal = normal;
    groundUv = (position.xz - groundFrame.xy) * groundFrame.zw;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Polished metal in a photographer's studio: a bright ceiling over a grey horizon and a dark
// floor, three soft boxes (a large one above and in front, strips at the right and behind on the
// left), their highlights as key, fill and rim lights, Schlick's Fresnel term turning the
// reflection white at grazing angles, and a contact shade where the metal nears the ground.
const char* const metalShader = R"(#version 120
uniform vec3 eye;
uniform vec3 reflectance;
uniform float roughness;
uniform float groundY;
uniform float ringSize;
varying vec3 worldPosition;
varying vec3 worldNormal;
float softBox(vec3 d, vec3 axis, float width) {
    float spread = width * (1.0 + 2.5 * roughness);
    return smoothstep(cos(spread), cos(spread * 0.45), dot(d, axis));
}
vec3 studio(vec3 d) {
    vec3 c = mix(vec3(0.40), vec3(1.00), smoothstep(-0.10, 0.70, d.y));
    c = mix(c, vec3(0.16), smoothstep(-0.02, -0.45, d.y));
    c += 2.6 * softBox(d, normalize(vec3(-0.35, 1.0, 0.55)), 0.55);
    c += 1.5 * softBox(d, normalize(vec3(1.0, 0.30, 0.25)), 0.22);
    c += 1.1 * softBox(d, normalize(vec3(-0.85, 0.35, -0.70)), 0.20);
    return c;
}
float highlight(vec3 n, vec3 v, vec3 l, float power) {
    vec3 h = normalize(normalize(l) + v);
    return pow(max(dot(n, h), 0.0), power);
}
void main() {
    vec3 n = normalize(worldNormal);
    vec3 v = normalize(eye - worldPosition);
    if (dot(n, v) < 0.0) n = normalize(n - 1.01 * dot(n, v) * v);
    vec3 r = reflect(-v, n);
    float cosine = clamp(dot(n, v), 0.0, 1.0);
    vec3 fresnel = reflectance + (vec3(1.0) - reflectance) * pow(1.0 - cosine, 5.0);
    vec3 light = mix(studio(r), 0.55 * studio(n), roughness);
    float power = mix(600.0, 40.0, roughness);
    light += 3.0 * highlight(n, v, vec3(-0.5, 0.9, 0.8), power);
    light += 1.2 * highlight(n, v, vec3(0.9, 0.4, 0.4), power);
    light += 2.0 * highlight(n, v, vec3(0.1, 0.5, -1.0), power);
    vec3 c = fresnel * light + 0.06 * reflectance;
    float lift = (worldPosition.y - groundY) / max(ringSize, 1e-3);
    c *= mix(0.55, 1.0, smoothstep(0.0, 0.12, lift));
    // Exposure on the brightness alone, so that a bright gold stays gold rather than turning white.
    float brightness = max(max(c.r, c.g), max(c.b, 1e-4));
    c *= (1.0 - exp(-1.3 * brightness)) / brightness;
    gl_FragColor = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
}
)";

// The background colour is already in display values, so no gamma is applied here, unlike in the
// metal's shader. Where the shadow is 0 the colour passes through unscaled, and the ground's
// square blends into the cleared frame without a visible border.
const char* const groundShader = R"(#version 120
uniform sampler2D shadow;
uniform vec3 background;
varying vec2 groundUv;
void main() {
    gl_FragColor = vec4(background * (1.0 - texture2D(shadow, groundUv).r), 1.0);
}
)";

// A 4x4 matrix, column-major as GL takes it.
struct Matrix {
    // Row r of column c is m[c * 4 + r]. Everything starts at zero, so the builders set only the
    // entries that differ, including any 1 on the diagonal.
    float m[16] = {};
};

// Gives a times b, so b acts on a point first; viewProjection depends on that order.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += double(a.m[k * 4 + row]) * b.m[c * 4 + k];
            r.m[c * 4 + row] = float(s);
        }
    return r;
}

// World to clip space. The up direction is rebuilt at right angles to the view, so camera.up need
// only be roughly up, but it must not be parallel to the view: right would then be zero and the
// picture would collapse.
Matrix viewProjection(const PictureCamera& camera, double aspect) {
    Vec eye = vec(camera.eye), forward = normalized(vec(camera.target) - eye);
    Vec right = normalized(cross(forward, vec(camera.up)));
    Vec up = cross(right, forward);
    Matrix view;
    // GL's eye space looks down its negative z, hence the reversed forward as the third row. The
    // fourth column moves the eye to the origin.
    const Vec rows[3] = {right, up, forward * -1};
    for (int i = 0; i < 3; ++i) {
        view.m[0 * 4 + i] = float(rows[i].x);
        view.m[1 * 4 + i] = float(rows[i].y);
        view.m[2 * 4 + i] = float(rows[i].z);
        view.m[3 * 4 + i] = float(-dot(rows[i], eye));
    }
    view.m[15] = 1;
    Matrix projection;
    double n = camera.nearPlane, f = camera.farPlane;
    // A field of view of 0 is the mark for a parallel projection, sized by halfHeight instead. The
    // angle is the vertical one, in degrees: 28 gives t = 1 / tan 14 = 4.01, and at an aspect of
    // 4:3 the horizontal scale is 3.01.
    if (camera.fieldOfView > 0) {
        double t = 1 / std::tan(camera.fieldOfView * ofDegToRad / 2);
        projection.m[0] = float(t / aspect);
        projection.m[5] = float(t);
        // Together these three entries send the near plane to depth -1 and the far plane to 1
        // after the division by w. That division is by the distance in front of the eye, which the
        // -1 puts there.
        projection.m[10] = float((f + n) / (n - f));
        projection.m[11] = -1;
        projection.m[14] = float(2 * f * n / (n - f));
    } else {
        projection.m[0] = float(1 / (camera.halfHeight * aspect));
        projection.m[5] = float(1 / camera.halfHeight);
        projection.m[10] = float(-2 / (f - n));
        projection.m[14] = float(-(f + n) / (f - n));
        projection.m[15] = 1;
    }
    return multiply(projection, view);
}

// Each triangle's corners with their own normal: the mean of the faces round the vertex that
// meet this triangle's face within the crease angle, weighted by area. Interleaved position,
// normal.
std::vector<float> shadedCorners(const PictureMesh& mesh) {
    // Indices must already be within the mesh; render checks them. Smoothing works through shared
    // indices: two vertices at the same place with different numbers know nothing of each other,
    // and the edge between their faces is drawn sharp.
    const std::size_t tCount = mesh.triangleCount, vCount = mesh.vertexCount;
    std::vector<Vec> area(tCount), unit(tCount);
    for (std::size_t t = 0; t < tCount; ++t) {
        const auto& tri = mesh.triangles[t];
        Vec a = vec(mesh.vertices[tri[0]]), b = vec(mesh.vertices[tri[1]]), c = vec(mesh.vertices[tri[2]]);
        // The cross product's length is twice the triangle's area, so adding these vectors
        // unscaled gives the weighting by area.
        area[t] = cross(b - a, c - a);
        unit[t] = normalized(area[t]);
    }
    // The triangles round each vertex.
    std::vector<std::uint32_t> start(vCount + 1, 0), around(tCount * 3);
    // Counts are stored one slot up, so that the running sum turns start[v] into the first slot of
    // vertex v in `around` and start[v + 1] into its end. Counts of 2, 3 and 1 become 0, 2, 5, 6:
    // vertex 1 owns slots 2 to 4.
    for (std::size_t t = 0; t < tCount; ++t)
        for (int k = 0; k < 3; ++k) ++start[mesh.triangles[t][k] + 1];
    for (std::size_t v = 0; v < vCount; ++v) start[v + 1] += start[v];
    // A second copy serves as the write positions, since they advance with each triangle placed
    // while start has to stay as it is for the loop below.
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t t = 0; t < tCount; ++t)
        for (int k = 0; k < 3; ++k) around[fill[mesh.triangles[t][k]]++] = std::uint32_t(t);

    // Cosines are compared instead of angles: a larger cosine is a smaller angle, and 40 degrees
    // is about 0.766. The faces of a box corner, at 90 degrees, give 0 and stay apart.
    const double creaseCosine = std::cos(creaseDegrees * ofDegToRad);
    std::vector<float> out;
    // Three corners of six floats for each triangle.
    out.reserve(tCount * 18);
    for (std::size_t t = 0; t < tCount; ++t) {
        for (int k = 0; k < 3; ++k) {
            std::uint32_t v = mesh.triangles[t][k];
            Vec sum;
            for (std::uint32_t i = start[v]; i < start[v + 1]; ++i) {
                std::uint32_t other = around[i];
                // Each neighbour is measured against this triangle, not against the next one
                // round, so the same vertex can get different normals in different triangles. A
                // triangle without area has a zero unit vector, gives 0 here and joins no sum.
                if (dot(unit[other], unit[t]) >= creaseCosine) sum = sum + area[other];
            }
            Vec n = normalized(sum);
            // The sum is empty when the triangle itself has no area. It still needs some finite
            // normal, because the shader normalizes what it is given; straight up serves then.
            if (dot(n, n) == 0) n = dot(unit[t], unit[t]) > 0 ? unit[t] : Vec{0, 1, 0};
            const ofVec3f& p = mesh.vertices[v];
            const float corner[6] = {p.x, p.y, p.z, float(n.x), float(n.y), float(n.z)};
            out.insert(out.end(), corner, corner + 6);
        }
    }
    return out;
}

// The soft shadow on the ground under the ring, seen from above: the ring's footprint, blurred
// wide for the sky's shade and narrow for the contact, in a square of `cells` cells.
struct Shadow {
    // Cells along one side of the square; shade holds cells * cells bytes, rows along z and x
    // within a row, 0 for no shade.
    int cells = 0;
    // The corner with the smallest x and z, and the side's length, all in the mesh's units.
    double x0 = 0, z0 = 0, side = 0;
    std::vector<std::uint8_t> shade;
};

// A Gaussian blur in two one-dimensional passes, along x and then y, which gives the same result
// as the square kernel for far less work. sigma is in cells.
void blur(std::vector<float>& grid, int cells, double sigma) {
    // Beyond three sigmas the weight is negligible. groundShadow's two blurs have sigmas of 8.64
    // and 1.536 cells, so they reach 26 and 5 cells.
    int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> kernel(2 * radius + 1);
    float total = 0;
    for (int i = -radius; i <= radius; ++i) total += kernel[i + radius] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& k : kernel) k /= total;
    std::vector<float> pass(grid.size());
    for (int axis = 0; axis < 2; ++axis) {
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x) {
                float s = 0;
                for (int i = -radius; i <= radius; ++i) {
                    int xx = axis == 0 ? x + i : x, yy = axis == 0 ? y : y + i;
                    // Cells off the grid count as unshaded, and the weights are not rescaled for
                    // them.
                    if (xx >= 0 && xx < cells && yy >= 0 && yy < cells) s += kernel[i + radius] * grid[yy * cells + xx];
                }
                pass[y * cells + x] = s;
            }
        // The swap makes the first pass's result the second's input, and leaves the final one in
        // grid after the second. The old contents are fully overwritten, so they need no clearing.
        grid.swap(pass);
    }
}

// Projects the triangles straight down, ignoring y, and marks the cells whose centres they cover.
// low and high must be the mesh's own bounds, or the shadow is off the ring.
Shadow groundShadow(const PictureMesh& mesh, const ofVec3f& low, const ofVec3f& high) {
    Shadow shadow;
    shadow.cells = 192;
    double size = std::max(high.x - low.x, high.z - low.z);
    // Leaves 0.4 of the ring's width free on each side, about 42 of the 192 cells. The wide blur
    // reaches 26, so the shade has ended before the square's border; a smaller factor or a wider
    // blur could make that border show.
    shadow.side = size * 1.8;
    shadow.x0 = (low.x + high.x) / 2.0 - shadow.side / 2;
    shadow.z0 = (low.z + high.z) / 2.0 - shadow.side / 2;
    const int n = shadow.cells;
    const double cell = shadow.side / n;
    std::vector<float> footprint(n * n, 0.0f);
    for (std::size_t t = 0; t < mesh.triangleCount; ++t) {
        double px[3], pz[3];
        for (int k = 0; k < 3; ++k) {
            const ofVec3f& p = mesh.vertices[mesh.triangles[t][k]];
            // The half puts cell centres on whole numbers, so the loops below can test x and z
            // directly. It also agrees with where GL places a texture's samples.
            px[k] = (p.x - shadow.x0) / cell - 0.5;
            pz[k] = (p.z - shadow.z0) / cell - 0.5;
        }
        // Twice the signed area seen from above. Zero means the triangle stands upright and covers
        // nothing; the sign gives its winding, which differs between upward and downward faces.
        double d = (px[1] - px[0]) * (pz[2] - pz[0]) - (px[2] - px[0]) * (pz[1] - pz[0]);
        if (d == 0) continue;
        // The triangle's bounding box in cells, clipped to the grid so that the writes below stay
        // inside it.
        int xa = std::max(0, int(std::floor(std::min({px[0], px[1], px[2]})))),
            xb = std::min(n - 1, int(std::ceil(std::max({px[0], px[1], px[2]})))),
            za = std::max(0, int(std::floor(std::min({pz[0], pz[1], pz[2]})))),
            zb = std::min(n - 1, int(std::ceil(std::max({pz[0], pz[1], pz[2]}))));
        for (int z = za; z <= zb; ++z)
            for (int x = xa; x <= xb; ++x) {
                bool inside = true;
                for (int k = 0; k < 3 && inside; ++k) {
                    int j = (k + 1) % 3;
                    // Tells on which side of the edge from k to j the cell's centre lies. It is
                    // inside when all three edges agree with the sign of d. A centre exactly on an
                    // edge counts as inside, so that neighbouring triangles leave no gap between
                    // them.
                    double e = (px[j] - px[k]) * (z - pz[k]) - (pz[j] - pz[k]) * (x - px[k]);
                    inside = d > 0 ? e >= 0 : e <= 0;
                }
                // Set, not added: the ring's top and underside cover the same cells and must not
                // count twice.
                if (inside) footprint[z * n + x] = 1;
            }
    }
    std::vector<float> wide = footprint, narrow = footprint;
    blur(wide, n, n * 0.045);
    blur(narrow, n, n * 0.008);
    shadow.shade.resize(n * n);
    for (int i = 0; i < n * n; ++i) {
        // Fully covered in both blurs, a cell reaches 0.28 + 0.30 = 0.58, stored as 148, so the
        // ground keeps at least 42 per cent of its brightness. The limit of 1 matters only if the
        // weights are raised.
        double s = 0.28 * wide[i] + 0.30 * narrow[i];
        shadow.shade[i] = std::uint8_t(std::lround(std::min(1.0, s) * 255));
    }
    return shadow;
}

// Compiles one shader and attaches it to the program. On failure it sets the error and removes the
// shader, but the program remains the caller's to delete.
bool compile(const Gl& gl, GLuint program, GLenum kind, const char* source, std::string& error) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the picture's shader does not compile: ") + log;
        gl.DeleteShader(shader);
        return false;
    }
    gl.AttachShader(program, shader);
    // Only marks the shader for deletion: GL keeps an attached one until its program goes, so no
    // handle has to be remembered.
    gl.DeleteShader(shader);
    return true;
}

// Returns 0 on failure, with the error set and the program already deleted. GL never gives 0 to a
// real program, so callers can test the result directly.
GLuint link(const Gl& gl, const char* fragment, std::string& error) {
    GLuint program = gl.CreateProgram();
    if (!compile(gl, program, GL_VERTEX_SHADER, vertexShader, error) ||
        !compile(gl, program, GL_FRAGMENT_SHADER, fragment, error)) {
        gl.DeleteProgram(program);
        return 0;
    }
    // Locations take effect at the next link, so these calls must come before it. With positions
    // at 0 and normals at 1 in both programs, draw can use the same numbers for either.
    gl.BindAttribLocation(program, 0, "position");
    gl.BindAttribLocation(program, 1, "normal");
    gl.LinkProgram(program);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("the picture's shaders do not link: ") + log;
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

struct Bounds {
    ofVec3f low, high;
};

// Needs at least one vertex, which render has checked. Vertices that no triangle uses count too.
Bounds boundsOf(const PictureMesh& mesh) {
    Bounds b{mesh.vertices[0], mesh.vertices[0]};
    for (std::size_t i = 1; i < mesh.vertexCount; ++i) {
        const ofVec3f& p = mesh.vertices[i];
        b.low = ofVec3f(std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z));
        b.high = ofVec3f(std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z));
    }
    return b;
}

// Draws at width x height times the supersampling into RGBA rows (bottom first), on the calling
// thread with a context of its own.
bool draw(const PictureMesh& mesh, const MetalLook& metal, PictureView view, int width, int height, int factor,
          std::vector<std::uint8_t>& pixels, std::string& error) {
    const int w = width * factor, h = height * factor;
    // Pairs of name and value, ended by a 0. The 2.1 compatibility profile suits the shaders'
    // version 120 and lets draw pass vertex arrays straight from memory, without buffer objects.
    const int attributes[] = {OSMESA_FORMAT, OSMESA_RGBA, OSMESA_DEPTH_BITS, 24, OSMESA_STENCIL_BITS, 0,
                              OSMESA_ACCUM_BITS, 0, OSMESA_PROFILE, OSMESA_COMPAT_PROFILE,
                              OSMESA_CONTEXT_MAJOR_VERSION, 2, OSMESA_CONTEXT_MINOR_VERSION, 1, 0};
    OSMesaContext context = OSMesaCreateContextAttribs(attributes, nullptr);
    if (!context) {
        error = "no off-screen GL context (OSMesa) could be made for the picture";
        return false;
    }
    // This vector is the frame buffer itself: OSMesa draws into its memory, so it must not be
    // resized or moved until the context is released at the end.
    pixels.assign(std::size_t(w) * h * 4, 0);
    if (!OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, w, h)) {
        OSMesaDestroyContext(context);
        error = "the off-screen GL context (OSMesa) takes no " + std::to_string(w) + "x" + std::to_string(h) + " buffer";
        return false;
    }
    Gl gl;
    std::string missing;
    // The functions are looked up once the context is current, and every GL call comes after this.
    // Each later step runs only if the one before succeeded, so error keeps the first failure.
    bool ok = gl.load(missing);
    if (!ok) error = "the off-screen GL (OSMesa) lacks " + missing;
    GLuint metalProgram = ok ? link(gl, metalShader, error) : 0;
    GLuint groundProgram = metalProgram ? link(gl, groundShader, error) : 0;
    if (groundProgram) {
        const Bounds b = boundsOf(mesh);
        const double aspect = double(width) / height;
        const PictureCamera camera = RingPicture::camera(view, mesh, aspect);
        const Matrix matrix = viewProjection(camera, aspect);
        const double ringSize = std::max({b.high.x - b.low.x, b.high.y - b.low.y, b.high.z - b.low.z});
        const Shadow shadow = groundShadow(mesh, b.low, b.high);
        // A little below the lowest vertex, so that the depth test never lets the ground through the
        // ring where they meet.
        const float groundY = b.low.y - float(ringSize * 3e-3);

        gl.Viewport(0, 0, w, h);
        // Alpha is cleared to 0, the "no ring here" value that the coverage is later averaged
        // from.
        gl.ClearColor(backgroundBytes[0] / 255.0f, backgroundBytes[1] / 255.0f, backgroundBytes[2] / 255.0f, 0.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);

        // The ground, where it can be seen: its pixels keep the background's transparency, so
        // that the alpha channel is the ring's coverage.
        if (view != PictureView::front) {
            GLuint texture = 0;
            gl.GenTextures(1, &texture);
            gl.BindTexture(GL_TEXTURE_2D, texture);
            // Rows are single bytes without padding, while GL assumes rows aligned to four. 192
            // happens to divide by four; another cell count might not, and its rows would be read
            // askew.
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, shadow.cells, shadow.cells, 0, GL_LUMINANCE,
                          GL_UNSIGNED_BYTE, shadow.shade.data());
            // GL's default for shrinking expects smaller copies of the texture. Only the full size
            // is loaded, so without this line the texture would be incomplete and read as black,
            // which means no shadow.
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl.UseProgram(groundProgram);
            gl.UniformMatrix4fv(gl.GetUniformLocation(groundProgram, "viewProjection"), 1, GL_FALSE, matrix.m);
            gl.Uniform4f(gl.GetUniformLocation(groundProgram, "groundFrame"), float(shadow.x0), float(shadow.z0),
                         float(1 / shadow.side), float(1 / shadow.side));
            gl.Uniform3f(gl.GetUniformLocation(groundProgram, "background"), backgroundBytes[0] / 255.0f,
                         backgroundBytes[1] / 255.0f, backgroundBytes[2] / 255.0f);
            gl.Uniform1i(gl.GetUniformLocation(groundProgram, "shadow"), 0);
            const float x0 = float(shadow.x0), z0 = float(shadow.z0), x1 = float(shadow.x0 + shadow.side),
                        z1 = float(shadow.z0 + shadow.side);
            // Two triangles making the square, wound clockwise as seen from above. They show only
            // because culling is still off here, so the ground has to be drawn before GL_CULL_FACE
            // is enabled.
            const float quad[] = {x0, groundY, z0, x1, groundY, z0, x1, groundY, z1,
                                  x0, groundY, z0, x1, groundY, z1, x0, groundY, z1};
            // Alpha writes are off for the ground alone; they must be on again before the ring,
            // whose alpha of 1 marks its pixels.
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, quad);
            gl.EnableVertexAttribArray(0);
            // No array feeds attribute 1 in this draw, so this one value, straight up, holds for
            // all six corners.
            gl.VertexAttrib3f(1, 0, 1, 0);
            gl.DrawArrays(GL_TRIANGLES, 0, 6);
            gl.DisableVertexAttribArray(0);
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            gl.DeleteTextures(1, &texture);
        }

        // GL reads these floats from this memory when drawing, so the vector has to outlive
        // DrawArrays.
        const std::vector<float> corners = shadedCorners(mesh);
        // Drops the faces turned away from the eye, which relies on the mesh being wound
        // counter-clockwise from outside.
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.UseProgram(metalProgram);
        gl.UniformMatrix4fv(gl.GetUniformLocation(metalProgram, "viewProjection"), 1, GL_FALSE, matrix.m);
        gl.Uniform4f(gl.GetUniformLocation(metalProgram, "groundFrame"), 0, 0, 0, 0);
        gl.Uniform3f(gl.GetUniformLocation(metalProgram, "eye"), camera.eye.x, camera.eye.y, camera.eye.z);
        gl.Uniform3f(gl.GetUniformLocation(metalProgram, "reflectance"), metal.reflectance[0], metal.reflectance[1],
                     metal.reflectance[2]);
        gl.Uniform1f(gl.GetUniformLocation(metalProgram, "roughness"), metal.roughness);
        gl.Uniform1f(gl.GetUniformLocation(metalProgram, "groundY"), groundY);
        gl.Uniform1f(gl.GetUniformLocation(metalProgram, "ringSize"), float(ringSize));
        // Both arrays step six floats from corner to corner; the normal starts three floats in.
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), corners.data());
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), corners.data() + 3);
        gl.EnableVertexAttribArray(0);
        gl.EnableVertexAttribArray(1);
        gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(corners.size() / 6));
        gl.DisableVertexAttribArray(0);
        gl.DisableVertexAttribArray(1);
        // Makes sure the drawing has reached the pixels before the context lets go of them.
        gl.Finish();
        // GL holds an error until it is asked for, so this one query answers for all the calls
        // since the context was made.
        GLenum failure = gl.GetError();
        if (failure != GL_NO_ERROR) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", failure);
            error = std::string("the picture's drawing failed with GL error ") + code;
        }
        // A program in use is deleted only once it is no longer current, so it is released first.
        gl.UseProgram(0);
        gl.DeleteProgram(metalProgram);
        gl.DeleteProgram(groundProgram);
        ok = failure == GL_NO_ERROR;
    } else {
        // groundProgram is 0 on this path, so at most the metal's program is left to delete.
        if (metalProgram) gl.DeleteProgram(metalProgram);
        ok = false;
    }
    // Unbinds the context before destroying it; from here on pixels is ordinary memory, which
    // render reads.
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(context);
    return ok;
}

}  // namespace

// Frames the ring by arithmetic alone, with no GL. Top and front are parallel views sized to the
// vertices; three-quarter is a perspective view whose distance is solved for; inside stands above
// the bore and looks down. aspect is width over height and must be the same value that
// viewProjection gets, or the fit is wrong. An empty mesh is treated as a point at the origin.
PictureCamera RingPicture::camera(PictureView view, const PictureMesh& mesh, double aspect) {
    ofVec3f l = mesh.vertexCount ? mesh.vertices[0] : ofVec3f(), h = l;
    for (std::size_t i = 1; i < mesh.vertexCount; ++i) {
        const ofVec3f& p = mesh.vertices[i];
        l = ofVec3f(std::min(l.x, p.x), std::min(l.y, p.y), std::min(l.z, p.z));
        h = ofVec3f(std::max(h.x, p.x), std::max(h.y, p.y), std::max(h.z, p.z));
    }
    const Vec lo = vec(l), hi = vec(h), centre = (lo + hi) * 0.5;
    // The diagonal of the bounding box: no vertex lies farther than half of it from the centre,
    // which the near and far planes below build on.
    const double size = std::sqrt(dot(hi - lo, hi - lo));
    PictureCamera camera;
    auto set = [&](Vec eye, Vec target, Vec up) {
        camera.eye = ofVec3f(float(eye.x), float(eye.y), float(eye.z));
        camera.target = ofVec3f(float(target.x), float(target.y), float(target.z));
        camera.up = ofVec3f(float(up.x), float(up.y), float(up.z));
    };
    // Each vertex as seen along `forward` with `up`: how far right, up and forward of the centre.
    auto seen = [&](Vec forward, Vec up, auto&& use) {
        Vec right = normalized(cross(forward, up));
        Vec trueUp = cross(right, forward);
        for (std::size_t i = 0; i < mesh.vertexCount; ++i) {
            Vec d = vec(mesh.vertices[i]) - centre;
            use(dot(d, right), dot(d, trueUp), dot(d, forward));
        }
    };
    // Six per cent of air round the ring in the fitted views.
    const double margin = 1.06;
    if (view == PictureView::top || view == PictureView::front) {
        Vec forward = view == PictureView::top ? Vec{0, -1, 0} : Vec{0, 0, -1};
        // Looking straight down, the y axis cannot serve as up, so -z does: +x is at the picture's
        // right and +z at its bottom.
        Vec up = view == PictureView::top ? Vec{0, 0, -1} : Vec{0, 1, 0};
        double halfRight = 0, halfUp = 0;
        seen(forward, up, [&](double r, double u, double) {
            halfRight = std::max(halfRight, std::abs(r));
            halfUp = std::max(halfUp, std::abs(u));
        });
        camera.fieldOfView = 0;
        // A width needs 1 / aspect of it as height. For a ring seen from the top that reaches 12
        // both ways, at 4:3 the sideways need is only 9, so 12 decides and the half height is
        // 12.72. The 1e-3 keeps viewProjection from dividing by zero.
        camera.halfHeight = std::max({halfUp, halfRight / aspect, 1e-3}) * margin;
        set(centre - forward * (size + 1), centre, up);
        // The eye is size + 1 from the centre, so the vertices lie between size / 2 + 1 and 1.5 *
        // size + 1 deep, well within these planes whatever the ring's size.
        camera.nearPlane = 0.5;
        camera.farPlane = 3 * size + 2;
    } else if (view == PictureView::threeQuarter) {
        const double azimuth = 35 * ofDegToRad, elevation = 35 * ofDegToRad;
        // The unit vector from the ring towards the eye: above it, and turned 35 degrees from +z
        // towards +x.
        Vec back{std::sin(azimuth) * std::cos(elevation), std::sin(elevation), std::cos(azimuth) * std::cos(elevation)};
        Vec forward = back * -1, up{0, 1, 0};
        camera.fieldOfView = 28;
        const double tanY = std::tan(camera.fieldOfView * ofDegToRad / 2), tanX = tanY * aspect;
        // The distance that fits every vertex about the aim, then the aim moved to the middle of
        // what is seen (the near side looks larger than the far side), a few times over.
        const Vec right = normalized(cross(forward, up)), trueUp = cross(right, forward);
        Vec aim = centre;
        double distance = 1e-3;
        for (int pass = 0; pass < 4; ++pass) {
            // Started afresh on each pass, so the distance can shrink as well as grow once the aim
            // has moved.
            distance = 1e-3;
            for (std::size_t i = 0; i < mesh.vertexCount; ++i) {
                const Vec d = vec(mesh.vertices[i]) - aim;
                // The farthest demand of any vertex wins. One with u = 10 that is 5 nearer than
                // the aim (f = -5) needs 10 * 1.06 / 0.2493 + 5 = 47.5.
                const double r = dot(d, right), u = dot(d, trueUp), f = dot(d, forward);
                // A point f beyond the aim along the view is seen at depth distance + f.
                distance = std::max({distance, std::abs(r) * margin / tanX - f, std::abs(u) * margin / tanY - f});
            }
            // The extent of what is seen, as slopes: offset over depth, the way perspective shows
            // it.
            double lowX = 1e9, highX = -1e9, lowY = 1e9, highY = -1e9;
            for (std::size_t i = 0; i < mesh.vertexCount; ++i) {
                const Vec d = vec(mesh.vertices[i]) - aim;
                const double depth = distance + dot(d, forward);
                lowX = std::min(lowX, dot(d, right) / depth), highX = std::max(highX, dot(d, right) / depth);
                lowY = std::min(lowY, dot(d, trueUp) / depth), highY = std::max(highY, dot(d, trueUp) / depth);
            }
            // Times the distance, a slope becomes a length at the aim's depth. Slopes from -0.20
            // to 0.24 at a distance of 50 move the aim 0.02 * 50 = 1 to the right.
            aim = aim + right * ((lowX + highX) / 2 * distance) + trueUp * ((lowY + highY) / 2 * distance);
        }
        set(aim + back * distance, aim, up);
        // The near plane has to stay above zero or the perspective matrix breaks down. The far
        // plane lies deeper than the ring alone needs, since the ground's square reaches out past
        // it.
        camera.nearPlane = std::max(1e-3, distance - size);
        camera.farPlane = distance + 2 * size;
    } else {
        // Down the axis into the band, from as high above it as the bore is wide: the bore's wall
        // fills the frame's middle at about 45 degrees, near enough to face-on for letters cut
        // into it to read, and the band's top shows round it as far as the frame reaches.
        double bore = 1e30;
        // The smallest distance of a vertex from the upright axis through the box's centre: a
        // radius, the band's inner one.
        for (std::size_t i = 0; i < mesh.vertexCount; ++i)
            bore = std::min(bore, std::hypot(mesh.vertices[i].x - centre.x, mesh.vertices[i].z - centre.z));
        bore = std::max(bore, 1e-3);
        const double above = bore;
        Vec eye{centre.x, hi.y + above, centre.z};
        // At the level of the band's top the frame's shorter side reaches 1.35 inner radii from
        // the axis. The field of view is the vertical one, so a picture taller than wide needs a
        // larger tangent: at an aspect of 0.5 it is 2.7, which leaves 1.35 across. Wide pictures
        // get about 107 degrees.
        const double tanMin = bore * 1.35 / above;
        camera.fieldOfView = 2 * std::atan(tanMin / std::min(1.0, aspect)) * ofRadToDeg;
        // +z at the top: an inscription, which starts on the +z side, reads upright there.
        set(eye, Vec{centre.x, lo.y, centre.z}, Vec{0, 0, 1});
        // The band's top is `above` away from the eye, so a near plane at a twentieth of that cuts
        // nothing off.
        camera.nearPlane = std::max(1e-3, above * 0.05);
        camera.farPlane = above + (hi.y - lo.y) + 2 * size;
    }
    return camera;
}

bool RingPicture::render(const PictureMesh& mesh, const MetalLook& metal, PictureView view, int width, int height,
                         PictureImage& image, std::string& error) {
    // Emptied first, so that a failed call never leaves an earlier picture behind.
    image = PictureImage();
    if (!mesh.vertices || !mesh.triangles || mesh.vertexCount == 0 || mesh.triangleCount == 0) {
        error = "no ring to draw: the mesh is empty";
        return false;
    }
    // Checked once here, since the shadow and the normals index the vertices without looking.
    for (std::size_t t = 0; t < mesh.triangleCount; ++t)
        for (int k = 0; k < 3; ++k)
            if (mesh.triangles[t][k] >= mesh.vertexCount) {
                error = "no ring to draw: a triangle names a vertex the mesh does not have";
                return false;
            }
    if (width < PictureOptions::smallestSide || width > PictureOptions::largestSide || height < PictureOptions::smallestSide || height > PictureOptions::largestSide) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels: each side must be " +
                std::to_string(PictureOptions::smallestSide) + " to " + std::to_string(PictureOptions::largestSide);
        return false;
    }
    // Steps down from 3 until the samples fit the budget. 1600 x 1200 at 9 samples is 17.3 million
    // and stays at 3; 3000 x 2000 would be 54 million, so it drops to 2 and 24 million. It never
    // goes below 1, so a very large picture may exceed the budget.
    int factor = largestSupersampling;
    while (factor > 1 && double(width) * height * factor * factor > drawnPixelBudget) --factor;

    // A thread of its own: OSMesa's context becomes current there and nowhere else.
    std::vector<std::uint8_t> pixels;
    bool ok = false;
    // The thread borrows this function's variables by reference, which holds because it is joined
    // before anything else happens.
    std::thread([&] { ok = draw(mesh, metal, view, width, height, factor, pixels, error); }).join();
    if (!ok) return false;

    image.width = width;
    image.height = height;
    image.rgb.resize(std::size_t(width) * height * 3);
    image.coverage.resize(std::size_t(width) * height);
    const int w = width * factor, h = height * factor, n = factor * factor;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < factor; ++sy) {
                // OSMesa's rows run from the bottom up and the picture's from the top down: the
                // first sample row of y = 0 is the buffer's last row, h - 1.
                const std::uint8_t* row = &pixels[(std::size_t(h - 1 - (y * factor + sy)) * w + x * factor) * 4];
                for (int sx = 0; sx < factor; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
            }
            std::uint8_t* out = &image.rgb[(std::size_t(y) * width + x) * 3];
            // Adding half of n rounds to the nearest: with nine samples summing to 1004 this gives
            // 1008 / 9 = 112, where plain division gives 111. The colour already has the ground or
            // background mixed in at the ring's edges.
            for (int c = 0; c < 3; ++c) out[c] = std::uint8_t((sum[c] + n / 2) / n);
            // Ring samples carry 255 and the others 0, so a pixel with four of its nine on the
            // ring gets (1020 + 4) / 9 = 113.
            image.coverage[std::size_t(y) * width + x] = std::uint8_t((sum[3] + n / 2) / n);
        }
    return true;
}

// Returns an empty string on failure, which is also what an image without pixels gives, as libpng
// refuses a zero size. rgb must hold width * height * 3 bytes. The coverage is not written to the
// file.
std::string RingPicture::encodePng(const PictureImage& image) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both creations failing: info stays null if png could not be made either.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return bytes;
    }
    // libpng reports errors by jumping back here with a non-zero value, so every call that may
    // fail must come after this. What was written up to then is dropped along with the structures.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    // Output is appended to the string, whose address travels through libpng as its io pointer;
    // bytes must therefore stay in place until the writing ends.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go out top first and without padding, just as render stores them.
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgb[std::size_t(y) * image.width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
