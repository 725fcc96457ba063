/*
 * Adds stable keys to a drop-down list whose own value is an item's place. The keys vector runs
 * parallel to the base class's shown items, and setup() fills both in the same order, so one index
 * serves both. Reading a value turns the place into a key; setting one looks the key up and stores
 * its place.
 */
#include "panel/guiTypeChoice.h"

#include <algorithm>

#include "panel/settings/Utf8Text.h"

namespace {

// Bytes of multi-byte UTF-8 characters lie outside A to Z and pass through unchanged.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

void guiTypeChoice::setup(const std::string& label, const std::string& key, const std::vector<ChoiceItem>& items,
                          const std::string& defaultKey) {
    std::vector<std::string> shown;
    keys.clear();
    for (const ChoiceItem& item : items) {
        keys.push_back(item.key);
        shown.push_back(item.shown.empty() ? item.key : item.shown);
    }
    // Needs the keys filled above. An unknown default gives -1 and falls back to place 0.
    const int start = indexOfKey(defaultKey);
    guiTypeTextDropDown::setup(label, key, start < 0 ? 0 : start, shown);
}

// With duplicate keys the first one wins.
int guiTypeChoice::indexOfKey(const std::string& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return static_cast<int>(i);
    return -1;
}

std::string guiTypeChoice::getSelectedKey() const {
    if (keys.empty() || value.getNumValues() == 0) return std::string();
    const int i = static_cast<int>(value.getValueI(0));
    return i >= 0 && i < static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(i)] : std::string();
}

ParameterValue guiTypeChoice::getParameterValue(int index) const {
    if (index != 0) return guiTypeTextDropDown::getParameterValue(index);
    return ParameterValue::choice(getSelectedKey());
}

bool guiTypeChoice::setParameterValue(const ParameterValue& v, int index) {
    // Anything but a choice at index 0 is left to the list class, which is how a plain number
    // still selects by place.
    if (index != 0 || v.kind() != ParameterValue::Kind::choice)
        return guiTypeTextDropDown::setParameterValue(v, index);
    const int i = indexOfKey(v.str());
    if (i < 0) return false;
    setValue(static_cast<float>(i), 0);
    return true;
}

// Whole names are tried before beginnings, so a name that also begins another stays reachable:
// with keys "gold" and "gold-white", "gold" finds the first, while "gol" fits both and gives -1.
// An item counts once even if its key and its shown text both match.
int guiTypeChoice::indexOfTyped(const std::string& typed) const {
    const std::string wanted = lowerAscii(typed);
    if (wanted.empty()) return -1;
    const std::vector<std::string>& shown = getItems();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (lowerAscii(keys[i]) == wanted || lowerAscii(shown[i]) == wanted) return static_cast<int>(i);
    int found = -1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (lowerAscii(keys[i]).rfind(wanted, 0) == 0 || lowerAscii(shown[i]).rfind(wanted, 0) == 0) {
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::size_t guiTypeChoice::longestName() const {
    // Starts at 1 because a text field with a limit of 0 would refuse every character.
    std::size_t longest = 1;
    for (std::size_t i = 0; i < keys.size(); ++i)
        longest = std::max({longest, Utf8Text::characterCount(keys[i]), Utf8Text::characterCount(getItems()[i])});
    return longest;
}
