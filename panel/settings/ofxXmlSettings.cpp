#include "panel/settings/ofxXmlSettings.h"

#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/ofLog.h"
#include "kit/ofUtils.h"
#include "files/AtomicFileWriter.h"
#include "files/FileOps.h"
#include "files/SafeFileReader.h"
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

ofxXmlSettings::Outcome ofxXmlSettings::parse(const char* bytes, size_t length, std::string& reason,
                                              bool& replaced) {
    clear();
    replaced = false;
    if (length > XmlInputGuard::maxBytes) {
        reason = "is larger than " + std::to_string(XmlInputGuard::maxBytes) + " bytes";
        return Outcome::Refused;
    }
    // Line ends as TiXmlDocument::LoadFile leaves them: CR LF and a lone CR become LF.
    std::string lines;
    lines.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] == '\r') {
            lines.push_back('\n');
            if (i + 1 < length && bytes[i + 1] == '\n') ++i;
        } else {
            lines.push_back(bytes[i]);
        }
    }
    // Always UTF-8, so that every file is read by the same rules and a character reference
    // becomes UTF-8 rather than a single stray byte.
    std::string text;
    replaced = XmlInputGuard::toText(lines.data(), lines.size(), text);
    reason = XmlInputGuard::check(text.data(), text.size());
    if (!reason.empty()) return Outcome::Refused;
    byteOrderMark = startsWithByteOrderMark(bytes, length);
    text.append(parsePadding, '\0');
    document.Parse(text.data(), nullptr, TIXML_ENCODING_UTF8);
    const bool malformed = document.Error();
    // What loads must save: a document that would print beyond what a save writes is refused.
    if ((byteOrderMark ? 3 : 0) + printedSize(document) > XmlInputGuard::maxBytes) {
        clear();
        reason = "would print larger than " + std::to_string(XmlInputGuard::maxBytes) +
                 " bytes, more than a save may write";
        return Outcome::Refused;
    }
    return malformed ? Outcome::Malformed : Outcome::Parsed;
}

bool ofxXmlSettings::loadFile(const std::string& name) {
    clear();
    const std::string path = ofToDataPath(name);
    const SafeFileReader::Result file = SafeFileReader::read(path, XmlInputGuard::maxBytes);
    if (file.status == SafeFileReader::Status::Missing) return false;
    std::string reason = file.reason;
    bool replaced = false;
    if (file.status == SafeFileReader::Status::Read &&
        parse(file.bytes.data(), file.bytes.size(), reason, replaced) != Outcome::Refused) {
        if (replaced) {
            ofLog(OF_LOG_WARNING, "%s holds bytes that are not UTF-8 text or are NUL: each is read as U+FFFD",
                  path.c_str());
        }
        return !document.Error();
    }
    ofLog(OF_LOG_WARNING, "Could not read %s: %s", path.c_str(), reason.c_str());
    return false;
}

bool ofxXmlSettings::loadFromBuffer(const char* bytes, size_t length) {
    std::string reason;
    bool replaced;
    return parse(length ? bytes : "", length, reason, replaced) == Outcome::Parsed;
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

// A regular file at the path that a load refuses holds the user's data in a form we cannot
// read: it is moved beside, under a name never used before, rather than written over.
bool ofxXmlSettings::keepRefusedFile(const std::string& path, std::string& reason) {
    // Through symbolic links: the save replaces the file a link leads to, so that is the one.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return true;  // nothing there, or a dangling link
    const std::string file = resolved;
    std::free(resolved);
    struct stat info;
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;

    const SafeFileReader::Result read = SafeFileReader::read(file, XmlInputGuard::maxBytes);
    if (read.status == SafeFileReader::Status::Missing) return true;
    if (read.status == SafeFileReader::Status::Read) {
        ofxXmlSettings probe;
        std::string refusal;
        bool replaced;
        if (probe.parse(read.bytes.data(), read.bytes.size(), refusal, replaced) != Outcome::Refused)
            return true;
    }
    for (int n = 1; n <= maxKeptFiles; ++n) {
        const std::string kept = file + ".refused" + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (FileOps::system().renameNoReplace(file.c_str(), kept.c_str()) == 0) {
            ofLog(OF_LOG_WARNING, "Kept %s, which could not be read, as %s", path.c_str(), kept.c_str());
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
    if (renderForSave(bytes, reason) && keepRefusedFile(path, reason)) {
        AtomicFileWriter writer;
        if (writer.write(path, bytes)) return true;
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
