#include "app/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#if defined(__EMSCRIPTEN__)
    // The web page's libc++ has no floating-point from_chars. The text is a plain decimal (the
    // grammar above) and the page never leaves the C locale, so the C library's correctly rounded
    // strtod reads it to the same double.
    const std::string text(begin, end);
    char* stop = nullptr;
    value = std::strtod(text.c_str(), &stop);
    return stop == text.c_str() + text.size() && std::isfinite(value);
#else
    const std::from_chars_result read = std::from_chars(begin, end, value, std::chars_format::general);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(value);
#endif
}

#if defined(__EMSCRIPTEN__)
// to_chars's shortest form of a float where the library has none: the fewest digits, fixed or
// with an exponent, that read back as the float, the shorter of the two (fixed when as long).
std::string shortestText(float value) {
    char fixed[64], scientific[64];
    for (int decimals = 0; decimals <= 50; ++decimals) {
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(fixed, nullptr) == value) break;
    }
    for (int digits = 0; digits <= 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    const std::string a = fixed, b = scientific;
    return b.size() < a.size() ? b : a;
}
#endif

}  // namespace

bool DecimalNumber::parse(const std::string& text, double& value) {
    if (text.empty() || decimalLength(text) != text.size()) return false;
    return readDecimal(text.data(), text.data() + text.size(), value);
}

std::string DecimalNumber::shortest(float value) {
#if defined(__EMSCRIPTEN__)
    return shortestText(value);
#else
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
#endif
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
