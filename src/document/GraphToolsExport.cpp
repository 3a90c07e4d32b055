/*
 * Writes the shown part of a drawing as GraphML or DOT text. Both writers number the visible boxes
 * once with ShownNodeIds, so each link finds its ends by node address. Both walk the boxes and
 * then the links through ForEachShownLink, in the same order. Colours go through Hex, and label
 * text goes through XmlText for GraphML or DotString for DOT, before it is appended.
 */
#include "document/GraphToolsExport.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "rdf/QuotedString.h"
#include "rdf/XmlEscape.h"

namespace document {

namespace {

// The text a box shows: its label, then a class overview's count lines.
std::string ShownText(const layout::CGraphNode& node) {
    std::string text(node.Label());
    for (const std::string& line : node.Details())
        text += "\n" + line;
    return text;
}

std::string Number(double value) {
    char buffer[32];
    // to_chars with no format gives the shortest text that reads back as the same double, so 12.5
    // becomes "12.5" and 96.0 becomes "96", with no locale involved.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// #RRGGBB of an 0xAARRGGBB colour; a colour with alpha 0 (absent) is white.
std::string Hex(style::Argb colour) {
    // The top byte is alpha. Only a colour with alpha 0 is replaced; any other alpha is dropped
    // and only the RGB part is printed.
    if ((colour >> 24) == 0)
        colour = 0xFFFFFFFF;
    char buffer[8];
    // "#" and six hex digits make seven characters; with the terminator they fill the 8-byte
    // buffer exactly.
    std::snprintf(buffer, sizeof buffer, "#%06X", colour & 0xFFFFFFu);
    return buffer;
}

// The text without the control characters XML 1.0 cannot hold (each becomes U+FFFD).
std::string XmlText(std::string_view text, bool attribute) {
    std::string clean;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 are replaced. Bytes of UTF-8 sequences are 0x80 or above, so
        // multibyte text passes through unchanged, and so do tab, LF and CR.
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r')
            clean += "\xEF\xBF\xBD";
        else
            clean += c;
    }
    std::string out;
    rdf::AppendXmlEscaped(out, clean, attribute);
    return out;
}

// A DOT quoted string: DOT takes the escapes of a SPARQL string (quote,
// backslash, line ends), and a line end stays a line break of the label.
std::string DotString(std::string_view text) {
    return rdf::QuotedString(text, rdf::QuotedStringSyntax::Sparql);
}

const style::CNodeStyle& NodeStyle(const style::CDrawStyle& style, const layout::CGraphNode& node) {
    return node.IsLiteral() ? style.literals : style.resources;
}

// The shown nodes and their ids ("n0", "n1", ... in drawing order).
std::map<const layout::CGraphNode*, std::string> ShownNodeIds(const layout::VisualGraph& graph) {
    std::map<const layout::CGraphNode*, std::string> ids;
    for (const layout::CGraphNode& node : graph) {
        // Each emplace adds one entry and the addresses are distinct, so ids.size() counts the
        // boxes kept so far. With boxes A, B (hidden) and C, the ids are A "n0" and C "n1".
        if (!node.hidden)
            ids.emplace(&node, "n" + std::to_string(ids.size()));
    }
    return ids;
}

// Calls `visit(source, link)` for every link drawn, in drawing order.
template <class Visit>
void ForEachShownLink(const layout::VisualGraph& graph, Visit visit) {
    for (const layout::CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        for (const layout::CGraphLink& link : node.links) {
            // A link is left out when it is hidden, when it has no target, or when its target box
            // is hidden. Every id looked up later therefore exists in the map.
            if (!link.hidden && link.target && !link.target->hidden)
                visit(node, link);
        }
    }
}

constexpr const char* kGraphMlKeys =
    "  <key id=\"ng\" for=\"node\" yfiles.type=\"nodegraphics\"/>\n"
    "  <key id=\"eg\" for=\"edge\" yfiles.type=\"edgegraphics\"/>\n"
    "  <key id=\"x\" for=\"node\" attr.name=\"x\" attr.type=\"double\"/>\n"
    "  <key id=\"y\" for=\"node\" attr.name=\"y\" attr.type=\"double\"/>\n"
    "  <key id=\"width\" for=\"node\" attr.name=\"width\" attr.type=\"double\"/>\n"
    "  <key id=\"height\" for=\"node\" attr.name=\"height\" attr.type=\"double\"/>\n"
    "  <key id=\"label\" for=\"node\" attr.name=\"label\" attr.type=\"string\"/>\n"
    "  <key id=\"color\" for=\"node\" attr.name=\"color\" attr.type=\"string\"/>\n"
    "  <key id=\"r\" for=\"node\" attr.name=\"r\" attr.type=\"int\"/>\n"
    "  <key id=\"g\" for=\"node\" attr.name=\"g\" attr.type=\"int\"/>\n"
    "  <key id=\"b\" for=\"node\" attr.name=\"b\" attr.type=\"int\"/>\n"
    "  <key id=\"iri\" for=\"node\" attr.name=\"iri\" attr.type=\"string\"/>\n"
    "  <key id=\"elabel\" for=\"edge\" attr.name=\"label\" attr.type=\"string\"/>\n"
    "  <key id=\"ecolor\" for=\"edge\" attr.name=\"color\" attr.type=\"string\"/>\n";

}  // namespace

void ExportGraphMl(const layout::VisualGraph& graph, const style::CDrawStyle& style,
                   std::string& out) {
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
        "         xmlns:y=\"http://www.yworks.com/xml/graphml\"\n"
        "         xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
        "         xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
        "http://www.yworks.com/xml/schema/graphml/1.1/ygraphml.xsd\">\n";
    out += kGraphMlKeys;
    out += "  <graph id=\"G\" edgedefault=\"directed\">\n";
    const auto ids = ShownNodeIds(graph);
    for (const layout::CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        const style::CNodeStyle& s = NodeStyle(style, node);
        const std::string fill = Hex(s.fill);
        const std::string label = XmlText(ShownText(node), false);
        // The iri data carries a literal's value and a resource's URI.
        const std::string term = node.IsLiteral() ? node.Term().Value() : node.Term().Uri();
        out += "    <node id=\"" + ids.at(&node) + "\">\n";
        // The yEd geometry uses the top-left corner, unlike the plain x and y keys below. A border
        // width of zero or less is written as 0.
        out += "      <data key=\"ng\"><y:ShapeNode><y:Geometry x=\"" + Number(node.left) +
               "\" y=\"" + Number(node.top) + "\" width=\"" + Number(node.width) + "\" height=\"" +
               Number(node.height) + "\"/><y:Fill color=\"" + fill +
               "\" transparent=\"false\"/><y:BorderStyle color=\"" + Hex(s.boxColour) +
               "\" type=\"line\" width=\"" + Number(s.boxWidth > 0 ? s.boxWidth : 0) +
               "\"/><y:NodeLabel textColor=\"" + Hex(s.textColour) + "\" fontSize=\"" +
               Number(s.fontSize) + "\">" + label +
               "</y:NodeLabel><y:Shape type=\"rectangle\"/></y:ShapeNode></data>\n";
        // The same alpha rule as Hex, split into channels: fill 0xFF336699 gives color "#336699"
        // and r 51, g 102, b 153, while fill 0x00123456 gives white, 255, 255, 255.
        const style::Argb rgb = (s.fill >> 24) == 0 ? 0xFFFFFFu : s.fill & 0xFFFFFFu;
        // The centre of the box: left 10 and width 80 give x = 50.
        out += "      <data key=\"x\">" + Number(node.left + node.width / 2) + "</data>\n";
        out += "      <data key=\"y\">" + Number(node.top + node.height / 2) + "</data>\n";
        out += "      <data key=\"width\">" + Number(node.width) + "</data>\n";
        out += "      <data key=\"height\">" + Number(node.height) + "</data>\n";
        out += "      <data key=\"label\">" + label + "</data>\n";
        out += "      <data key=\"color\">" + fill + "</data>\n";
        out += "      <data key=\"r\">" + std::to_string((rgb >> 16) & 0xFF) + "</data>\n";
        out += "      <data key=\"g\">" + std::to_string((rgb >> 8) & 0xFF) + "</data>\n";
        out += "      <data key=\"b\">" + std::to_string(rgb & 0xFF) + "</data>\n";
        out += "      <data key=\"iri\">" + XmlText(term, false) + "</data>\n";
        out += "    </node>\n";
    }
    const std::string linkColour = Hex(style.relations.colour);
    size_t edge = 0;
    ForEachShownLink(graph, [&](const layout::CGraphNode& node, const layout::CGraphLink& link) {
        const std::string label = XmlText(link.Label(), false);
        out += "    <edge id=\"e" + std::to_string(edge++) + "\" source=\"" + ids.at(&node) +
               "\" target=\"" + ids.at(link.target) + "\">\n";
        out +=
            "      <data key=\"eg\"><y:PolyLineEdge><y:Path sx=\"0\" sy=\"0\" tx=\"0\" "
            "ty=\"0\">";
        // The first and last points of a link are its ends at the boxes. Only the points between
        // them are written as bends, so a link with two points gets an empty path.
        for (size_t i = 1; i + 1 < link.points.size(); ++i)
            out += "<y:Point x=\"" + Number(link.points[i].x) + "\" y=\"" +
                   Number(link.points[i].y) + "\"/>";
        out += "</y:Path><y:LineStyle color=\"" + linkColour + "\" type=\"line\" width=\"" +
               Number(style.relations.width) +
               "\"/><y:Arrows source=\"none\" target=\"standard\"/><y:EdgeLabel>" + label +
               "</y:EdgeLabel></y:PolyLineEdge></data>\n";
        out += "      <data key=\"elabel\">" + label + "</data>\n";
        out += "      <data key=\"ecolor\">" + linkColour + "</data>\n";
        out += "    </edge>\n";
    });
    out += "  </graph>\n</graphml>\n";
}

void ExportDot(const layout::VisualGraph& graph, const style::CDrawStyle& style,
               const layout::Extent& extent, std::string& out) {
    // One drawing unit is one pixel at 96 dpi: 0.75 points, 1/96 inch.
    constexpr double kPoints = 0.75;
    // The ids are built the same way as in GraphML, so both exports name a box alike.
    const auto ids = ShownNodeIds(graph);
    out += "digraph drawing {\n";
    // The bounding box is the whole drawing extent in points: 800 by 600 units gives
    // "0,0,600,450".
    out += "  graph [bb=\"0,0," + Number(extent.width * kPoints) + "," +
           Number(extent.height * kPoints) + "\"];\n";
    // The boxes keep their size whatever Graphviz's fonts measure.
    out += "  node [shape=box, style=filled, fixedsize=shape, margin=0];\n";
    out += "  edge [color=" + DotString(Hex(style.relations.colour)) +
           ", fontname=" + DotString(style.relations.fontFamily) +
           ", fontsize=" + Number(style.relations.fontSize * kPoints) + "];\n";
    for (const layout::CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        const style::CNodeStyle& s = NodeStyle(style, node);
        // The Y coordinate is flipped against the extent's height. With height 400, top 100 and
        // box height 40, the centre is at 120 down, which gives 280 up and 210 points.
        const double x = (node.left + node.width / 2) * kPoints;
        const double y = (extent.height - (node.top + node.height / 2)) * kPoints;
        // Graphviz sizes are in inches: 192 units over 96 give width 2. A box with no border width
        // gets its fill as its border colour, so no border shows.
        out += "  " + ids.at(&node) + " [label=" + DotString(ShownText(node)) + ", pos=\"" +
               Number(x) + "," + Number(y) + "!\", width=" + Number(node.width / 96.0) +
               ", height=" + Number(node.height / 96.0) + ", fillcolor=" + DotString(Hex(s.fill)) +
               ", fontcolor=" + DotString(Hex(s.textColour)) +
               ", fontname=" + DotString(s.fontFamily) +
               ", fontsize=" + Number(s.fontSize * kPoints) +
               ", color=" + DotString(s.boxWidth > 0 ? Hex(s.boxColour) : Hex(s.fill)) + "];\n";
    }
    // Links carry only their label. Their colour, font and size come from the edge defaults
    // written above.
    ForEachShownLink(graph, [&](const layout::CGraphNode& node, const layout::CGraphLink& link) {
        out += "  " + ids.at(&node) + " -> " + ids.at(link.target) +
               " [label=" + DotString(link.Label()) + "];\n";
    });
    out += "}\n";
}

}  // namespace document
