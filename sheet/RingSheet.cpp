/*
 * Makes a one-page PDF about a ring: rendered pictures, a plan of the sky, the ring's numbers and
 * the command that makes it again. The page is first laid out without drawing, as often as it
 * takes to find sizes that end above the footer; then the pictures are rendered on threads, and
 * the same layout code runs once more to draw. Page's list of boxes ties these steps together: the
 * layout fills it, the pictures find their places in it by name, and the caller can receive a
 * copy.
 */
#include "sheet/RingSheet.h"

#include "views/RingPicture.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <thread>

namespace {

// Pixels per point of the pictures: 200 dots per inch, sharp in print and on screen.
constexpr double pictureDpi = 200;

// The layout's steps when the content is long: the large picture gives way first, then the type.
constexpr double largestPictureHeight = 300, smallestPictureHeight = 200, pictureStep = 20;
// With the picture's steps this bounds the search in render: heights 300, 280 down to 200, then
// scales 0.95 down to 0.6, so at most 6 + 8 = 14 layouts are measured.
constexpr double smallestTypeScale = 0.6, typeStep = 0.05;

// The plan and the gaps do not shrink with the type scale; only text and the large picture give
// way.
constexpr double planSide = 170;   // the sky's plan, a square
constexpr double columnGap = 20;
constexpr double smallGap = 10;    // between the small pictures

// Parts run from 0 to 1, as cairo takes them.
struct Rgb {
    double r, g, b;
};
constexpr Rgb ink{0.13, 0.13, 0.14}, quiet{0.42, 0.42, 0.44}, rule{0.80, 0.80, 0.80}, triangleRed{0.80, 0.12, 0.10},
    orbitGrey{0.70, 0.70, 0.72}, sunOrange{0.93, 0.60, 0.10};

void setColour(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Text through pango, measured in points (72 per inch) without hinting, so the size measured is
// the size drawn on any surface.
class Type {
public:
    // At 72 dots per inch a font point equals one unit of the PDF surface, so pango's sizes need
    // no conversion. Pango copies the options, which is why they can be destroyed here.
    explicit Type(cairo_t* cr) : cr(cr), context(pango_cairo_create_context(cr)) {
        pango_cairo_context_set_resolution(context, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }
    ~Type() { g_object_unref(context); }
    // The context is released in the destructor, so a copy would release it twice.
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    struct Size {
        double width, height;
    };

    // Lays out text in the font ("DejaVu Sans Bold 11"), wrapped at width points (0: one line per
    // line of the text); draws it with its top left at x, y when drawing.
    Size text(const std::string& text, const std::string& family, double points, double width, bool drawing,
              double x = 0, double y = 0, const Rgb& colour = ink, bool anywhere = false) const {
        // The same layout object is measured and then drawn, so both passes see identical line
        // breaks.
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* font = pango_font_description_from_string(family.c_str());
        // Overrides a size given in the font's name. Pango counts in 1024ths of a point: 7.5
        // points become 7680.
        pango_font_description_set_size(font, gint(std::lround(points * PANGO_SCALE)));
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        // Without a width pango's default stands, no wrapping, and only line breaks in the text
        // itself start new lines.
        if (width > 0) {
            // With anywhere set, a word too long for the line may be broken between characters;
            // otherwise it is kept whole and sticks out.
            pango_layout_set_width(layout, gint(width * PANGO_SCALE));
            pango_layout_set_wrap(layout, anywhere ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
        }
        pango_layout_set_text(layout, text.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        Size size{double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
        // A word longer than the width could still stick out: it is measured at its real width.
        PangoRectangle ink;
        // From here on ink is this rectangle and hides the colour of the same name; the colour to
        // draw with is already bound to the parameter. Only the width is widened by it, to the
        // right edge of the marks; the height stays the logical one, so line spacing is kept.
        pango_layout_get_extents(layout, &ink, nullptr);
        size.width = std::max(size.width, double(ink.x + ink.width) / PANGO_SCALE);
        if (drawing) {
            cairo_save(cr);
            setColour(cr, colour);
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        }
        g_object_unref(layout);
        return size;
    }

private:
    cairo_t* cr;
    PangoContext* context;
};

const char* const sans = "DejaVu Sans";
const char* const sansBold = "DejaVu Sans Bold";
const char* const mono = "DejaVu Sans Mono";

// Joins the design's values so that a line breaks between them and never inside one.
std::string valueLine(const std::vector<std::string>& values) {
    // The bytes C2 A0 are a no-break space in UTF-8. Spaces within a value turn into it while the
    // four between values stay ordinary, which leaves the wrapping only the gaps to break at.
    std::string line;
    for (const std::string& v : values) {
        if (!line.empty()) line += "    ";
        for (char c : v) line += c == ' ' ? std::string("\xc2\xa0") : std::string(1, c);
    }
    return line;
}

// The lines one under another; a number keeps its unit on its line ("7.56 g", "54.00 mm").
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        if (!text.empty()) text += '\n';
        for (std::size_t i = 0; i < l.size(); ++i) {
            // A space is kept together when a digit stands before it and a one-letter unit or "mm"
            // after it. In "7.56 g" the g ends the line, so it counts; in "54.00 mm" a second
            // letter follows, but the comparison with "mm" accepts it; in "3 rings" the i after
            // the r rules it out. The casts are needed because isdigit and isalpha are undefined
            // for negative char values, which UTF-8 bytes can give.
            bool unitFollows = l[i] == ' ' && i > 0 && std::isdigit(static_cast<unsigned char>(l[i - 1])) &&
                               i + 1 < l.size() && std::isalpha(static_cast<unsigned char>(l[i + 1])) &&
                               (i + 2 >= l.size() || !std::isalpha(static_cast<unsigned char>(l[i + 2])) ||
                                l.compare(i + 1, 2, "mm") == 0);
            text += unitFollows ? std::string("\xc2\xa0") : std::string(1, l[i]);
        }
    }
    return text;
}

// One picture's place on the page and its result. Image and error belong to the picture, so the
// threads that fill them share nothing they write.
struct Picture {
    PictureView view;
    SheetBox box;
    PictureImage image;
    std::string error;
};

// The page's blocks; with drawing false only measured and placed.
class Page {
public:
    // Scale and picture height are fixed for a Page's life, so each trial size gets a new one. The
    // content is held by reference and must outlive the page.
    Page(cairo_t* cr, const SheetContent& content, double scale, double bigHeight)
        : cr(cr), type(cr), content(content), scale(scale), bigHeight(bigHeight) {}

    // Places (and when drawing, draws) everything; the bottom of the content above the footer.
    double lay(bool drawing) {
        // block reads this member to decide whether to draw, so it is set before the first block.
        // The boxes are cleared because the same page is laid out twice, measuring and then
        // drawing, and would otherwise list everything double.
        this->drawing = drawing;
        boxes.clear();
        const double left = RingSheet::margin, width = RingSheet::pageWidth - 2 * RingSheet::margin;
        double y = RingSheet::margin;

        // y is the running top of the next block: block returns its bottom, and the number added
        // is the gap below it in points, which is not scaled.
        y = block("title", content.title, sansBold, 20, left, y, width) + 2;
        y = block("sky line", content.sky, sans, 11, left, y, width, quiet) + 10;

        // The pictures: their boxes here, their pixels drawn from what was rendered for them.
        const double smallWidth = (width - 2 * smallGap) / 3, smallHeight = smallWidth * 0.75;
        add({"three-quarter view", left, y, width, bigHeight});
        y += bigHeight + 8;
        // With " view" added these become the box names that render looks up to place its
        // pictures, so the two lists must agree.
        const char* const captions[] = {"top", "front", "inside"};
        double captionBottom = y;
        for (int i = 0; i < 3; ++i) {
            double x = left + i * (smallWidth + smallGap);
            add({std::string(captions[i]) + " view", x, y, smallWidth, smallHeight});
            // A caption may wrap to more lines than its neighbours, so the next row starts below
            // the deepest of the three.
            captionBottom = std::max(captionBottom, block(std::string(captions[i]) + " caption", captions[i], sans, 8,
                                                          x, y + smallHeight + 3, smallWidth, quiet));
        }
        y = captionBottom + 14;

        // The sky on the left, the numbers on the right.
        const double planTop = block("sky heading", "The sky", sansBold, 11, left, y, planSide) + 4;
        add({"sky plan", left, planTop, planSide, planSide});
        if (drawing) drawPlan(boxes.back());
        double leftBottom = block("sky caption", "seen from the north ecliptic pole, the Sun at the centre", sans, 7.5,
                                  left, planTop + planSide + 3, planSide, quiet);
        const double right = left + planSide + columnGap, rightWidth = width - planSide - columnGap;
        double rightBottom = block("ring heading", "The ring", sansBold, 11, right, y, rightWidth) + 4;
        rightBottom = block("numbers", joinLines(content.numbers), sans, 9, right, rightBottom, rightWidth);
        // The two columns start at the same y and end apart; what follows clears the longer one.
        y = std::max(leftBottom, rightBottom) + 14;
        if (!content.skyNotes.empty())
            y = block("sky notes", joinLines(content.skyNotes), mono, 7, left, y, width, quiet, true) + 12;

        y = block("design heading", "The design", sansBold, 11, left, y, width) + 4;
        y = block("values", valueLine(content.values), sans, 9, left, y, width) + 6;
        y = block("command heading", "Made again by", sansBold, 9, left, y, width) + 2;
        // commandLines measures with this same font and size, so its lines fit as they are.
        // Breaking anywhere is still allowed for a single word wider than the page.
        y = block("command line", commandLines(content.commandLine, width), mono, 8, left, y, width, ink, true);
        return y;
    }

    // The footer's top: the content must end above it.
    double footer(bool drawing) {
        const double left = RingSheet::margin, width = RingSheet::pageWidth - 2 * RingSheet::margin;
        // Measured first, since the footer stands on the bottom margin and its top depends on how
        // many lines the version text wraps to.
        Type::Size size = type.text(content.version, sans, 8 * scale, width, false);
        const double top = RingSheet::pageHeight - RingSheet::margin - size.height;
        this->drawing = drawing;
        // This adds the footer's box, so footer is called after lay, which would clear it away.
        block("footer", content.version, sans, 8, left, top, width, quiet);
        if (drawing) {
            cairo_save(cr);
            setColour(cr, rule);
            cairo_set_line_width(cr, 0.5);
            cairo_move_to(cr, left, top - 5);
            cairo_line_to(cr, left + width, top - 5);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // The rule lies 5 points above the text, and the content must end 5 points above the rule.
        return top - 10;
    }

    std::vector<SheetBox> boxes;

private:
    void add(const SheetBox& box) { boxes.push_back(box); }

    // The command broken only between its words, so that its lines joined by spaces are the
    // command again (pango would also break after the hyphens of an option).
    std::string commandLines(const std::string& command, double width) const {
        // Fills lines greedily: a word joins the current line if the two together still fit, else
        // it starts the next. If "a b" fits and "a b c" does not, the result is "a b", a line
        // break, "c".
        std::string lines, line;
        std::size_t at = 0;
        while (at < command.size()) {
            std::size_t end = command.find(' ', at);
            if (end == std::string::npos) end = command.size();
            const std::string word = command.substr(at, end - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            // A line's first word is accepted at whatever width, so the loop always moves on.
            if (!line.empty() && type.text(longer, mono, 8 * scale, 0, false).width > width) {
                lines += (lines.empty() ? "" : "\n") + line;
                line = word;
            } else {
                line = longer;
            }
            at = end + 1;
        }
        if (!line.empty()) lines += (lines.empty() ? "" : "\n") + line;
        return lines;
    }

    // A block of text at x, y wrapped to width; returns its bottom.
    double block(const std::string& what, const std::string& text, const char* family, double points, double x,
                 double y, double width, const Rgb& colour = ink, bool anywhere = false) {
        // The scale is applied here to every block alike. The box records the measured width,
        // which is usually less than the width allowed and more when a long word sticks out.
        Type::Size size = type.text(text, family, points * scale, width, drawing, x, y, colour, anywhere);
        add({what, x, y, std::max(size.width, 0.0), size.height});
        return y + size.height;
    }

    // The plan: the Sun at the centre, each chosen body's orbit as a circle through it, the
    // triangle in red, the bodies as dots with their names, placed so that none covers another.
    void drawPlan(const SheetBox& box) {
        const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
        // The farthest body sets the scale. In a square of 170 points fit is 85 - 22 = 63, the 22
        // being room for names; with the farthest body at distance 5, one unit is 12.6 points.
        double reach = 0;
        for (const SheetBody& b : content.bodies) reach = std::max(reach, std::hypot(b.x, b.y));
        const double fit = box.width / 2 - 22;
        // With no bodies, or all of them at the centre, reach is 0 and the division is avoided.
        const double perAu = reach > 1e-9 ? fit / reach : 1;
        auto at = [&](const SheetBody& b, double& x, double& y) {
            x = cx + b.x * perAu;
            // Cairo's y grows downward, the plan's upward.
            y = cy - b.y * perAu;
        };
        cairo_save(cr);
        setColour(cr, rule);
        cairo_set_line_width(cr, 0.5);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_stroke(cr);
        const double dash[] = {2.0, 2.0};
        cairo_set_dash(cr, dash, 2, 0);
        setColour(cr, orbitGrey);
        for (const SheetBody& b : content.bodies) {
            double r = std::hypot(b.x, b.y) * perAu;
            // An orbit under half a point would vanish beneath the Sun's dot.
            if (r > 0.5) {
                // Without a new sub-path cairo would join one circle's end to the next one's start
                // by a line, since all of them are stroked in one go.
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            }
        }
        cairo_stroke(cr);
        // Back to solid lines, or the triangle would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        setColour(cr, sunOrange);
        cairo_arc(cr, cx, cy, 3.0, 0, 2 * M_PI);
        cairo_fill(cr);
        if (content.bodies.size() == 3) {
            setColour(cr, triangleRed);
            cairo_set_line_width(cr, 1.2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            for (int i = 0; i < 3; ++i) {
                double x, y;
                at(content.bodies[i], x, y);
                i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            cairo_stroke(cr);
        }
        setColour(cr, ink);
        double mx = 0, my = 0;
        for (const SheetBody& b : content.bodies) {
            double x, y;
            at(b, x, y);
            // The mean of the bodies' places on the page. Dividing inside the loop means an empty
            // list divides nothing.
            mx += x / content.bodies.size();
            my += y / content.bodies.size();
            cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        cairo_restore(cr);

        // Names outward from the triangle's middle, moved down past any name already placed, and
        // kept inside the plan.
        std::vector<SheetBox> placed;
        for (const SheetBody& b : content.bodies) {
            double x, y;
            at(b, x, y);
            Type::Size size = type.text(b.name, sans, 8 * scale, 0, false);
            double dx = x - mx, dy = y - my, d = std::hypot(dx, dy);
            // A body right at the middle, such as a lone one, has no outward direction; its name
            // goes up and to the right.
            if (d < 1e-6) dx = 1, dy = -1, d = std::sqrt(2.0);
            // The name starts 6 points out from the body, and on the left or upper side it is
            // shifted by its own size so that it ends there instead. For dx = -3 and dy = 4, d is
            // 5: the name's right edge lies 3.6 left of the body and its top 4.8 below it.
            double lx = x + dx / d * 6 + (dx < 0 ? -size.width : 0);
            double ly = y + dy / d * 6 + (dy < 0 ? -size.height : 0);
            auto clampInto = [&] {
                lx = std::min(std::max(lx, box.x + 2), box.x + box.width - 2 - size.width);
                ly = std::min(std::max(ly, box.y + 2), box.y + box.height - 2 - size.height);
            };
            clampInto();
            // Moving away from one name can land on another already checked, so the names are gone
            // through again until a pass finds no clash. Twelve passes are the limit; after that
            // the name stays where it is.
            for (int tries = 0; tries < 12; ++tries) {
                bool clash = false;
                for (const SheetBox& p : placed)
                    if (lx < p.x + p.width && p.x < lx + size.width && ly < p.y + p.height && p.y < ly + size.height) {
                        clash = true;
                        // Below it, or above it where below leaves the plan.
                        ly = p.y + p.height + 1 + size.height <= box.y + box.height - 2 ? p.y + p.height + 1
                                                                                          : p.y - size.height - 1;
                        // The move can push the name over the plan's edge, so it is brought back
                        // in before the next comparison.
                        clampInto();
                    }
                if (!clash) break;
            }
            type.text(b.name, sans, 8 * scale, 0, true, lx, ly, ink);
            placed.push_back({"name of " + b.name, lx, ly, size.width, size.height, 1});
        }
        // The names are added only now, at the end: box refers to an element of boxes, and growing
        // that vector may move it.
        boxes.insert(boxes.end(), placed.begin(), placed.end());
    }

    cairo_t* cr;
    Type type;
    const SheetContent& content;
    double scale, bigHeight;
    bool drawing = false;
};

// Cairo calls this repeatedly as it produces the PDF; closure is the string given when the surface
// was created. The length is passed on because the data may hold zero bytes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The image as a cairo surface of its own pixels (cairo's RGB24 is one 32-bit word a pixel).
cairo_surface_t* surfaceOf(const PictureImage& image) {
    // The caller owns the surface returned and destroys it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so they are found by its stride, while the source rows follow one
    // another without gaps at three bytes a pixel.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.rgb[(std::size_t(y) * image.width + x) * 3];
            // Red, green and blue 0x12, 0x34, 0x56 become 0xff123456; RGB24 ignores the top byte.
            row[x] = 0xff000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        }
    }
    // Cairo has to be told that pixels were written behind its back, as it had to be flushed
    // before.
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

// pdf is emptied at once and filled only on success, so after a failure it is empty and error says
// why.
bool RingSheet::render(const SheetContent& content, std::string& pdf, std::string& error,
                       std::vector<SheetBox>* boxes) {
    pdf.clear();
    // Cairo writes into this string until the surface is finished, so it is declared before the
    // surface and outlives it.
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, pageWidth, pageHeight);
    // The version has to be chosen before anything is drawn.
    cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, content.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, content.version.c_str());
    cairo_t* cr = cairo_create(surface);

    // The largest picture and type that let everything fit above the footer.
    double scale = 1, bigHeight = largestPictureHeight;
    bool fits = false;
    for (;;) {
        Page page(cr, content, scale, bigHeight);
        // Both calls only measure; nothing reaches the surface until a size has been found.
        if (page.lay(false) <= page.footer(false)) {
            fits = true;
            break;
        }
        if (bigHeight > smallestPictureHeight) {
            bigHeight -= pictureStep;
        } else if (scale - typeStep >= smallestTypeScale - 1e-9) {
            // The small allowance in the test above keeps rounding in the repeated subtraction
            // from losing the last step, 0.6.
            scale -= typeStep;
        } else {
            break;
        }
    }
    bool ok = fits;
    if (!fits) error = "the sheet's content does not fit on one page";

    Page page(cr, content, scale, bigHeight);
    // Filled completely before the first thread starts: the threads hold references to its
    // elements, which another push_back could move.
    std::vector<Picture> pictures;
    if (ok) {
        page.lay(false);
        const PictureView views[] = {PictureView::threeQuarter, PictureView::top, PictureView::front,
                                     PictureView::inside};
        const char* const names[] = {"three-quarter view", "top view", "front view", "inside view"};
        for (int i = 0; i < 4; ++i)
            for (const SheetBox& b : page.boxes)
                if (b.what == names[i]) pictures.push_back({views[i], b, {}, {}});
        // Four pictures at once, each on its own off-screen context.
        const MetalLook& metal = RingPicture::metalOrSilver(content.metal);
        std::vector<std::thread> threads;
        for (Picture& p : pictures)
            threads.emplace_back([&p, &content, &metal] {
                // Points to pixels: a height of 300 points gives 300 * 200 / 72, rounded to 833
                // pixels.
                int w = int(std::lround(p.box.width * pictureDpi / 72)), h = int(std::lround(p.box.height * pictureDpi / 72));
                RingPicture::render(content.mesh, metal, p.view, w, h, p.image, p.error);
            });
        // Images and errors may be read only after all threads are joined.
        for (std::thread& t : threads) t.join();
        // An empty image marks a failed picture; the first one in the order of views gives the
        // error reported.
        for (const Picture& p : pictures)
            if (p.image.rgb.empty()) {
                error = p.error;
                ok = false;
                break;
            }
    }
    if (ok) {
        // A PDF page has no background of its own, so white is painted under everything.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // The sizes are those of the measuring pass, so the boxes the pictures were rendered for
        // still hold.
        page.lay(true);
        page.footer(true);
        for (const Picture& p : pictures) {
            cairo_surface_t* image = surfaceOf(p.image);
            cairo_save(cr);
            cairo_rectangle(cr, p.box.x, p.box.y, p.box.width, p.box.height);
            cairo_clip(cr);
            cairo_translate(cr, p.box.x, p.box.y);
            // One pixel of the image becomes box width over image width in points, so the picture
            // fills its box even though its pixel size was rounded.
            cairo_scale(cr, p.box.width / p.image.width, p.box.height / p.image.height);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            // Gives up only this reference; cairo keeps its own for as long as it needs the image.
            cairo_surface_destroy(image);
        }
        if (boxes) *boxes = page.boxes;
    }
    // The drawing objects are closed in the same way after a failure; whatever was written to
    // bytes is then dropped.
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so the status is asked for afterwards, and before
    // the surface is destroyed.
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // An earlier failure keeps its own message.
    if (ok && status != CAIRO_STATUS_SUCCESS) {
        error = std::string("the sheet could not be made: ") + cairo_status_to_string(status);
        ok = false;
    }
    if (ok) pdf.swap(bytes);
    return ok;
}
