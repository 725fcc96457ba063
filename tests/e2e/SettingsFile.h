#pragma once
// The settings file as the end-to-end tests see it from outside: the bytes a save must write,
// writing a file in the program's format, and reading one back with TinyXML (an independent
// parser) to get each key's stored text.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace settings {

// The eleven keys in the order of a file written from scratch.
const std::vector<std::string>& keys();

// key -> value text for the defaults: "2000.000000" and so on.
const std::map<std::string, std::string>& defaults();

// The three-line form of one key: "<KEY>\n    <val_0>TEXT</val_0>\n</KEY>\n".
std::string element(const std::string& key, const std::string& text);

// A whole file in the program's form, the keys in the given order.
std::string text(const std::vector<std::pair<std::string, std::string>>& values);

// The defaults in key order, with some values replaced.
std::string textWith(const std::map<std::string, std::string>& overrides);

// key -> the text of the first top-level element of that name's first val_0 child. Keys that
// have none are absent. `error` receives TinyXML's complaint, empty when the bytes parse.
std::map<std::string, std::string> parse(const std::string& bytes, std::string* error);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace settings
