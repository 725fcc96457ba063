#include "panel/settings/ofxXmlSettings.h"

#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/AtomicFileWriter.h"
#include "files/FileOps.h"
#include "files/SafeFileReader.h"
#include "kit/ofLog.h"
#include "kit/ofUtils.h"
#include "panel/settings/XmlInputGuard.h"

namespace {

const char byteOrderMarkBytes[] = "\xEF\xBB\xBF";

bool startsWithByteOrderMark(const char* bytes, size_t length) {
    return length >= 3 && std::memcmp(bytes, byteOrderMarkBytes, 3) == 0;
}

// Zero bytes after the text: at a UTF-8 lead byte TinyXML steps over the whole character (up to
// four bytes) before it looks for the terminating NUL again. The text is checked to be UTF-8
// first; the padding keeps a slip there from turning into a read past the buffer.
constexpr size_t parsePadding = 8;

// Refused files kept beside the settings: controlPanelxml.refused, then .refused-2 and so on.
constexpr int maxKeptFiles = 1000;

// The file's numbers use a point whatever locale the program runs in.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

std::string formatValue(double value) {
    // "%f" of the largest double is 316 characters.
    char text[512];
    const locale_t previous = cLocale() ? uselocale(cLocale()) : static_cast<locale_t>(nullptr);
    const int length = std::snprintf(text, sizeof text, "%f", value);
    if (previous) uselocale(previous);
    if (length < 0) return "0.000000";
    return std::string(
        text, static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1);
}

// strtod of the text's beginning; `isNumber` tells whether that gave a finite number.
double parseValue(const char* text, bool* isNumber = nullptr) {
    char* end = nullptr;
    const double value = cLocale() ? strtod_l(text, &end, cLocale()) : std::strtod(text, &end);
    const bool number = end != text && std::isfinite(value);
    if (isNumber) *isNumber = number;
    return number ? value : 0.0;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// A name that TinyXML reads back as the same name.
bool isElementName(const std::string& name) {
    if (name.empty() || !XmlInputGuard::isValidUtf8(name.data(), name.size())) return false;
    // TinyXML skips these three-byte sequences as white space after '<'.
    if (name.compare(0, 3, "\xEF\xBB\xBF") == 0 || name.compare(0, 3, "\xEF\xBF\xBE") == 0 ||
        name.compare(0, 3, "\xEF\xBF\xBF") == 0) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned c = static_cast<unsigned char>(name[i]);
        const bool letter = c >= 127 || std::isalpha(static_cast<int>(c)) || c == '_';
        const bool allowed =
            i == 0 ? letter : letter || std::isdigit(static_cast<int>(c)) || c == '-' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

TiXmlElement* topLevel(TiXmlDocument& document, const std::string& name, int which) {
    if (which < 0) return nullptr;
    TiXmlElement* element = document.FirstChildElement(name.c_str());
    for (; element && which > 0; --which) element = element->NextSiblingElement(name.c_str());
    return element;
}

int countTopLevel(TiXmlDocument& document, const std::string& name) {
    int count = 0;
    for (TiXmlElement* e = document.FirstChildElement(name.c_str()); e;
         e = e->NextSiblingElement(name.c_str())) {
        ++count;
    }
    return count;
}

// names[from..] as a chain of elements, the last one holding the text.
TiXmlElement chain(const std::vector<std::string>& names, size_t from, const std::string& text) {
    TiXmlElement head(names[from].c_str());
    TiXmlElement* last = &head;
    for (size_t i = from + 1; i < names.size(); ++i) {
        last = last->LinkEndChild(new TiXmlElement(names[i].c_str()))->ToElement();
    }
    last->LinkEndChild(new TiXmlText(text.c_str()));
    return head;
}

ssize_t countWritten(void* total, const char*, size_t size) {
    *static_cast<size_t*>(total) += size;
    return static_cast<ssize_t>(size);
}

// The size of TiXmlDocument::Print's output, counted without keeping it: a document that fits
// the read limit may still print up to about 65 times larger.
size_t printedSize(const TiXmlDocument& document) {
    size_t total = 0;
    cookie_io_functions_t counter = {nullptr, countWritten, nullptr, nullptr};
    FILE* stream = fopencookie(&total, "w", counter);
    if (!stream) return static_cast<size_t>(-1);
    std::setvbuf(stream, nullptr, _IOFBF, 64 * 1024);
    document.Print(stream, 0);
    std::fclose(stream);
    return total;
}

// TiXmlDocument::SaveFile's printing (TiXmlDocument::Print) into memory.
bool printDocument(const TiXmlDocument& document, std::string& out) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream) return false;
    document.Print(stream, 0);
    const bool written = std::ferror(stream) == 0;
    const bool closed = std::fclose(stream) == 0;
    if (buffer) out.append(buffer, size);
    std::free(buffer);
    return written && closed;
}

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

// A UTF-16 file is known by its byte order mark; anything else is read as UTF-8.
Encoding encodingOf(const char* bytes, size_t length) {
    if (length >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return Encoding::Utf16LittleEndian;
    if (length >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') return Encoding::Utf16BigEndian;
    return Encoding::Utf8;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 after its byte order mark as UTF-8; an unpaired surrogate or an odd last byte becomes
// U+FFFD (replaced). origins[k]: the offset of the code unit text[k] came from.
void fromUtf16(const char* bytes, size_t length, bool bigEndian, std::string& text, bool& replaced,
               std::vector<size_t>* origins) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    auto unit = [&](size_t i) -> uint32_t {
        return bigEndian ? (uint32_t(p[i]) << 8 | p[i + 1]) : (uint32_t(p[i + 1]) << 8 | p[i]);
    };
    text.clear();
    text.reserve(length);
    for (size_t i = 2; i < length;) {
        const size_t start = i;
        uint32_t c;
        if (i + 1 >= length) {
            c = 0xFFFD;
            replaced = true;
            i = length;
        } else {
            c = unit(i);
            i += 2;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (unit(i) - 0xDC00);
                i += 2;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xFFFD;
                replaced = true;
            }
        }
        const size_t before = text.size();
        appendUtf8(text, c);
        if (origins) origins->insert(origins->end(), text.size() - before, start);
    }
    if (origins) origins->push_back(length);
}

// UTF-8 text in the file's encoding.
std::string encodeAs(Encoding encoding, const std::string& text) {
    if (encoding == Encoding::Utf8) return text;
    std::string out;
    auto put = [&](uint32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += encoding == Encoding::Utf16BigEndian ? high : low;
        out += encoding == Encoding::Utf16BigEndian ? low : high;
    };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        uint32_t c = p[i];
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (n > 1) c &= 0x3F >> (n - 1);
        for (size_t k = 1; k < n && i + k < text.size(); ++k) c = (c << 6) | (p[i + k] & 0x3F);
        i += n;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// The file's bytes as the text TinyXML is given: UTF-8 (from UTF-16 when it says so), CR LF and
// a lone CR as LF, U+FFFD for what is not UTF-8 text or is NUL. True when anything was replaced.
// origins[k], when asked for, is the offset in the file of what text[k] came from.
bool decode(const char* bytes, size_t length, std::string& text, std::vector<size_t>* origins) {
    bool replaced = false;
    const Encoding encoding = encodingOf(bytes, length);
    std::string utf8;
    std::vector<size_t> fromFile;
    if (encoding != Encoding::Utf8) {
        fromUtf16(bytes, length, encoding == Encoding::Utf16BigEndian, utf8, replaced, origins ? &fromFile : nullptr);
        bytes = utf8.data();
        length = utf8.size();
    }
    // Line ends as TiXmlDocument::LoadFile leaves them: CR LF and a lone CR become LF.
    std::string lines;
    std::vector<size_t> fromLines;
    lines.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        if (origins) fromLines.push_back(i);
        if (bytes[i] == '\r') {
            lines.push_back('\n');
            if (i + 1 < length && bytes[i + 1] == '\n') ++i;
        } else {
            lines.push_back(bytes[i]);
        }
    }
    // Always UTF-8, so that every file is read by the same rules and a character reference
    // becomes UTF-8 rather than a single stray byte.
    std::vector<size_t> fromText;
    if (XmlInputGuard::toText(lines.data(), lines.size(), text, origins ? &fromText : nullptr)) replaced = true;
    if (origins) {
        fromLines.push_back(length);
        origins->resize(fromText.size());
        for (size_t k = 0; k < fromText.size(); ++k) {
            const size_t inLines = fromLines[fromText[k]];
            (*origins)[k] = encoding == Encoding::Utf8 ? inLines : fromFile[inLines];
        }
    }
    return replaced;
}

// The line of text[offset], counted from 1.
size_t lineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// TinyXML's description of an error as a phrase: "Error reading Element value." -> "error
// reading element value".
std::string describeError(const char* description) {
    std::string text = description ? description : "error";
    while (!text.empty() && text.back() == '.') text.pop_back();
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool onlySpace(const char* from, const char* to) {
    for (; from < to; ++from) {
        if (!std::isspace(static_cast<unsigned char>(*from))) return false;
    }
    return true;
}

// TiXmlElement::Print of a top-level element, as TiXmlDocument::Print writes it before its "\n".
std::string printElement(const TiXmlElement& element) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream) return std::string();
    element.Print(stream, 0);
    std::fclose(stream);
    std::string out(buffer ? buffer : "", size);
    std::free(buffer);
    return out;
}

}  // namespace

ofxXmlSettings& ofxXmlSettings::operator=(const ofxXmlSettings& other) {
    // TiXmlDocument's own assignment empties itself before copying, so it must not copy itself.
    if (this != &other) {
        document = other.document;
        byteOrderMark = other.byteOrderMark;
        original = other.original;
        hasOriginal = other.hasOriginal;
        edits = other.edits;
        problem = other.problem;
        cutShort = other.cutShort;
    }
    return *this;
}

void ofxXmlSettings::clearDocument() {
    document.Clear();
    document.ClearError();
    byteOrderMark = false;
}

void ofxXmlSettings::clear() {
    clearDocument();
    original.clear();
    hasOriginal = false;
    edits.clear();
    problem.clear();
    cutShort = false;
}

ofxXmlSettings::Outcome ofxXmlSettings::parse(const char* bytes, size_t length, std::string& reason,
                                              bool& replaced) {
    clearDocument();
    replaced = false;
    if (length > XmlInputGuard::maxBytes) {
        reason = "is larger than " + std::to_string(XmlInputGuard::maxBytes) + " bytes";
        return Outcome::Refused;
    }
    std::string text;
    replaced = decode(bytes, length, text, nullptr);
    reason = XmlInputGuard::check(text.data(), text.size());
    if (!reason.empty()) return Outcome::Refused;
    byteOrderMark = startsWithByteOrderMark(bytes, length);
    const size_t textLength = text.size();
    text.append(parsePadding, '\0');
    const char* stopped = document.Parse(text.data(), nullptr, TIXML_ENCODING_UTF8);
    Outcome outcome = Outcome::Parsed;
    if (document.Error()) {
        if (document.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY &&
            onlySpace(text.data(), text.data() + textLength)) {
            // Nothing at all is no damage: there was nothing to lose.
            document.ClearError();
        } else if (document.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
            // Text before any element: TinyXML read nothing.
            size_t at = 0;
            while (at < textLength && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
            reason = "line " + std::to_string(lineAt(text, at)) + ": text outside any element";
            outcome = Outcome::Malformed;
        } else {
            // TinyXML gives no place for a file that ends inside an element: its last line.
            const int row = document.ErrorRow();
            reason = row > 0 ? "line " + std::to_string(row) + ": " + describeError(document.ErrorDesc())
                             : "line " + std::to_string(lineAt(text, textLength)) + ", where the file ends: " +
                                   describeError(document.ErrorDesc());
            outcome = Outcome::Malformed;
        }
    } else if (stopped && stopped < text.data() + textLength && !onlySpace(stopped, text.data() + textLength)) {
        // TinyXML stops without a word at text outside any element, and the rest goes unread.
        const size_t at = static_cast<size_t>(stopped - text.data());
        bool doctype = false;
        for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
            const std::string value = node->Value() ? node->Value() : "";
            if (node->ToUnknown() && value.compare(0, 8, "!DOCTYPE") == 0 && value.find('[') != std::string::npos)
                doctype = true;
        }
        reason = "line " + std::to_string(lineAt(text, at)) + ": " +
                 (doctype && *stopped == ']' ? "a DOCTYPE with declarations of its own (entities), which are not read"
                                             : "text outside any element");
        outcome = Outcome::Malformed;
    }
    // What loads must save: a document that would print beyond what a save writes is refused.
    if ((byteOrderMark ? 3 : 0) + printedSize(document) > XmlInputGuard::maxBytes) {
        clearDocument();
        reason = "would print larger than " + std::to_string(XmlInputGuard::maxBytes) +
                 " bytes, more than a save may write";
        return Outcome::Refused;
    }
    return outcome;
}

bool ofxXmlSettings::loadFile(const std::string& name) {
    clear();
    const std::string path = ofToDataPath(name);
    const SafeFileReader::Result file = SafeFileReader::read(path, XmlInputGuard::maxBytes);
    if (file.status == SafeFileReader::Status::Missing) return false;
    std::string reason = file.reason;
    bool replaced = false;
    const Outcome outcome = file.status == SafeFileReader::Status::Read
                                ? parse(file.bytes.data(), file.bytes.size(), reason, replaced)
                                : Outcome::Refused;
    if (outcome == Outcome::Refused) {
        problem = reason;
        ofLog(OF_LOG_WARNING, "Could not read %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    if (replaced) {
        ofLog(OF_LOG_WARNING, "%s holds bytes that are not UTF-8 text or are NUL: each is read as U+FFFD",
              path.c_str());
    }
    if (outcome == Outcome::Malformed) {
        problem = reason;
        cutShort = true;
        ofLog(OF_LOG_WARNING,
              "Could not read all of %s: %s; the values before it are used, the others keep their defaults",
              path.c_str(), reason.c_str());
        return false;
    }
    original = file.bytes;
    hasOriginal = true;
    // An empty file is read whole, but holds no document.
    return document.FirstChild() != nullptr;
}

bool ofxXmlSettings::loadFromBuffer(const char* bytes, size_t length) {
    clear();
    std::string reason;
    bool replaced;
    if (parse(length ? bytes : "", length, reason, replaced) != Outcome::Parsed) return false;
    original.assign(length ? bytes : "", length);
    hasOriginal = true;
    return document.FirstChild() != nullptr;
}

std::string ofxXmlSettings::toString() const {
    std::string out = byteOrderMark ? byteOrderMarkBytes : "";
    printDocument(document, out);
    return out;
}

bool ofxXmlSettings::splice(std::string& out) const {
    if (!hasOriginal) return false;
    const Encoding encoding = encodingOf(original.data(), original.size());
    std::string text;
    std::vector<size_t> origins;
    decode(original.data(), original.size(), text, &origins);
    const std::vector<XmlInputGuard::Element> elements = XmlInputGuard::elements(text.data(), text.size());
    auto named = [&](size_t begin, size_t end, const std::string& name) {
        return end - begin == name.size() && text.compare(begin, end - begin, name) == 0;
    };
    // Each change as UTF-8 text replacing [begin, end) of `text`; at most one per place.
    struct Change {
        size_t begin, end;
        std::string text;
    };
    std::vector<Change> changes;
    auto change = [&](size_t begin, size_t end, const std::string& replacement) {
        for (Change& c : changes) {
            if (c.begin == begin && c.end == end) {
                c.text = replacement;
                return;
            }
        }
        changes.push_back({begin, end, replacement});
    };
    std::vector<std::pair<std::string, int>> added;  // new top-level elements, in order
    for (const Edit& edit : edits) {
        std::vector<size_t> tops;
        for (size_t k = 0; k < elements.size(); ++k) {
            if (elements[k].parent == -1 && named(elements[k].nameBegin, elements[k].nameEnd, edit.names[0]))
                tops.push_back(k);
        }
        if (static_cast<size_t>(edit.which) >= tops.size()) {
            // A new top-level element: written as the document prints it, whatever else is set on it.
            int earlier = static_cast<int>(tops.size());
            for (const auto& a : added) earlier += a.first == edit.names[0];
            if (edit.which == earlier) {
                added.emplace_back(edit.names[0], edit.which);
            } else if (edit.which > earlier) {
                return false;
            }
            continue;
        }
        size_t at = tops[static_cast<size_t>(edit.which)];
        for (size_t depth = 1; depth < edit.names.size(); ++depth) {
            size_t child = elements.size();
            for (size_t k = at + 1; k < elements.size(); ++k) {
                if (elements[k].parent == static_cast<int>(at) &&
                    named(elements[k].nameBegin, elements[k].nameEnd, edit.names[depth])) {
                    child = k;
                    break;
                }
            }
            if (child == elements.size()) return false;
            at = child;
        }
        const XmlInputGuard::Element& element = elements[at];
        if (!element.closed) return false;
        if (edit.attribute.empty()) {
            if (element.selfClosing) return false;
            change(element.contentBegin, element.contentEnd, edit.text);
            continue;
        }
        // name="value" as TinyXML prints it, in place of the old one or added at the tag's end.
        TiXmlElement holder("x");
        holder.SetAttribute(edit.attribute.c_str(), edit.text.c_str());
        const std::string printed = printElement(holder);
        if (printed.size() < 6 || printed.compare(0, 3, "<x ") != 0) return false;
        const std::string attribute = printed.substr(3, printed.size() - 3 - 3);
        bool replaced = false;
        for (const XmlInputGuard::Attribute& a : element.attributes) {
            if (named(a.nameBegin, a.nameEnd, edit.attribute)) {
                change(a.nameBegin, a.end, attribute);
                replaced = true;
            }
        }
        if (!replaced) change(element.tagEnd, element.tagEnd, " " + attribute);
    }
    if (!added.empty()) {
        size_t insertAt = text.size();
        bool afterElement = false;
        for (const XmlInputGuard::Element& e : elements) {
            if (e.parent == -1 && e.closed) {
                insertAt = e.end;
                afterElement = true;
            }
        }
        std::string insertion;
        for (const auto& a : added) {
            const TiXmlElement* element = topLevel(const_cast<TiXmlDocument&>(document), a.first, a.second);
            if (!element) return false;
            const std::string printed = printElement(*element);
            insertion += afterElement ? "\n" + printed : printed + "\n";
        }
        if (!afterElement && !text.empty() && text.back() != '\n') insertion = "\n" + insertion;
        change(insertAt, insertAt, insertion);
    }
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
    // In the file's own bytes: its encoding, and its line ends for what is added.
    const bool crlf = original.find("\r\n") != std::string::npos;
    auto inFile = [&](const std::string& utf8) {
        std::string lines;
        for (char c : utf8) {
            if (c == '\n' && crlf) lines += '\r';
            lines += c;
        }
        return encodeAs(encoding, lines);
    };
    out.clear();
    size_t from = 0;
    for (const Change& c : changes) {
        const size_t begin = origins[c.begin], end = origins[c.end];
        if (begin < from || end < begin) return false;  // nested or overlapping: not placeable
        out.append(original, from, begin - from);
        out += inFile(c.text);
        from = end;
    }
    out.append(original, from, std::string::npos);
    return true;
}

bool ofxXmlSettings::render(std::string& bytes, std::string& reason, bool& lossy) const {
    lossy = false;
    const std::string printed = toString();
    // The loaded bytes with the new values, when they load back as this very document.
    std::string spliced;
    if (splice(spliced) && spliced.size() <= XmlInputGuard::maxBytes) {
        ofxXmlSettings again;
        std::string refusal;
        bool replaced;
        if (again.parse(spliced.data(), spliced.size(), refusal, replaced) == Outcome::Parsed &&
            again.toString() == printed) {
            bytes = std::move(spliced);
            return true;
        }
    }
    bytes = printed;
    if (hasOriginal) {
        std::string text;
        lossy = decode(original.data(), original.size(), text, nullptr) ||
                encodingOf(original.data(), original.size()) != Encoding::Utf8;
    }
    if (bytes.size() > XmlInputGuard::maxBytes) {
        reason = "the document would print larger than " + std::to_string(XmlInputGuard::maxBytes) + " bytes";
        return false;
    }
    // TinyXML's printer is not always its parser's inverse (it copies a text's "&#x" through
    // unescaped, for one): write only what reads back as itself.
    if (document.FirstChild()) {
        ofxXmlSettings again;
        std::string refusal;
        bool replaced;
        const Outcome outcome = again.parse(bytes.data(), bytes.size(), refusal, replaced);
        if (outcome == Outcome::Refused) {
            reason = "the document would not load back: it " + refusal;
            return false;
        }
        if (outcome != Outcome::Parsed || again.toString() != bytes) {
            reason = "the document would not load back as written";
            return false;
        }
    }
    return true;
}

bool ofxXmlSettings::renderForSave(std::string& bytes, std::string& reason) const {
    bool lossy;
    return render(bytes, reason, lossy);
}

// A regular file at the path that a load refuses holds the user's data in a form we cannot
// read: it is moved beside, under a name never used before, rather than written over.
bool ofxXmlSettings::keepRefusedFile(const std::string& path, std::string& reason, bool always) {
    // Through symbolic links: the save replaces the file a link leads to, so that is the one.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return true;  // nothing there, or a dangling link
    const std::string file = resolved;
    std::free(resolved);
    struct stat info;
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;

    const SafeFileReader::Result read = SafeFileReader::read(file, XmlInputGuard::maxBytes);
    if (read.status == SafeFileReader::Status::Missing) return true;
    if (read.status == SafeFileReader::Status::Read && !always) {
        ofxXmlSettings probe;
        std::string refusal;
        bool replaced;
        if (probe.parse(read.bytes.data(), read.bytes.size(), refusal, replaced) == Outcome::Parsed) return true;
    }
    for (int n = 1; n <= maxKeptFiles; ++n) {
        const std::string kept = file + ".refused" + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (FileOps::system().renameNoReplace(file.c_str(), kept.c_str()) == 0) {
            if (always) {
                ofLog(OF_LOG_WARNING, "Kept %s as %s: the new file could not hold all of its bytes", path.c_str(),
                      kept.c_str());
            } else {
                ofLog(OF_LOG_WARNING, "Kept %s, which could not be read, as %s", path.c_str(), kept.c_str());
            }
            return true;
        }
        if (errno != EEXIST) {
            reason = "the file there could not be read and could not be kept: " +
                     std::string(std::strerror(errno));
            return false;
        }
    }
    reason = "the file there could not be read and could not be kept: " + std::to_string(maxKeptFiles) +
             " are kept already";
    return false;
}

bool ofxXmlSettings::saveFile(const std::string& name) {
    const std::string path = ofToDataPath(name);
    std::string bytes;
    std::string reason;
    bool lossy = false;
    if (render(bytes, reason, lossy) && keepRefusedFile(path, reason, lossy)) {
        AtomicFileWriter writer;
        if (writer.write(path, bytes)) {
            // What is on disk now is what the next save changes.
            original = bytes;
            hasOriginal = true;
            edits.clear();
            return true;
        }
        reason = writer.failure();
    }
    ofLog(OF_LOG_WARNING, "Could not write %s: %s", path.c_str(), reason.c_str());
    return false;
}

const char* ofxXmlSettings::valueText(const std::string& path, int which) {
    const std::vector<std::string> names = splitPath(path);
    if (names.empty()) return nullptr;
    TiXmlElement* element = topLevel(document, names[0], which);
    for (size_t i = 1; element && i < names.size(); ++i)
        element = element->FirstChildElement(names[i].c_str());
    if (!element) return nullptr;
    const TiXmlNode* first = element->FirstChild();
    if (!first || !first->ToText()) return nullptr;
    return first->Value();
}

double ofxXmlSettings::getValue(const std::string& path, double defaultValue, int which) {
    const char* text = valueText(path, which);
    return text ? parseValue(text) : defaultValue;
}

bool ofxXmlSettings::holdsNumber(const std::string& path, int which) {
    const char* text = valueText(path, which);
    if (!text) return true;
    bool number = false;
    parseValue(text, &number);
    return number;
}

void ofxXmlSettings::setValue(const std::string& path, double value, int which) {
    const std::vector<std::string> names = splitPath(path);
    if (names.empty() || names.size() > XmlInputGuard::maxDepth || which < 0) return;
    for (const std::string& name : names) {
        if (!isElementName(name)) return;
    }
    const std::string text = formatValue(value);

    TiXmlElement* element = topLevel(document, names[0], which);
    if (!element && which != countTopLevel(document, names[0])) return;
    edits.push_back({names, which, text, std::string()});
    if (!element) {
        TiXmlNode* lastElement = document.LastChild();
        while (lastElement && !lastElement->ToElement()) lastElement = lastElement->PreviousSibling();
        const TiXmlElement fresh = chain(names, 0, text);
        if (lastElement) {
            document.InsertAfterChild(lastElement, fresh);
        } else {
            document.InsertEndChild(fresh);
        }
        return;
    }
    size_t depth = 1;
    for (; depth < names.size(); ++depth) {
        TiXmlElement* child = element->FirstChildElement(names[depth].c_str());
        if (!child) break;
        element = child;
    }
    if (depth < names.size()) {
        element->InsertEndChild(chain(names, depth, text));
        return;
    }
    // The element's whole content becomes the text: other children would otherwise stay and
    // hide it from the next read.
    element->Clear();
    element->LinkEndChild(new TiXmlText(text.c_str()));
}

TiXmlElement* ofxXmlSettings::findElement(const std::string& path, int which) {
    const std::vector<std::string> names = splitPath(path);
    if (names.empty()) return nullptr;
    TiXmlElement* element = topLevel(document, names[0], which);
    for (size_t i = 1; element && i < names.size(); ++i)
        element = element->FirstChildElement(names[i].c_str());
    return element;
}

bool ofxXmlSettings::setAttribute(const std::string& path, const std::string& attribute, const std::string& text,
                                  int which) {
    const std::vector<std::string> names = splitPath(path);
    if (names.empty() || names.size() > XmlInputGuard::maxDepth || which < 0 || !isElementName(attribute) ||
        text.find('\0') != std::string::npos || !XmlInputGuard::isValidUtf8(text.data(), text.size())) {
        return false;
    }
    for (const std::string& name : names) {
        if (!isElementName(name)) return false;
    }
    TiXmlElement* element = topLevel(document, names[0], which);
    if (!element) {
        if (which != countTopLevel(document, names[0])) return false;
        TiXmlNode* lastElement = document.LastChild();
        while (lastElement && !lastElement->ToElement()) lastElement = lastElement->PreviousSibling();
        TiXmlElement fresh(names[0].c_str());
        element = (lastElement ? document.InsertAfterChild(lastElement, fresh) : document.InsertEndChild(fresh))
                      ->ToElement();
    }
    for (size_t depth = 1; depth < names.size(); ++depth) {
        TiXmlElement* child = element->FirstChildElement(names[depth].c_str());
        if (!child) child = element->InsertEndChild(TiXmlElement(names[depth].c_str()))->ToElement();
        element = child;
    }
    element->SetAttribute(attribute.c_str(), text.c_str());
    edits.push_back({names, which, text, attribute});
    return true;
}

bool ofxXmlSettings::getAttribute(const std::string& path, const std::string& attribute, std::string* out,
                                  int which) {
    const TiXmlElement* element = findElement(path, which);
    const char* text = element ? element->Attribute(attribute.c_str()) : nullptr;
    if (!text) return false;
    *out = text;
    return true;
}
