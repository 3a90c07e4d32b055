/*
 * Turns a document's drawing into the saved text and back again. WriteDrawing numbers the nodes by
 * position and writes every node, link, predicate and graph name into one compact JSON header that
 * refers to them by those numbers. It then appends N-Quads lines made by QuadLines and an end
 * line. ReadDrawing checks the version line and rebuilds a SavedDrawing from the header through
 * DrawingOf. It then makes the N-Quads again from what it built and requires the file's statements
 * to equal them byte for byte. The reading helpers report a bad header by throwing Damaged, which
 * only ReadDrawing catches and turns into a message.
 */
#include "document/DrawingFile.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <cctype>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "document/COrbDoc.h"
#include "document/RdfXmlExport.h"
#include "layout/LinkTextTable.h"
#include "store/NTriples.h"
#include "store/UrlParts.h"

namespace document {

namespace {

// Builds the string from the view's bytes and length, so the text need not end in a null
// character.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A value that is missing or is not a string gives an empty string.
std::string S(const QJsonValue& value) {
    return value.toString().toStdString();
}

// The error of a header that reads as JSON but not as a drawing.
struct Damaged {
    // The reason, which ReadDrawing puts after "is damaged: " in its message.
    std::string what;
};

// ---- the style ----

QString ColourText(style::Argb colour) {
    // Eight hex digits with leading zeros, so every colour is nine characters: 0x80FF0000 gives
    // "#80ff0000".
    return QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0'));
}

style::Argb ColourOf(const QJsonValue& value, style::Argb fallback) {
    // An absent key keeps the fallback. A key that is present but null, is not a string, or is not
    // exactly '#' plus eight hex digits marks the whole header as damaged, so "#ff0000" (seven
    // characters) is refused.
    if (value.isUndefined())
        return fallback;
    const QString text = value.toString();
    bool ok = false;
    const uint colour = text.mid(1).toUInt(&ok, 16);
    if (!text.startsWith(QLatin1Char('#')) || text.size() != 9 || !ok)
        throw Damaged{"a colour is not #AARRGGBB"};
    return colour;
}

QJsonObject NodeStyleJson(const style::CNodeStyle& s) {
    return {{"showLabel", s.showLabel},         {"fill", ColourText(s.fill)},
            {"text", ColourText(s.textColour)}, {"font", Q(s.fontFamily)},
            {"fontSize", s.fontSize},           {"fontStyle", s.fontStyle},
            {"box", ColourText(s.boxColour)},   {"boxWidth", s.boxWidth},
            {"boxDash", Q(s.boxDash)}};
}

style::CNodeStyle NodeStyleOf(const QJsonObject& o, style::CNodeStyle s) {
    // Starts from `s`, so any key that is missing or of another JSON type leaves that field as it
    // was.
    s.showLabel = o.value("showLabel").toInt(s.showLabel);
    s.fill = ColourOf(o.value("fill"), s.fill);
    s.textColour = ColourOf(o.value("text"), s.textColour);
    s.fontFamily = o.value("font").toString(Q(s.fontFamily)).toStdString();
    s.fontSize = static_cast<float>(o.value("fontSize").toDouble(s.fontSize));
    s.fontStyle = o.value("fontStyle").toInt(s.fontStyle);
    s.boxColour = ColourOf(o.value("box"), s.boxColour);
    s.boxWidth = static_cast<float>(o.value("boxWidth").toDouble(s.boxWidth));
    s.boxDash = o.value("boxDash").toString(Q(s.boxDash)).toStdString();
    return s;
}

QJsonObject StyleJson(const style::CDrawStyle& s) {
    const style::CLinkStyle& r = s.relations;
    return {{"name", Q(s.name)},
            {"resources", NodeStyleJson(s.resources)},
            {"literals", NodeStyleJson(s.literals)},
            {"links", QJsonObject{{"colour", ColourText(r.colour)},
                                  {"width", r.width},
                                  {"dash", Q(r.dash)},
                                  {"showLabel", r.showLabel},
                                  {"labelColour", ColourText(r.labelColour)},
                                  {"font", Q(r.fontFamily)},
                                  {"fontSize", r.fontSize},
                                  {"fontStyle", r.fontStyle}}}};
}

style::CDrawStyle StyleOf(const QJsonObject& o) {
    // Begins from the default style, so a header with no style object, or with only some keys,
    // still gives a full style. Only the name becomes empty when it is absent.
    style::CDrawStyle s = style::DefaultDrawStyle();
    s.name = S(o.value("name"));
    s.resources = NodeStyleOf(o.value("resources").toObject(), s.resources);
    s.literals = NodeStyleOf(o.value("literals").toObject(), s.literals);
    // A missing links object reads as empty, so every link field keeps its default.
    const QJsonObject l = o.value("links").toObject();
    style::CLinkStyle& r = s.relations;
    r.colour = ColourOf(l.value("colour"), r.colour);
    r.width = static_cast<float>(l.value("width").toDouble(r.width));
    r.dash = l.value("dash").toString(Q(r.dash)).toStdString();
    r.showLabel = l.value("showLabel").toInt(r.showLabel);
    r.labelColour = ColourOf(l.value("labelColour"), r.labelColour);
    r.fontFamily = l.value("font").toString(Q(r.fontFamily)).toStdString();
    r.fontSize = static_cast<float>(l.value("fontSize").toDouble(r.fontSize));
    r.fontStyle = l.value("fontStyle").toInt(r.fontStyle);
    return s;
}

// ---- the statements ----

// One N-Quads line per link, in node then link order: what the file holds
// after its header, and what a read header must give again.
std::string QuadLines(const layout::VisualGraph& graph, const rdf::PrefixTable& prefixes,
                      size_t& count) {
    std::string out;
    // Handed to LinkPredicate for every link and kept for the whole loop; a deque does not move
    // what it already holds when it grows at its end.
    std::deque<std::string> spelt;
    count = 0;
    for (const layout::CGraphNode& node : graph) {
        // A node without links writes nothing, so `count` ends as the total number of links.
        if (node.links.empty())
            continue;
        const std::string subject = store::NTriplesResource(node.Term().Uri());
        for (const layout::CGraphLink& link : node.links) {
            out += subject;
            out += ' ';
            out += store::NTriplesResource(LinkPredicate(link, prefixes, spelt));
            out += ' ';
            // The object goes through NTriplesTerm because a target may be a literal, while the
            // subject and predicate are always spelt as resources.
            out += store::NTriplesTerm(link.target->Term());
            // The graph name is an optional fourth term: a link in graph g gives "<s> <p> <o> <g>
            // .", and a link in no graph gives "<s> <p> <o> .".
            if (!link.GraphName().empty()) {
                out += ' ';
                out += store::NTriplesResource(link.GraphName());
            }
            out += " .\n";
            ++count;
        }
    }
    return out;
}

// ---- reading helpers ----

float Number(const QJsonValue& value, const char* what) {
    // Any value that is not a finite JSON number marks the header as damaged. This includes an
    // array element past the end, which reads as undefined.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        throw Damaged{std::string(what) + " is not a number"};
    return static_cast<float>(value.toDouble());
}

int Index(const QJsonValue& value, size_t size, const char* what) {
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number >= static_cast<double>(size) ||
        number != std::floor(number))
        throw Damaged{std::string(what) + " points nowhere"};
    return static_cast<int>(number);
}

rdf::StringObj TermOf(const QJsonObject& o) {
    // A key "r" makes a resource even when its value is not a string. Otherwise a literal needs a
    // non-empty datatype string, and its value and language fall back to empty.
    if (o.contains("r"))
        return rdf::StringObj::Resource(S(o.value("r")));
    if (!o.value("dt").isString() || o.value("dt").toString().isEmpty())
        throw Damaged{"a box has neither an IRI nor a literal"};
    return rdf::StringObj::Literal(S(o.value("v")), S(o.value("dt")), S(o.value("lang")));
}

std::vector<std::string> Texts(const QJsonArray& array) {
    std::vector<std::string> texts;
    for (const QJsonValue& value : array)
        texts.push_back(S(value));
    return texts;
}

SavedDrawing DrawingOf(const QJsonObject& header) {
    SavedDrawing d;
    const QJsonObject source = header.value("source").toObject();
    d.sourceUrl = S(source.value("url"));
    d.title = S(source.value("title"));
    const std::optional<layout::LayoutKind> kind =
        layout::LayoutKindNamed(header.value("layout").toString().toStdString());
    // An unknown or missing layout name marks the whole header as damaged; there is no default
    // kind.
    if (!kind)
        throw Damaged{"the layout kind is unknown"};
    d.layoutKind = *kind;
    const QJsonArray extent = header.value("extent").toArray();
    // Both extent numbers are required, and each float is truncated toward zero into an int.
    d.extent = {static_cast<int>(Number(extent.at(0), "the extent")),
                static_cast<int>(Number(extent.at(1), "the extent"))};
    d.style = StyleOf(header.value("style").toObject());
    const QJsonObject toggles = header.value("viewToggles").toObject();
    d.viewFilter = {toggles.value("hideLiterals").toBool(),
                    toggles.value("hideTypeLinks").toBool()};
    // Unlike the extent, the highlight mode and the view may be absent; they then fall back to 0,
    // 100% zoom and no scroll.
    d.highlightMode = header.value("highlightMode").toInt(0);
    const QJsonObject view = header.value("view").toObject();
    d.view = {view.value("zoom").toDouble(100), view.value("scrollX").toInt(0),
              view.value("scrollY").toInt(0)};
    // Each entry is a [namespace, prefix] pair, and a later pair for the same namespace replaces
    // an earlier one. These prefixes also shape the N-Quads that ReadDrawing compares.
    for (const QJsonValue& pair : header.value("prefixes").toArray())
        d.prefixes[S(pair.toArray().at(0))] = S(pair.toArray().at(1));

    const QJsonArray nodes = header.value("nodes").toArray();
    for (const QJsonValue& value : nodes) {
        const QJsonObject o = value.toObject();
        // Nodes are added in array order, so a node's position here is the number that links and
        // the selection use.
        layout::CGraphNode& node = d.graph.emplace_back();
        node.SetTerm(TermOf(o));
        node.SetLabel(S(o.value("label")));
        const QJsonArray box = o.value("box").toArray();
        node.left = Number(box.at(0), "a box");
        node.top = Number(box.at(1), "a box");
        node.width = Number(box.at(2), "a box");
        node.height = Number(box.at(3), "a box");
        node.hidden = o.value("hidden").toBool();
        // A class overview's count lines and the room its bigger classes take.
        if (o.contains("details"))
            node.SetDetails(Texts(o.value("details").toArray()));
        if (o.contains("grow"))
            node.SetExtraSize(Number(o.value("grow"), "a box's growth"));
    }
    const std::vector<std::string> predicates = Texts(header.value("predicates").toArray());
    const std::vector<std::string> graphs = Texts(header.value("graphs").toArray());
    layout::LinkTextTable texts;
    // Links are read only after every node is in place, so no node is added after a link has taken
    // a node's address.
    for (const QJsonValue& value : header.value("links").toArray()) {
        const QJsonObject o = value.toObject();
        // Each link is appended to its source node's list in file order, which gives QuadLines the
        // writer's node-then-link order again.
        layout::CGraphNode& from = d.graph[Index(o.value("from"), d.graph.size(), "a link")];
        layout::CGraphLink& link = from.links.emplace_back();
        link.target = &d.graph[Index(o.value("to"), d.graph.size(), "a link")];
        const std::string label = S(o.value("label"));
        std::string_view predicate, graph;
        // Predicate and graph name are positions in the shared tables; a link without "p" or "g"
        // keeps an empty view.
        if (o.contains("p"))
            predicate = predicates[Index(o.value("p"), predicates.size(), "a predicate")];
        if (o.contains("g"))
            graph = graphs[Index(o.value("g"), graphs.size(), "a graph name")];
        link.SetText(texts.Get(label, predicate, graph));
        const QJsonArray points = o.value("points").toArray();
        // Points are stored flat, x then y: [10, 20, 30, 40] gives (10, 20) and (30, 40).
        if (points.size() % 2 != 0)
            throw Damaged{"a route has an odd number of coordinates"};
        for (qsizetype i = 0; i < points.size(); i += 2)
            link.points.push_back(
                {Number(points.at(i), "a route"), Number(points.at(i + 1), "a route")});
        link.hidden = o.value("hidden").toBool();
    }
    // The writer leaves this key out when every node is selected; each node then keeps the
    // selected flag it was made with. When the key is present, all flags are cleared first, so an
    // empty array selects nothing and a repeated index changes nothing.
    if (header.contains("selection")) {
        for (layout::CGraphNode& node : d.graph)
            node.selected = false;
        for (const QJsonValue& value : header.value("selection").toArray())
            d.graph[Index(value, d.graph.size(), "the selection")].selected = true;
    }
    return d;
}

// The next line of `bytes` from `at` (without its line feed); false when no
// line feed ends it.
bool NextLine(std::string_view bytes, size_t& at, std::string_view& line) {
    // With "ab\ncd" and `at` at 0, the line is "ab" and `at` becomes 3. A second call finds no
    // line feed and returns false, leaving `at` and `line` unchanged, so a last line without a
    // line feed is never returned.
    const size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos)
        return false;
    line = bytes.substr(at, end - at);
    at = end + 1;
    return true;
}

}  // namespace

std::string WriteDrawing(const COrbDoc& doc, const DrawingView& view) {
    const layout::VisualGraph& graph = doc.m_graph;
    // Numbers the nodes 0, 1, 2 and on in walking order. The size is read before each insertion,
    // so the first node gets 0.
    std::map<const layout::CGraphNode*, int> indexOf;
    for (const layout::CGraphNode& node : graph)
        indexOf.emplace(&node, static_cast<int>(indexOf.size()));

    QJsonArray nodes, links, predicates, graphs, selection;
    std::map<std::string, int> predicateIndex, graphIndex;
    // Interns a string: the first time it is seen, it is appended and takes the next number, and
    // later sightings reuse that number, so the number is always its position in the array. For
    // predicates p, q, p this gives 0, 1, 0 and the array [p, q].
    const auto indexIn = [](std::map<std::string, int>& table, QJsonArray& array,
                            const std::string& text) {
        auto [it, added] = table.emplace(text, static_cast<int>(table.size()));
        if (added)
            array.append(Q(text));
        return it->second;
    };
    // Stays true for an empty graph, in which case no selection key is written either.
    bool allSelected = true;
    for (const layout::CGraphNode& node : graph) {
        QJsonObject o;
        if (node.IsLiteral()) {
            o["v"] = Q(node.Term().Value());
            o["dt"] = Q(node.Term().Datatype());
            // Empty fields are left out here and below (language, hidden, details, growth); the
            // reader leaves an absent key at its default.
            if (!node.Term().Lang().empty())
                o["lang"] = Q(node.Term().Lang());
        } else {
            o["r"] = Q(node.Term().Uri());
        }
        o["label"] = Q(node.Label());
        o["box"] = QJsonArray{node.left, node.top, node.width, node.height};
        if (node.hidden)
            o["hidden"] = true;
        if (!node.Details().empty()) {
            QJsonArray details;
            for (const std::string& line : node.Details())
                details.append(Q(line));
            o["details"] = details;
        }
        if (node.ExtraSize() != 0)
            o["grow"] = node.ExtraSize();
        nodes.append(o);
        allSelected = allSelected && node.selected;
        if (node.selected)
            selection.append(indexOf[&node]);
        for (const layout::CGraphLink& link : node.links) {
            // Links name their nodes by the numbers from indexOf, since addresses mean nothing in
            // a file.
            QJsonObject l{{"from", indexOf[&node]}, {"to", indexOf[link.target]}};
            l["label"] = Q(link.Label());
            if (link.Predicate())
                l["p"] = indexIn(predicateIndex, predicates, *link.Predicate());
            if (!link.GraphName().empty())
                l["g"] = indexIn(graphIndex, graphs, link.GraphName());
            QJsonArray points;
            for (const layout::PointF& p : link.points) {
                points.append(p.x);
                points.append(p.y);
            }
            l["points"] = points;
            if (link.hidden)
                l["hidden"] = true;
            links.append(l);
        }
    }
    QJsonArray prefixes;
    for (const auto& [uri, prefix] : doc.m_graphPrefixes)
        prefixes.append(QJsonArray{Q(uri), Q(prefix)});

    // The source URL and title pass through StripUrlPassword before they are written.
    QJsonObject header{
        {"source", QJsonObject{{"url", Q(store::StripUrlPassword(doc.SourceUrl()))},
                               {"title", Q(store::StripUrlPassword(doc.SourceTitle()))}}},
        {"layout", layout::LayoutName(doc.LayoutKind())},
        {"extent", QJsonArray{doc.m_extent.width, doc.m_extent.height}},
        {"style", StyleJson(doc.CurrentStyle())},
        {"viewToggles", QJsonObject{{"hideLiterals", doc.ViewFilter().hideLiterals},
                                    {"hideTypeLinks", doc.ViewFilter().hideTypeLinks}}},
        {"highlightMode", doc.HighlightMode()},
        {"view",
         QJsonObject{{"zoom", view.zoom}, {"scrollX", view.scrollX}, {"scrollY", view.scrollY}}},
        {"prefixes", prefixes},
        {"predicates", predicates},
        {"graphs", graphs},
        {"nodes", nodes},
        {"links", links},
    };
    if (!allSelected)
        header["selection"] = selection;

    size_t count = 0;
    // These are the lines ReadDrawing will make again from the header and compare with the file.
    const std::string quads = QuadLines(graph, doc.m_graphPrefixes, count);
    // The result reads "ORB-DRAWING 1", the header line, "N-QUADS <count>", the statements and
    // "END", each ending in a line feed.
    std::string out(kDrawingMagic);
    out += std::to_string(kDrawingFormatVersion) + "\n";
    // Compact JSON holds no raw line breaks, so the header fits on the single line that
    // ReadDrawing takes as the header.
    out += QJsonDocument(header).toJson(QJsonDocument::Compact).toStdString();
    out += "\nN-QUADS " + std::to_string(count) + "\n";
    out += quads;
    out += "END\n";
    return out;
}

std::optional<SavedDrawing> ReadDrawing(std::string_view bytes, std::string& error) {
    size_t at = 0;
    std::string_view line;
    // An empty input is checked first so it gets its own message rather than "not an Orb drawing".
    if (bytes.empty()) {
        error = "is empty";
        return std::nullopt;
    }
    if (!bytes.starts_with(kDrawingMagic)) {
        error = "is not an Orb drawing";
        return std::nullopt;
    }
    if (!NextLine(bytes, at, line)) {
        error = "is cut short (it ends in its first line)";
        return std::nullopt;
    }
    const std::string_view versionText = line.substr(kDrawingMagic.size());
    int version = 0;
    for (char c : versionText) {
        // Only digits may follow the magic. The check against 100000 stops the next multiplication
        // from overflowing. A line ending in '\r' (a CRLF file) fails here as naming no version.
        if (c < '0' || c > '9' || version > 100000) {
            error = "is not an Orb drawing (its first line names no version)";
            return std::nullopt;
        }
        version = version * 10 + (c - '0');
    }
    // An empty version ("ORB-DRAWING " alone) and 0 are refused. "ORB-DRAWING 2" passes here and
    // is then refused below as too new.
    if (versionText.empty() || version < 1) {
        error = "is not an Orb drawing (its first line names no version)";
        return std::nullopt;
    }
    if (version > kDrawingFormatVersion) {
        error = "was written by a newer version of Orb (drawing format " + std::to_string(version) +
                "; this version reads format " + std::to_string(kDrawingFormatVersion) +
                " and older)";
        return std::nullopt;
    }
    if (!NextLine(bytes, at, line)) {
        error = "is cut short (it ends inside its header)";
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(
        QByteArray(line.data(), static_cast<qsizetype>(line.size())), &parseError);
    // A null document means the text did not parse. A header that parses as an array is refused as
    // well.
    if (json.isNull() || !json.isObject()) {
        error = "is damaged: its header is not JSON (" + parseError.errorString().toStdString() +
                " at offset " + std::to_string(parseError.offset) + ")";
        return std::nullopt;
    }
    SavedDrawing drawing;
    // Only Damaged is caught; anything else that DrawingOf throws passes out of ReadDrawing.
    try {
        drawing = DrawingOf(json.object());
    } catch (const Damaged& damaged) {
        error = "is damaged: " + damaged.what;
        return std::nullopt;
    }
    size_t expected = 0;
    // The statements are never parsed. They are made again from the graph and prefixes just read,
    // and the file must hold exactly these, so the header and the statements cannot disagree.
    const std::string quads = QuadLines(drawing.graph, drawing.prefixes, expected);
    if (!NextLine(bytes, at, line)) {
        error = "is cut short (it ends after its header)";
        return std::nullopt;
    }
    // The count line is checked before the statement bytes: a header with 3 links needs exactly
    // "N-QUADS 3".
    if (line != "N-QUADS " + std::to_string(expected)) {
        error = "is damaged: its statements do not match its header";
        return std::nullopt;
    }
    const std::string_view rest = bytes.substr(at);
    // The four extra bytes are "END\n". If the remade statements take 120 bytes, the rest must be
    // exactly 124 bytes, and a shorter rest is reported as cut short.
    if (rest.size() < quads.size() + 4) {
        error = "is cut short (it ends inside its statements)";
        return std::nullopt;
    }
    if (rest.substr(0, quads.size()) != quads) {
        error = "is damaged: its statements do not match its header";
        return std::nullopt;
    }
    if (!rest.substr(quads.size()).starts_with("END\n")) {
        error = "is damaged: its end line is missing";
        return std::nullopt;
    }
    if (rest.size() > quads.size() + 4) {
        error = "is damaged: text follows its end line";
        return std::nullopt;
    }
    return drawing;
}

std::optional<SavedDrawing> ReadDrawingFile(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    // Every message reads "The drawing <path> <why>.", as in "The drawing a.orb is cut short (it
    // ends after its header).".
    const auto fail = [&](const std::string& why) {
        error = "The drawing " + path + " " + why + ".";
        return std::nullopt;
    };
    // The error_code overloads give false instead of throwing on a filesystem failure. A folder is
    // tested before opening so that it gets its own message.
    if (fs::is_directory(path, code))
        return fail("is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(fs::exists(path, code) ? "cannot be read (permission denied)"
                                           : "does not exist");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // bad() reports a read that failed after the file was opened.
    if (in.bad())
        return fail("cannot be read");
    std::string why;
    std::optional<SavedDrawing> drawing = ReadDrawing(bytes.str(), why);
    if (!drawing)
        return fail(why);
    return drawing;
}

bool IsDrawingFileName(std::string_view pathOrUrl) {
    // Compares the last four characters, lowercased, with ".orb": "Map.ORB" matches, "orb" is too
    // short, and "x.orb?a=1" does not match.
    if (pathOrUrl.size() < 4)
        return false;
    std::string tail(pathOrUrl.substr(pathOrUrl.size() - 4));
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".orb";
}

}  // namespace document
