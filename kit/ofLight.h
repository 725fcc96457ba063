#pragma once
// A light node. It takes the first free OpenGL light of eight at its first enable() and keeps it;
// its colours and position reach OpenGL while it holds a light.

#include "kit/ofColor.h"
#include "kit/ofNode.h"

class ofLight : public ofNode {
public:
    ofLight();
    ~ofLight() override;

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

private:
    int glIndex = -1;
    bool directional = false;
    ofFloatColor ambient, diffuse, specular;
};
