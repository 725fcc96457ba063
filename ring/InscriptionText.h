#pragma once
// The text of an inscription: UTF-8 decoded into characters and checked against the set the
// program cuts (Latin letters, digits, common punctuation, the symbols of the Sun and the
// planets), and the text suggested by a design's date and bodies. Plain strings, no font.

#include <string>

class InscriptionText {
public:
    static constexpr int longestText = 40;  // characters (code points), spaces included

    // Decodes utf8 into code points; false with why naming the first byte that is not UTF-8, the
    // first character outside the accepted set, or a text over longestText characters.
    static bool decode(const std::string& utf8, std::u32string& out, std::string& why);
    static bool accepted(char32_t c);
    // What decode accepts, in words, for messages.
    static const char* acceptedSet();

    // The astronomical symbol (UTF-8) of body 0 (the Sun) to 8 (Neptune), in the order of the
    // bodies' lists.
    static const char* bodySymbol(int body);
    // "20·VII·1969 ♁♂♀" for 20 July 1969 and Earth, Mars, Venus: the day, the month in Roman
    // numerals and the year between middle dots, then the three bodies' symbols in their order.
    static std::string suggestion(int year, int month, int day, const int bodies[3]);

    // c as UTF-8.
    static std::string utf8(char32_t c);
};
