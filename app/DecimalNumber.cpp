#include "app/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the plain decimal number at the start of text, or 0 when there is none:
// sign? (digits ("." digits?)? | "." digits) (("e" | "E") sign? digits)?
size_t decimalLength(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t exponentDigits = 0;
        while (j < text.size() && isDigit(text[j])) ++j, ++exponentDigits;
        if (exponentDigits == 0) return 0;
        i = j;
    }
    return i;
}

// The double the decimal text means, rounded once; false when it is beyond the doubles.
bool readDecimal(const char* begin, const char* end, double& value) {
    // from_chars takes no '+'.
    if (begin != end && *begin == '+') ++begin;
    const std::from_chars_result read = std::from_chars(begin, end, value, std::chars_format::general);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(value);
}

}  // namespace

bool DecimalNumber::parse(const std::string& text, double& value) {
    if (text.empty() || decimalLength(text) != text.size()) return false;
    return readDecimal(text.data(), text.data() + text.size(), value);
}

std::string DecimalNumber::shortest(float value) {
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

bool DecimalNumber::within(double value, float min, float max) {
    double low = 0, high = 0;
    const std::string minText = shortest(min), maxText = shortest(max);
    if (!readDecimal(minText.data(), minText.data() + minText.size(), low) ||
        !readDecimal(maxText.data(), maxText.data() + maxText.size(), high)) {
        return false;
    }
    return value >= low && value <= high;
}
