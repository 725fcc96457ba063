#pragma once
// A light node. It takes the first free OpenGL light of eight at its first enable() and keeps it
// until it is destroyed; its colours and position reach OpenGL while it holds a light: all of
// them at that first enable(), and each one again whenever it is changed afterwards.
// Positions go through the modelview in force when they are sent, as glLightfv does it.
// A point light sits at its node position (w = 1); a directional light shines from its node
// position toward the origin (sent as that direction with w = 0).

#include "kit/ofColor.h"
#include "kit/ofNode.h"

class ofLight : public ofNode {
public:
    ofLight();
    ~ofLight() override;  // gives its OpenGL light back (no graphics call)

    void setDirectional();
    void setPointLight();
    bool getIsDirectional() const { return directional; }
    void setAmbientColor(const ofFloatColor& c);
    void setDiffuseColor(const ofFloatColor& c);
    void setSpecularColor(const ofFloatColor& c);
    ofFloatColor getAmbientColor() const { return ambient; }
    ofFloatColor getDiffuseColor() const { return diffuse; }
    ofFloatColor getSpecularColor() const { return specular; }

    // Enables GL_LIGHTING, colour material (front and back, ambient and diffuse) and the light.
    void enable();
    // Disables the light's OpenGL light only.
    void disable();
    int getLightID() const { return glIndex; }  // -1 until the first enable

    // Send the colours, or the position (direction for a directional light) under the current
    // modelview, to the OpenGL light now; nothing while the light holds none.
    void sendColorsToGL() const;
    void sendPositionToGL() const;

protected:
    void onPositionChanged() override;

private:
    ofLight(const ofLight&) = delete;
    ofLight& operator=(const ofLight&) = delete;

    int glIndex = -1;
    bool directional = false;
    // OpenGL's own defaults for a light other than light 0.
    ofFloatColor ambient{0, 0, 0, 1}, diffuse{1, 1, 1, 1}, specular{1, 1, 1, 1};
};
