/*
 * Makes ring files from a table of orders: the CSV is read whole, cut into records, and its first
 * record is checked as a header before a single ring is built. Each later record becomes an Order
 * that carries either arguments for the reader or a failure text, and the emptiness of that text
 * steers everything after it. Worker threads draw indexes from a shared counter and write into
 * their own elements of a vector that no longer changes size. The failures are printed after the
 * join, in row order, whichever thread finished first.
 */
#include "app/BatchOrders.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/RingExporter.h"
#include "design/RingPipeline.h"

namespace {

// Compared byte for byte: a header cell in another case or with a space after it is looked up
// among the options instead.
const char* const fileColumn = "file";

// One order: the arguments its row makes, or why it cannot be made.
struct Order {
    // Where the record begins in the CSV; quoted line breaks and skipped blank lines make it
    // larger than the row's number.
    int line = 0;
    std::vector<std::string> arguments;
    std::string path;
    // Empty while nothing is wrong. Workers take up only orders where it is empty and store
    // makeOne's result here, so after the join empty means written.
    std::string failure;
};

// An empty file still reads as true with an empty text; run then reports it through the empty list
// of records.
bool readFile(const std::string& path, std::string& text) {
    // A folder opens as a stream of nothing.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

// A name inside the folder: no folder of its own, not "." or "..".
bool plainName(const std::string& name) {
    // With slashes refused, only "." and ".." could still name a folder: "../a.stl" fails on its
    // slash, "a..b.stl" passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Runs on a worker thread, so what it changes is local to the call and stored is only read. Gives
// the reason for a failure, or an empty text once the file is written.
std::string makeOne(const Order& order, const RingDesign& stored, bool replace, const BatchOrders::OrderReader& reader) {
    RingDesign design;
    SweptRing swept;
    std::string why;
    if (!reader.designOf(order.arguments, stored, design, swept, why)) return why;
    const RingBuild build = RingPipeline::buildForFile(design, std::move(swept));
    if (!build.refusal.empty()) return "not exported: " + build.refusal;
    RingExporter exporter;
    if (!exporter.write(build, order.path, replace)) return exporter.failure();
    return std::string();
}

}  // namespace

bool BatchOrders::parse(const std::string& text, std::vector<Record>& records, std::string& why) {
    records.clear();
    int line = 1;
    // A spreadsheet's "CSV UTF-8" begins with a byte order mark, which is no part of the first name.
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::size_t n = text.size();
    while (i < n) {
        // A blank line holds no record.
        if (text[i] == '\n' || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
            i += text[i] == '\r' ? 2 : 1;
            ++line;
            continue;
        }
        Record record;
        record.line = line;
        // A comma promises one more field, even at the end of the text: "a," gives "a" and an
        // empty field.
        while (true) {
            std::string field;
            // A quote opens a quoted field only as its first character; later in an unquoted field
            // it is kept as text.
            if (i < n && text[i] == '"') {
                // Kept for the message: the scan notices a missing quote only at the end of the
                // text, far from where the field was opened.
                const int opened = line;
                ++i;
                while (true) {
                    if (i >= n) {
                        why = "line " + std::to_string(opened) + ": a quoted field is never closed";
                        return false;
                    }
                    if (text[i] == '"') {
                        // A doubled quote stands for one and does not close the field: "a""b" in
                        // the file becomes a"b.
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
                if (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
                    why = "line " + std::to_string(line) + ": text after a closing quote";
                    return false;
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n'))
                    field += text[i++];
            }
            record.fields.push_back(field);
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // The field loop stops only at the end of the text, an LF or the CR of a CRLF, so one or
        // two characters are stepped over here. A last line without a line end is still a record.
        if (i < n) {
            i += text[i] == '\r' ? 2 : 1;
            ++line;
        }
        records.push_back(std::move(record));
    }
    return true;
}

// A file with a header and no rows is no failure: it prints "0 of 0" and gives true.
bool BatchOrders::run(const std::string& csvPath, const std::string& folder, bool replace, const RingDesign& stored,
                      const OrderReader& reader, std::ostream& out, std::ostream& err) {
    std::string text, why;
    if (!readFile(csvPath, text)) {
        err << "trivolute: --batch: cannot read \"" << csvPath << "\"\n";
        return false;
    }
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        err << "trivolute: --out: \"" << folder << "\": no such folder\n";
        return false;
    }
    std::vector<Record> records;
    if (!BatchOrders::parse(text, records, why)) {
        err << "trivolute: --batch: " << csvPath << " " << why << "\n";
        return false;
    }
    // Also reached by a file of nothing but blank lines or a byte order mark.
    if (records.empty()) {
        err << "trivolute: --batch: " << csvPath << " is empty: its first row names the columns\n";
        return false;
    }
    // The header: each column an option of the command line, once, and "file".
    const std::vector<std::string>& header = records.front().fields;
    int fileAt = -1;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string& name = header[c];
        // Found here once for the whole file; the command line refuses an option given twice, so
        // otherwise each row would fail for it.
        if (std::count(header.begin(), header.end(), name) > 1) {
            err << "trivolute: --batch: " << csvPath << " line 1: the column \"" << name << "\" is given twice\n";
            return false;
        }
        if (name == fileColumn) {
            fileAt = static_cast<int>(c);
            continue;
        }
        const std::vector<std::string>& options = reader.options;
        // The column "date" is sought as "--date"; a column written "--date" would be sought as
        // "----date" and refused.
        if (std::find(options.begin(), options.end(), "--" + name) == options.end()) {
            err << "trivolute: --batch: " << csvPath << " line 1: \"" << name
                << "\" is no column of an order (the columns are \"file\" and the options that set a value of the "
                   "ring, without \"--\": trivolute --help lists them)\n";
            return false;
        }
    }
    if (fileAt < 0) {
        err << "trivolute: --batch: " << csvPath << " line 1: no column \"file\" for the rings' file names\n";
        return false;
    }

    std::vector<Order> orders;
    // The row that first claimed each file name. Two workers must not write one path at once, so a
    // later row with the same name is refused before the threads start.
    std::map<std::string, int> firstLineOf;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const Record& record = records[r];
        Order order;
        order.line = record.line;
        // Comes first because the indexing by fileAt and by the header's columns below needs a
        // full row.
        if (record.fields.size() != header.size()) {
            order.failure = std::to_string(record.fields.size()) + " fields, the header has " +
                            std::to_string(header.size());
        } else {
            const std::string& name = record.fields[fileAt];
            // Bytes above 0x7f, the parts of UTF-8 letters, pass: they are negative where char is
            // signed and larger than 0x7f where it is not.
            if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 0 && (c < 0x20 || c == 0x7f); })) {
                order.failure = "file: holds a line break or another control character";
            } else if (!plainName(name)) {
                order.failure = "file: \"" + name + "\" is not a file name inside the folder";
            } else if (RingExporter::formatOf(name) == RingExporter::Format::Unknown) {
                order.failure = "file: accepts a name ending in .stl or .3mf, not \"" + name + "\"";
            } else if (firstLineOf.count(name) != 0) {
                order.failure = "file: \"" + name + "\" is the file of line " + std::to_string(firstLineOf[name]) + " too";
            } else {
                firstLineOf[name] = record.line;
                order.path = folder + "/" + name;
                // The command line's reading refuses arguments that name no action, so each order
                // poses as an export.
                order.arguments = {"--export", order.path};
                if (replace) order.arguments.push_back("--force");
                for (std::size_t c = 0; c < header.size(); ++c) {
                    // An empty field leaves the stored value.
                    if (static_cast<int>(c) == fileAt || record.fields[c].empty()) continue;
                    // Option and value stay two arguments, so a value with spaces or a leading
                    // dash is still read as the value.
                    order.arguments.push_back("--" + header[c]);
                    order.arguments.push_back(record.fields[c]);
                }
            }
        }
        orders.push_back(std::move(order));
    }

    // A ring's build takes and frees blocks of megabytes (facets, cells, the file's bytes): kept
    // in the heap for the next ring instead of being handed back to the system and faulted in
    // again (measured: 2 of the 36 s of processor time that 1,000 rings took, in the kernel).
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Each worker takes the next order; the orders share nothing but the counter. Two workers a
    // core: while one waits for its file to reach the disk (the writer syncs every file), the
    // other builds.
    std::atomic<std::size_t> next{0}, done{0};
    // hardware_concurrency gives 0 when the number of cores is not known.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores, 100 orders get 16 workers and 5 orders get 5. No orders still give one, which
    // ends at once.
    const unsigned workers = std::max(1u, std::min<unsigned>(2 * cores, static_cast<unsigned>(orders.size())));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        // The threads hold references to locals of this method, so it must not return before they
        // are joined.
        pool.emplace_back([&] {
            // The increment hands out the old value in one step, so no index goes to two workers.
            for (std::size_t k = next++; k < orders.size(); k = next++) {
                if (orders[k].failure.empty()) orders[k].failure = makeOne(orders[k], stored, replace, reader);
                // Counts failed orders too; the progress loop waits for the full number and would
                // otherwise never end.
                ++done;
            }
        });
    }
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (terminal) {
        while (done.load() < orders.size()) {
            err << "\rtrivolute: " << done.load() << " of " << orders.size() << " rings" << std::flush;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Wipes the progress text: "trivolute: 1000 of 1000 rings" is 29 characters, within the 40
        // blanks.
        err << "\r" << std::string(40, ' ') << "\r";
    }
    // Before the failures are read: the join makes the workers' writes visible here, and
    // destroying a thread not joined ends the program.
    for (std::thread& t : pool) t.join();

    int failed = 0;
    for (const Order& order : orders) {
        if (order.failure.empty()) continue;
        ++failed;
        err << "trivolute: --batch: " << csvPath << " line " << order.line << ": " << order.failure << "\n";
    }
    const std::size_t written = orders.size() - static_cast<std::size_t>(failed);
    out << written << " of " << orders.size() << " rings written to " << folder;
    if (failed > 0) out << ", " << failed << " failed";
    out << "\n";
    return failed == 0;
}
