#pragma once
// Ties a control to its key in the settings document: the control (not owned), the key and
// the number of values stored under it (val_0, val_1, ...).

#include <string>

class guiBaseObject;

class xmlAssociation {
public:
    xmlAssociation(guiBaseObject* object, const std::string& name, int values)
        : guiObj(object), xmlName(name), numValues(values) {}

    guiBaseObject* guiObj;
    std::string xmlName;
    int numValues;
};
