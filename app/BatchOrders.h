#pragma once
// A shop's list of orders made into rings: a CSV file (RFC 4180) whose first row names the
// command line's options without "--" (date, bodies, size, mode, ...) and the column "file", the
// ring's file name inside the output folder; each later row is one ring, built on all cores
// through the same pipeline and writer as one --export, so each file has the same bytes. A bad
// row is reported with its line and reason and the others go on.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "design/RingDesign.h"
#include "design/RingPipeline.h"

class BatchOrders {
public:
    struct Record {
        int line = 0;  // where the record begins in the file, from 1
        std::vector<std::string> fields;
    };

    // The records of CSV text: fields split at commas, a field in double quotes may hold commas,
    // line breaks and "" for a quote; lines end in LF or CRLF; blank lines are skipped, and a
    // UTF-8 byte order mark at the start. False, with why naming the line, for a quote that is
    // never closed or text after a closing quote.
    static bool parse(const std::string& text, std::vector<Record>& records, std::string& why);

    // How an order's options become a design: the command line's own reading, handed in by the
    // command line that runs the batch, so that the batch needs nothing of it.
    struct OrderReader {
        // The options that set a value of the ring ("--date", ...): the columns an order may have.
        std::vector<std::string> options;
        // An order's arguments ("--date", "1969-07-20", ...) over the stored design; false, with
        // why (the command line's message without "trivolute: "), when they are refused. swept
        // gets the file's solid that solving the order's size made, for its build. Called from
        // several threads at once.
        std::function<bool(const std::vector<std::string>& arguments, const RingDesign& stored, RingDesign& design,
                           SweptRing& swept, std::string& why)>
            designOf;
    };

    // Makes every order of the file at csvPath into folder, from the stored design; out gets the
    // summary (and, on a terminal, a progress line on err), err a line for each row that failed
    // or for input that stops the whole batch. True when every row was written.
    static bool run(const std::string& csvPath, const std::string& folder, bool replace, const RingDesign& stored,
                    const OrderReader& reader, std::ostream& out, std::ostream& err);
};
