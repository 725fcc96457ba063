/*
 * Ties light nodes to OpenGL's fixed set of lights through one table shared by the whole process.
 * The setters store their value first and pass it on only while a light is held, so a light can be
 * set up before any OpenGL call is made for it; enable() then claims an entry and sends what was
 * stored.
 */
#include "kit/ofLight.h"

#include "kit/ofGL.h"
#include "kit/ofLog.h"

namespace {

const int lightCount = 8;
// Which of OpenGL's lights an ofLight holds, for the whole process.
bool lightTaken[lightCount] = {false, false, false, false, false, false, false, false};

GLenum glLight(int index) { return GLenum(GL_LIGHT0 + index); }

void sendColor(int index, GLenum what, const ofFloatColor& c) {
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(glLight(index), what, v);
}

}  // namespace

ofLight::ofLight() {}

ofLight::~ofLight() {
    if (glIndex >= 0) lightTaken[glIndex] = false;
}

// The position is sent again because the same three numbers change meaning with w: a node at (0,
// 0, 5) goes out as (0, 0, 5, 0), light arriving from +z.
void ofLight::setDirectional() {
    directional = true;
    sendPositionToGL();
}

void ofLight::setPointLight() {
    directional = false;
    sendPositionToGL();
}

void ofLight::setAmbientColor(const ofFloatColor& c) {
    ambient = c;
    if (glIndex >= 0) sendColor(glIndex, GL_AMBIENT, ambient);
}

void ofLight::setDiffuseColor(const ofFloatColor& c) {
    diffuse = c;
    if (glIndex >= 0) sendColor(glIndex, GL_DIFFUSE, diffuse);
}

void ofLight::setSpecularColor(const ofFloatColor& c) {
    specular = c;
    if (glIndex >= 0) sendColor(glIndex, GL_SPECULAR, specular);
}

void ofLight::sendColorsToGL() const {
    if (glIndex < 0) return;
    sendColor(glIndex, GL_AMBIENT, ambient);
    sendColor(glIndex, GL_DIFFUSE, diffuse);
    sendColor(glIndex, GL_SPECULAR, specular);
}

void ofLight::sendPositionToGL() const {
    if (glIndex < 0) return;
    const ofVec3f p = getPosition();
    const GLfloat v[4] = {p.x, p.y, p.z, directional ? 0.0f : 1.0f};
    glLightfv(glLight(glIndex), GL_POSITION, v);
}

void ofLight::onPositionChanged() { sendPositionToGL(); }

void ofLight::enable() {
    if (glIndex < 0) {
        for (int i = 0; i < lightCount; ++i) {
            if (!lightTaken[i]) {
                lightTaken[i] = true;
                glIndex = i;
                break;
            }
        }
        // A failed enable() leaves glIndex at -1, so a later call searches again and succeeds once
        // another light has been destroyed.
        if (glIndex < 0) {
            ofLog(OF_LOG_ERROR, "ofLight: all %d OpenGL lights are taken", lightCount);
            return;
        }
        sendColorsToGL();
        sendPositionToGL();
    }
    glEnable(GL_LIGHTING);
    // The tracked material properties are chosen before tracking is switched on; in the other
    // order the current colour could overwrite properties not meant to follow it.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(glLight(glIndex));
}

// The table entry stays taken, and GL_LIGHTING stays on because other lights may depend on it.
void ofLight::disable() {
    if (glIndex >= 0) glDisable(glLight(glIndex));
}
