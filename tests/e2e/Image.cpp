/*
 * Parses a binary PPM into a packed array of RGB bytes, answers pixel questions about rectangles
 * of it, and writes it out again as PPM or PNG. Rows follow each other without padding, so the
 * pixel index arithmetic is the same wherever it appears. The region methods first cut their
 * rectangle down with clip, which keeps the reads that follow inside the array. Bad input, a read
 * outside the image and a failed write are reported by exceptions.
 */
#include "tests/e2e/Image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

// Reads one whitespace-separated header number of a PPM, skipping '#' comments.
int readHeaderNumber(const std::string& s, std::size_t& i) {
    // Whitespace and comments may alternate, so both are skipped until something else or the end
    // of the text comes up.
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) i++;
        if (i < s.size() && s[i] == '#') {
            while (i < s.size() && s[i] != '\n') i++;
            continue;
        }
        break;
    }
    std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) i++;
    // A minus sign is no digit and ends here too, so a size is never read as negative.
    if (start == i) throw std::runtime_error("PPM: bad header");
    return std::atoi(s.substr(start, i - start).c_str());
}

}  // namespace

Image Image::fromPpm(const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') throw std::runtime_error("PPM: not P6");
    // The cursor is passed by reference and left just past each number's digits, so the three
    // reads must stay in file order.
    std::size_t i = 2;
    int width = readHeaderNumber(bytes, i);
    int height = readHeaderNumber(bytes, i);
    int maxval = readHeaderNumber(bytes, i);
    if (maxval != 255) throw std::runtime_error("PPM: only 8-bit samples are read");
    i++;  // the single whitespace after maxval
    Image img(width, height);
    // For "P6\n2 1\n255\n" i is 11 and px holds 6 bytes, so at least 17 are needed; bytes beyond
    // those are ignored.
    if (bytes.size() < i + img.px.size()) throw std::runtime_error("PPM: short pixel data");
    std::copy(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + img.px.size()),
              img.px.begin());
    return img;
}

Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) throw std::out_of_range("Image::at outside the image");
    // Pixel (2, 1) of a 1024 wide image starts at (1024 + 2) * 3 = 3078.
    std::size_t k = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
    return Rgb{px[k], px[k + 1], px[k + 2]};
}

Rect Image::clip(const Rect& r) const {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(w, r.right()), y1 = std::min(h, r.bottom());
    // Without overlap the result is 0x0, so the callers' loops run zero times.
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Image Image::crop(const Rect& r) const {
    Rect c = clip(r);
    Image out(c.w, c.h);
    for (int y = 0; y < c.h; y++) {
        const std::uint8_t* src = &px[(std::size_t(c.y + y) * std::size_t(w) + std::size_t(c.x)) * 3];
        std::copy(src, src + std::size_t(c.w) * 3, &out.px[std::size_t(y) * std::size_t(c.w) * 3]);
    }
    return out;
}

int Image::countDiff(const Image& other, const Rect& r) const {
    Rect c = clip(r);
    // Only the area both images have is compared; a difference in size alone counts as no
    // difference.
    c = other.clip(c);
    int n = 0;
    for (int y = c.y; y < c.bottom(); y++)
        for (int x = c.x; x < c.right(); x++)
            if (at(x, y) != other.at(x, y)) n++;
    return n;
}

Rect Image::diffBox(const Image& other, const Rect& r) const {
    Rect c = other.clip(clip(r));
    // The box starts inside out, so the first differing pixel sets all four edges; x1 still at -1
    // means none was found.
    int x0 = c.right(), y0 = c.bottom(), x1 = -1, y1 = -1;
    for (int y = c.y; y < c.bottom(); y++)
        for (int x = c.x; x < c.right(); x++)
            if (at(x, y) != other.at(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return Rect();
    // x1 and y1 are inclusive, hence the + 1: one differing pixel gives a 1x1 box.
    return Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

int Image::count(const Rect& r, const Rgb& c) const {
    Rect k = clip(r);
    int n = 0;
    for (int y = k.y; y < k.bottom(); y++)
        for (int x = k.x; x < k.right(); x++)
            if (at(x, y) == c) n++;
    return n;
}

int Image::countBrighter(const Rect& r, int level) const {
    Rect k = clip(r);
    int n = 0;
    for (int y = k.y; y < k.bottom(); y++)
        for (int x = k.x; x < k.right(); x++)
            if (at(x, y).brightness() > level) n++;
    return n;
}

void Image::writePpm(const std::string& path) const {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << w << " " << h << "\n255\n";
    f.write(reinterpret_cast<const char*>(px.data()), static_cast<std::streamsize>(px.size()));
    // A failed open also leaves the stream failed, so this late test catches it.
    if (!f) throw std::runtime_error("could not write " + path);
}

void Image::writePng(const std::string& path) const {
    std::string tmp = path + ".ppm";
    writePpm(tmp);
    // /usr/bin/convert is ImageMagick's; the name alone may find a stand-in earlier on PATH.
    std::string cmd = "/usr/bin/convert '" + tmp + "' '" + path + "' 2>/dev/null";
    int rc = std::system(cmd.c_str());
    // Removed before the status is checked, so a failed conversion leaves no temporary file
    // behind.
    std::remove(tmp.c_str());
    if (rc != 0) throw std::runtime_error("convert failed for " + path);
}
