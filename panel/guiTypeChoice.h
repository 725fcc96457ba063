#pragma once
// A list whose value is kept by the key text of the chosen item ("comfort", "18k-yellow-gold"),
// not by its place in the list, so that a stored choice survives items added or reordered. It
// shows, opens and takes keys as any list (guiTypeTextDropDown); each item has a key and the
// text shown for it.

#include <string>
#include <vector>

#include "panel/guiTypeTextDropDown.h"

struct ChoiceItem {
    std::string key;    // what is stored and what the command line names
    std::string shown;  // what the list shows; empty shows the key
};

class guiTypeChoice : public guiTypeTextDropDown {
public:
    // Starts on the item whose key is defaultKey, else on the first.
    void setup(const std::string& label, const std::string& key, const std::vector<ChoiceItem>& items,
               const std::string& defaultKey);

    // ParameterValue::choice of the chosen item's key.
    ParameterValue getParameterValue(int index = 0) const override;
    // Takes a choice naming one of the keys (or a number, as an item's place); false, changing
    // nothing, for a key that names no item.
    bool setParameterValue(const ParameterValue& v, int index = 0) override;

    // The chosen item's key; empty when there are no items.
    std::string getSelectedKey() const;
    // The item's place in the list, or -1 when no item has that key.
    int indexOfKey(const std::string& key) const;
    // The item a typed name means: its key or shown text in any case of the letters A to Z, else
    // the one item whose key or shown text begins with it; -1 when none or several do.
    int indexOfTyped(const std::string& typed) const;
    // The most characters of a key or a shown text: what the typed field needs to hold.
    std::size_t longestName() const;
    const std::vector<std::string>& getKeys() const { return keys; }

private:
    std::vector<std::string> keys;
};
