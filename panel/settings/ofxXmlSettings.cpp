#include "panel/settings/ofxXmlSettings.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/ofLog.h"
#include "kit/ofUtils.h"
#include "panel/settings/AtomicFileWriter.h"
#include "panel/settings/SafeFileReader.h"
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

double parseValue(const char* text) {
    const double value = cLocale() ? strtod_l(text, nullptr, cLocale()) : std::strtod(text, nullptr);
    return std::isfinite(value) ? value : 0.0;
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

}  // namespace

ofxXmlSettings& ofxXmlSettings::operator=(const ofxXmlSettings& other) {
    // TiXmlDocument's own assignment empties itself before copying, so it must not copy itself.
    if (this != &other) {
        document = other.document;
        byteOrderMark = other.byteOrderMark;
    }
    return *this;
}

void ofxXmlSettings::clear() {
    document.Clear();
    document.ClearError();
    byteOrderMark = false;
}

ofxXmlSettings::Outcome ofxXmlSettings::parse(const char* bytes, size_t length, std::string& reason) {
    clear();
    // Line ends as TiXmlDocument::LoadFile leaves them: CR LF and a lone CR become LF.
    std::vector<char> text;
    text.reserve(length + parsePadding);
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] == '\r') {
            text.push_back('\n');
            if (i + 1 < length && bytes[i + 1] == '\n') ++i;
        } else {
            text.push_back(bytes[i]);
        }
    }
    reason = length > XmlInputGuard::maxBytes ? XmlInputGuard::check(bytes, length)
                                              : XmlInputGuard::check(text.data(), text.size());
    if (!reason.empty()) return Outcome::Refused;
    byteOrderMark = startsWithByteOrderMark(bytes, length);
    text.resize(text.size() + parsePadding, '\0');
    // Always UTF-8 (the text was checked to be): the same reading rules for every file, and a
    // character reference becomes UTF-8 rather than a single stray byte.
    document.Parse(text.data(), nullptr, TIXML_ENCODING_UTF8);
    return document.Error() ? Outcome::Malformed : Outcome::Parsed;
}

bool ofxXmlSettings::loadFile(const std::string& name) {
    clear();
    const std::string path = ofToDataPath(name);
    const SafeFileReader::Result file = SafeFileReader::read(path, XmlInputGuard::maxBytes);
    if (file.status == SafeFileReader::Status::Missing) return false;
    std::string reason = file.reason;
    if (file.status == SafeFileReader::Status::Read &&
        parse(file.bytes.data(), file.bytes.size(), reason) != Outcome::Refused) {
        return !document.Error();
    }
    ofLog(OF_LOG_WARNING, "Could not read %s: %s", path.c_str(), reason.c_str());
    return false;
}

bool ofxXmlSettings::loadFromBuffer(const char* bytes, size_t length) {
    std::string reason;
    return parse(length ? bytes : "", length, reason) == Outcome::Parsed;
}

std::string ofxXmlSettings::toString() const {
    std::string out = byteOrderMark ? byteOrderMarkBytes : "";
    printDocument(document, out);
    return out;
}

bool ofxXmlSettings::renderForSave(std::string& bytes, std::string& reason) const {
    bytes = byteOrderMark ? byteOrderMarkBytes : "";
    if (!printDocument(document, bytes)) {
        reason = "the document could not be printed";
        return false;
    }
    if (bytes.size() > XmlInputGuard::maxBytes) {
        reason = "the document would print larger than 1048576 bytes";
        return false;
    }
    // TinyXML's printer is not always its parser's inverse (it copies a text's "&#x" through
    // unescaped, for one): write only what reads back as itself.
    if (document.FirstChild()) {
        ofxXmlSettings again;
        std::string refusal;
        const Outcome outcome = again.parse(bytes.data(), bytes.size(), refusal);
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

bool ofxXmlSettings::saveFile(const std::string& name) {
    const std::string path = ofToDataPath(name);
    std::string bytes;
    std::string reason;
    if (renderForSave(bytes, reason)) {
        AtomicFileWriter writer;
        if (writer.write(path, bytes)) return true;
        reason = writer.failure();
    }
    ofLog(OF_LOG_WARNING, "Could not write %s: %s", path.c_str(), reason.c_str());
    return false;
}

double ofxXmlSettings::getValue(const std::string& path, double defaultValue, int which) {
    const std::vector<std::string> names = splitPath(path);
    if (names.empty()) return defaultValue;
    TiXmlElement* element = topLevel(document, names[0], which);
    for (size_t i = 1; element && i < names.size(); ++i)
        element = element->FirstChildElement(names[i].c_str());
    if (!element) return defaultValue;
    const TiXmlNode* first = element->FirstChild();
    if (!first || !first->ToText()) return defaultValue;
    return parseValue(first->Value());
}

void ofxXmlSettings::setValue(const std::string& path, double value, int which) {
    const std::vector<std::string> names = splitPath(path);
    if (names.empty() || names.size() > XmlInputGuard::maxDepth || which < 0) return;
    for (const std::string& name : names) {
        if (!isElementName(name)) return;
    }
    const std::string text = formatValue(value);

    TiXmlElement* element = topLevel(document, names[0], which);
    if (!element) {
        if (which != countTopLevel(document, names[0])) return;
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
    TiXmlNode* first = element->FirstChild();
    if (first && first->ToText()) {
        first->ToText()->SetCDATA(false);
        first->SetValue(text.c_str());
    } else if (first) {
        element->InsertBeforeChild(first, TiXmlText(text.c_str()));
    } else {
        element->LinkEndChild(new TiXmlText(text.c_str()));
    }
}
