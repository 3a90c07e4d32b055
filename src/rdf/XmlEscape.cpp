/*
 * Appends text escaped for XML in one pass, byte by byte. Markup characters always become named
 * entities and a carriage return always becomes a numeric reference; tab and line feed are
 * replaced only inside attributes.
 */
#include "rdf/XmlEscape.h"

namespace rdf {

void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // Escaped in content too. Every other byte, UTF-8 sequences included, is copied
            // unchanged.
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                if (attribute)
                    out += "&#9;";
                else
                    out += c;
                break;
            case '\n':
                if (attribute)
                    out += "&#10;";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
}

}  // namespace rdf
