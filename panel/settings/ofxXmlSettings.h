#pragma once
// The settings document: a TinyXML document of top-level elements (no declaration, no root),
// values addressed by ":"-separated element paths, loaded from and saved to a file in the data
// directory. Bytes are checked (XmlInputGuard) before TinyXML sees them; files are read through
// SafeFileReader and written through AtomicFileWriter. Values are plain doubles. A file is
// UTF-8, or UTF-16 (either byte order) when it begins with that byte order mark.
//
// A save keeps the bytes it loaded and changes only the values set since: comments, other
// elements, character references, line ends, bytes that are not UTF-8 and the file's encoding
// stay as they were. Where the changes cannot be placed in those bytes so that they load back
// as the document in memory, TinyXML's printing of the document is written instead, and when
// that would lose bytes the loaded file held (ones read as U+FFFD, UTF-16), the old file is
// kept beside it first, as a refused one is.

#include <tinyxml.h>

#include <cstddef>
#include <string>
#include <vector>

class ofxXmlSettings {
public:
    ofxXmlSettings() = default;
    ofxXmlSettings(const ofxXmlSettings& other) = default;
    ofxXmlSettings& operator=(const ofxXmlSettings& other);

    // Replaces the document with the file ofToDataPath(name). True only when the file was read
    // and parsed whole, without error. A missing file leaves the document empty, quietly. Bytes
    // that are not UTF-8 text, or NUL, are read as U+FFFD, with a warning naming the file. A
    // file that is not read at all (not a regular file, too large, nested too deep, too many
    // attributes, a reference to no character, printing larger than a save may write) leaves
    // it empty too, with a warning naming the file and the reason. A file read only up to a
    // fault (a mistyped end tag, text outside any element, a DOCTYPE with declarations of its
    // own) leaves what was read before it, with a warning naming the file, the line and the
    // fault, and gives false; a save keeps such a file beside the new one, as a refused one.
    bool loadFile(const std::string& name);
    // Why the last loadFile did not read the file whole, empty when it did or there was none: a
    // phrase that follows the file's name ("is a directory, not a regular file") or, when it
    // was read up to a fault, the line and the fault ("line 3: error reading end tag").
    const std::string& loadProblem() const { return problem; }
    // Whether the last loadFile read the file only up to a fault.
    bool loadCutShort() const { return cutShort; }
    // The same from bytes in memory, without a log line.
    bool loadFromBuffer(const char* bytes, size_t length);

    // Writes the document to ofToDataPath(name) so that the file is either replaced whole or
    // left as it was; false (and a warning with the reason) when it was left. A document whose
    // printed form would not load back as the same document is not written. A regular file
    // there that a load would refuse is first moved beside it, to the first free name of
    // <name>.refused, <name>.refused-2, ..., with a warning saying where.
    bool saveFile(const std::string& name);

    // TinyXML's printing of the document, after a UTF-8 byte order mark when the loaded file
    // began with one: what saveFile writes when it cannot keep the loaded bytes.
    std::string toString() const;

    // Writes value with "%f" at the path: as the whole content of the existing element, or as
    // new elements appended to the deepest existing element of the path; a new first element goes after the
    // last top-level element. `which` picks among top-level elements of the first name; which == their count
    // appends one more, a larger (or negative) which, an empty path, a path of more names than the nesting
    // allowed or a name that is not an XML name changes nothing.
    void setValue(const std::string& path, double value, int which = 0);
    // The number at the path (strtod of the text the last element begins with), 0 for a text
    // that is not a finite number, or defaultValue when the element or its text is missing.
    double getValue(const std::string& path, double defaultValue, int which = 0);
    // Whether getValue reads a number there: false only for a text that is not a finite
    // number (which it reads as 0); a missing element or text gives true.
    bool holdsNumber(const std::string& path, int which = 0);

    // A text in an attribute of the element at the path (made as setValue makes it): an
    // attribute keeps every character of a text, spaces at its ends and runs of them included,
    // which an element's text does not. `text` must be UTF-8 without NUL. Returns whether it
    // was set: false for what setValue refuses, or an attribute name that is not an XML name.
    bool setAttribute(const std::string& path, const std::string& attribute, const std::string& text,
                      int which = 0);
    // The attribute's text into `out`; false, leaving `out`, when the element or the attribute
    // is missing.
    bool getAttribute(const std::string& path, const std::string& attribute, std::string* out,
                      int which = 0);

    void clear();
    bool hadByteOrderMark() const { return byteOrderMark; }

    // The bytes saveFile writes, when they are safe to write: the loaded bytes with the values
    // set since, or else toString(); at most the size a load accepts, and loading them gives back
    // the same document. Otherwise false, with the reason.
    bool renderForSave(std::string& bytes, std::string& reason) const;

private:
    enum class Outcome { Parsed, Malformed, Refused };
    // A value set since the load: what setValue or setAttribute was given.
    struct Edit {
        std::vector<std::string> names;
        int which;
        std::string text;
        std::string attribute;  // empty for the element's content
    };
    // `replaced` tells whether bytes that are not UTF-8 text were read as U+FFFD. For Refused and
    // Malformed, `reason` says why ("line N: ..." for Malformed).
    Outcome parse(const char* bytes, size_t length, std::string& reason, bool& replaced);
    void clearDocument();
    // The loaded bytes with the edits placed in them; false when they cannot be placed there.
    bool splice(std::string& out) const;
    // `lossy`: the bytes are a printing that loses bytes of the loaded file.
    bool render(std::string& bytes, std::string& reason, bool& lossy) const;
    // Moves a regular file at the path beside it when a load would refuse it or read it only
    // up to a fault, or when `always`.
    static bool keepRefusedFile(const std::string& path, std::string& reason, bool always = false);
    // The text the last element of the path begins with, or nullptr when there is none.
    const char* valueText(const std::string& path, int which);
    // The element at the path, or nullptr.
    TiXmlElement* findElement(const std::string& path, int which);

    TiXmlDocument document;
    bool byteOrderMark = false;
    // The bytes last loaded whole or saved, and the values set since.
    std::string original;
    bool hasOriginal = false;
    std::vector<Edit> edits;
    std::string problem;
    bool cutShort = false;
};
