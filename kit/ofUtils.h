#pragma once
// Paths and time. The data directory is this program's configuration directory:
// $XDG_CONFIG_HOME/trivolute/, or $HOME/.config/trivolute/ when XDG_CONFIG_HOME is unset, empty
// or not absolute. It keeps the settings across rebuilds and installs.

#include <string>

// Puts the data path root in front of `path`, except when the path starts with "/", has ":" as
// its second character, or already starts with the root; an empty path gives the root.
// `absolute` is accepted for compatibility; the root is always absolute.
std::string ofToDataPath(const std::string& path, bool absolute = false);

// The root, ending in "/". Computed from the environment at first use unless set.
std::string ofGetDataPathRoot();
void ofSetDataPathRoot(const std::string& root);
// Recomputes the root from XDG_CONFIG_HOME and HOME (ofRunApp calls this).
void ofResetDataPathRoot();

// Milliseconds since the program (the kit) started.
unsigned long long ofGetElapsedTimeMillis();
float ofGetElapsedTimef();
