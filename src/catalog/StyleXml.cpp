/*
 * Writes a draw style as a style element and reads one back, element by element. The writer turns
 * each ARGB colour into four decimal attributes and each float width or font size into a truncated
 * integer. CStyleReader starts from the default style in BeginStyle and overwrites only the fields
 * each nested element names, so anything the writer leaves out, such as a fill with alpha 0, reads
 * back as the default. Numbers are read with LeadingInt, so fractions are lost both on writing and
 * on reading.
 */
#include "catalog/StyleXml.h"

#include "catalog/XmlText.h"

namespace catalog {
namespace {

void AppendNumber(std::string& out, long long value) {
    out += std::to_string(value);
}

// ` a="A" r="R" g="G" b="B"` without the leading element name.
void AppendColour(std::string& out, style::Argb colour) {
    // Alpha sits in the top byte. For example, 0x80FF4000 gives a="128" r="255" g="64" b="0".
    out += " a=\"";
    AppendNumber(out, (colour >> 24) & 0xFF);
    out += "\" r=\"";
    AppendNumber(out, (colour >> 16) & 0xFF);
    out += "\" g=\"";
    AppendNumber(out, (colour >> 8) & 0xFF);
    out += "\" b=\"";
    AppendNumber(out, colour & 0xFF);
    out += '"';
}

void AppendBorder(std::string& out, std::string_view element, style::Argb colour, float width,
                  std::string_view dash) {
    out += "\t<";
    out += element;
    AppendColour(out, colour);
    out += "\n\twidth=\"";
    // Width goes through TruncatedInt, so 2.9 is written as 2 and -0.5 as 0.
    AppendNumber(out, TruncatedInt(width));
    out += "\" dash=\"";
    AppendAttribute(out, dash);
    out += "\"  />\n";
}

void AppendNodeLines(std::string& out, const style::CNodeStyle& node) {
    out += "\t<label show=\"";
    out += node.showLabel ? "true" : "false";
    out += "\"/>\n";
    // A fill or text colour whose alpha byte is 0 is left out entirely, while the label and font
    // lines are always written.
    if ((node.fill >> 24) != 0) {
        out += "\t<fill";
        AppendColour(out, node.fill);
        out += "/>\n";
    }
    if ((node.textColour >> 24) != 0) {
        out += "\t<text";
        AppendColour(out, node.textColour);
        out += "/>\n";
    }
    out += "\t<font family=\"";
    AppendAttribute(out, node.fontFamily);
    out += "\" size=\"";
    AppendNumber(out, TruncatedInt(node.fontSize));
    out += "\" style=\"";
    AppendNumber(out, node.fontStyle);
    out += "\"/>\n";
    // There is no box line when the border width is 0 or below, so reading back keeps the box that
    // BeginStyle set.
    if (node.boxWidth > 0)
        AppendBorder(out, "box", node.boxColour, node.boxWidth, node.boxDash);
}

// Colour attributes in any order; a missing a is 255, a missing r, g or b is 0.
// Only the low byte of each number counts.
style::Argb ReadColour(const XmlAttributes& attributes) {
    // Example: a="300" r="-1" with no g or b gives a 44 (300 & 0xFF), r 255, g 0 and b 0, which is
    // 0x2CFF0000. Other names, such as width on relations, are passed over.
    unsigned a = 255, r = 0, g = 0, b = 0;
    for (const auto& [name, value] : attributes) {
        const unsigned byte = static_cast<unsigned>(LeadingInt(value)) & 0xFF;
        if (name == "a")
            a = byte;
        else if (name == "r")
            r = byte;
        else if (name == "g")
            g = byte;
        else if (name == "b")
            b = byte;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Width and dash of a border; an absent attribute keeps the current value.
void ReadLine(const XmlAttributes& attributes, float& width, std::string& dash) {
    for (const auto& [name, value] : attributes) {
        // Only the leading integer counts: "3.5" becomes 3 and "px" becomes 0.
        if (name == "width")
            width = static_cast<float>(LeadingInt(value));
        else if (name == "dash")
            dash = value;
    }
}

}  // namespace

void WriteDrawStyle(std::string& out, const style::CDrawStyle& style) {
    out += "<style name=\"";
    AppendAttribute(out, style.name);
    out += "\">\n<resources>\n";
    AppendNodeLines(out, style.resources);
    out += "</resources>\n<literals>\n";
    AppendNodeLines(out, style.literals);
    out += "</literals>\n";
    AppendBorder(out, "relations", style.relations.colour, style.relations.width,
                 style.relations.dash);
    out += "</style>\n";
}

// Resets the whole working style, so nothing from the previous style element carries in;
// m_literalsChosen is left as it was.
void CStyleReader::BeginStyle(std::string_view name) {
    m_working = style::DefaultDrawStyle();
    m_working.name = name;
}

style::CNodeStyle& CStyleReader::ChosenNodeStyle() {
    return m_literalsChosen ? m_working.literals : m_working.resources;
}

bool CStyleReader::StartElement(int depth, std::string_view element,
                                const XmlAttributes& attributes, std::string& error) {
    // Depth 3 holds the section elements. resources and literals only switch where depth-4 lines
    // go, while relations carries its colour and line on its own attributes.
    if (depth == 3) {
        if (element == "resources") {
            m_literalsChosen = false;
        } else if (element == "literals") {
            m_literalsChosen = true;
        } else if (element == "relations") {
            m_working.relations.colour = ReadColour(attributes);
            ReadLine(attributes, m_working.relations.width, m_working.relations.dash);
        } else {
            error = "unknown tag '" + std::string(element) + "'";
            return false;
        }
        return true;
    }
    if (depth == 4) {
        style::CNodeStyle& node = ChosenNodeStyle();
        if (element == "label") {
            // The show attribute must come first. Only the exact value "true" shows the label, so
            // "True" or "1" hide it.
            if (attributes.empty() || attributes.front().first != "show") {
                error = "bad style format";
                return false;
            }
            node.showLabel = attributes.front().second == "true";
        } else if (element == "fill") {
            node.fill = ReadColour(attributes);
        } else if (element == "text") {
            node.textColour = ReadColour(attributes);
        } else if (element == "box") {
            node.boxColour = ReadColour(attributes);
            ReadLine(attributes, node.boxWidth, node.boxDash);
        } else if (element == "font") {
            // Unknown font attributes are ignored, and a missing one keeps the default.
            for (const auto& [name, value] : attributes) {
                if (name == "family")
                    node.fontFamily = value;
                else if (name == "size")
                    node.fontSize = static_cast<float>(LeadingInt(value));
                else if (name == "style")
                    node.fontStyle = LeadingInt(value);
            }
        } else {
            error = "bad style format";
            return false;
        }
        return true;
    }
    // Elements at depth 2 or less, or deeper than 4, are refused.
    error = "bad style format";
    return false;
}

}  // namespace catalog
