/*
 * Writes a byte string as a double-quoted literal for N-Triples or SPARQL text. Each byte is
 * judged on its own, so UTF-8 multi-byte sequences (all bytes 0x80 and above) pass through
 * unchanged.
 */
#include "rdf/QuotedString.h"

#include <cstdio>

namespace rdf {

void AppendUnicodeEscape(std::string& out, unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04X", byte);
    out += text;
}

void AppendQuotedString(std::string& out, std::string_view value, QuotedStringSyntax syntax) {
    const bool nTriples = syntax == QuotedStringSyntax::NTriples;
    out += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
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
                out += nTriples ? "\\t" : "\t";
                break;
            default:
                // Only N-Triples escapes the remaining control bytes and DEL; SPARQL text keeps
                // them raw.
                if (nTriples && (byte < 0x20 || byte == 0x7F)) {
                    AppendUnicodeEscape(out, byte);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

std::string QuotedString(std::string_view value, QuotedStringSyntax syntax) {
    std::string out;
    AppendQuotedString(out, value, syntax);
    return out;
}

}  // namespace rdf
