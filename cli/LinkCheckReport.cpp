/*
 * Formats link check results as JSON, CSV or tab-separated text, pairing links[i] with results[i];
 * one field helper per format escapes text so that each link stays one record.
 */
#include "cli/LinkCheckReport.h"

#include <algorithm>
#include <cstdio>

namespace rowquill::cli {
namespace {

// A field of a tab-separated line: a tab or a line break inside it becomes a blank.
std::string tsvField(std::string text) {
    // A blank replaces each tab or line break, so a field never splits the line or shifts the
    // columns; nothing else is escaped.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string csvField(const std::string& text) {
    // Quoted only when needed: a"b becomes "a""b", with the inner quote doubled.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

std::string numberOrEmpty(int n) {
    return n ? std::to_string(n) : std::string();
}

void writeJson(std::ostream& out, bool withPage, bool withArchive,
               const std::vector<CheckedLink>& links, const std::vector<LinkResult>& results) {
    out << "[";
    for (std::size_t i = 0; i < links.size(); ++i) {
        const CheckedLink& l = links[i];
        const LinkResult& r = results[i];
        // The first object follows "\n " and each later one ",\n ", which puts one object on each
        // line.
        out << (i ? ",\n " : "\n ") << "{";
        if (withPage)
            out << "\"page\": " << jsonString(l.page) << ", ";
        out << "\"row\": " << l.row << ", \"line\": " << l.line << ", \"column\": " << l.column
            << ", \"address\": " << jsonString(l.address)
            << ", \"status\": " << jsonString(linkStatusName(r.status))
            << ", \"code\": " << r.httpCode << ", \"final_address\": " << jsonString(r.finalAddress)
            << ", \"reason\": " << jsonString(describeLinkResult(r))
            << ", \"cached\": " << (r.cached ? "true" : "false") << ", \"hops\": [";
        for (std::size_t h = 0; h < r.hops.size(); ++h)
            out << (h ? ", " : "") << "{\"address\": " << jsonString(r.hops[h].address)
                << ", \"code\": " << r.hops[h].httpCode << "}";
        out << "]";
        if (withArchive)
            out << ", \"archive\": " << jsonString(l.archive);
        out << "}";
    }
    // An empty list prints "[]".
    out << (links.empty() ? "]\n" : "\n]\n");
}

} // namespace

void writeLinkReport(std::ostream& out, ReportFormat format, bool withPage, bool withArchive,
                     const std::vector<CheckedLink>& links,
                     const std::vector<LinkResult>& results) {
    if (format == ReportFormat::Json) {
        writeJson(out, withPage, withArchive, links, results);
        return;
    }
    const bool csv = format == ReportFormat::Csv;
    const char separator = csv ? ',' : '\t';
    // CSV lines end in CR LF; tab-separated lines end in LF alone.
    const char* const end = csv ? "\r\n" : "\n";
    const auto field = [csv](const std::string& text) {
        return csv ? csvField(text) : tsvField(text);
    };
    // Only CSV gets a head line, and its names follow the order of the fields written below.
    if (csv) {
        out << (withPage ? "page," : "")
            << "row,status,code,final_address,reason,line,column,address"
            << (withArchive ? ",archive" : "") << end;
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        const CheckedLink& l = links[i];
        const LinkResult& r = results[i];
        if (withPage)
            out << field(l.page) << separator;
        out << numberOrEmpty(l.row) << separator << linkStatusName(r.status) << separator
            << numberOrEmpty(r.httpCode) << separator << field(r.finalAddress) << separator
            << field(describeLinkResult(r)) << separator << numberOrEmpty(l.line) << separator
            << numberOrEmpty(l.column) << separator << field(l.address);
        if (withArchive)
            out << separator << field(l.archive);
        out << end;
    }
}

} // namespace rowquill::cli
