#pragma once
// Ties a control to its key in a settings document: the control (not owned), the key, the
// number of values stored under it (val_0, val_1, ... in the settings file) and which of the
// two documents holds it.

#include <string>

class guiBaseObject;

// The settings file "controlPanelxml" holds the numbers it has always held, in their form; every
// value added since (texts, choices kept by name, new numbers) lives in the design document
// "designxml" beside it.
enum class SettingsStore { controlPanel, design };

class xmlAssociation {
public:
    xmlAssociation(guiBaseObject* object, const std::string& name, int values,
                   SettingsStore where = SettingsStore::controlPanel)
        : guiObj(object), xmlName(name), numValues(values), store(where) {}

    guiBaseObject* guiObj;
    std::string xmlName;
    int numValues;
    SettingsStore store;
};
