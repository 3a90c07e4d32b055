/*
 * Encodes and decodes the line-based text exchanged with the layout worker. A request holds a
 * versioned header, the layout kind, quality and parameters, node sizes, edges as index pairs and
 * optional start positions. A result holds either an error line or node centres and one point list
 * per route, and both forms end with "end". The writers build the text that the readers parse with
 * a whitespace-token Reader that checks every count and range. RunLayoutWorker is the worker side:
 * decode, run the engine, encode.
 */
#include "layout/WorkerProtocol.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace layout {

namespace {

void AppendFloat(std::string& out, float value) {
    char text[32];
    // Nine significant digits are enough for a float to read back as the same value.
    const int n = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out.append(text, static_cast<size_t>(n));
}

void AppendInt(std::string& out, long long value) {
    out += std::to_string(value);
}

// "name N" then one "x y" line per point.
void AppendPointSection(std::string& out, const char* name, const std::vector<PointF>& points) {
    out += name;
    out += ' ';
    AppendInt(out, static_cast<long long>(points.size()));
    out += '\n';
    for (PointF p : points)
        AppendFloat(out, p.x), out += ' ', AppendFloat(out, p.y), out += '\n';
}

// Reads whitespace-separated words and numbers from a text.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool Word(std::string_view expected) {
        SkipSpace();
        // The word must match and be followed by whitespace or the end of the text, so "ok" does
        // not match "okay".
        if (m_text.substr(m_pos, expected.size()) != expected)
            return false;
        const size_t end = m_pos + expected.size();
        if (end < m_text.size() && !IsSpace(m_text[end]))
            return false;
        m_pos = end;
        return true;
    }
    bool Integer(long long& value, long long low, long long high) {
        SkipSpace();
        const size_t start = m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '-')
            ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            ++m_pos;
        // At most 18 characters, sign included, so the value fits a long long before it is checked
        // against the caller's bounds.
        if (m_pos == start || m_pos - start > 18)
            return false;
        value = std::strtoll(std::string(m_text.substr(start, m_pos - start)).c_str(), nullptr, 10);
        return value >= low && value <= high;
    }
    bool Float(float& value) {
        SkipSpace();
        const size_t start = m_pos;
        // A float is the whole next token, at most 40 bytes so that it fits the 48-byte buffer
        // with its terminator; strtod must consume all of it and give a finite value, so "1.5x",
        // "nan" and "inf" fail.
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]))
            ++m_pos;
        if (m_pos == start || m_pos - start > 40)
            return false;
        char buffer[48];
        const std::string_view word = m_text.substr(start, m_pos - start);
        word.copy(buffer, word.size());
        buffer[word.size()] = 0;
        char* end = nullptr;
        errno = 0;
        const double d = std::strtod(buffer, &end);
        if (end != buffer + word.size() || !std::isfinite(d))
            return false;
        value = static_cast<float>(d);
        return true;
    }
    std::string RestOfLine() {
        // Skips only spaces, not line breaks, so an empty error message reads as empty rather than
        // taking the next line.
        SkipSpace(false);
        const size_t end = m_text.find('\n', m_pos);
        std::string line(m_text.substr(
            m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos));
        m_pos = end == std::string_view::npos ? m_text.size() : end;
        return line;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
    void SkipSpace(bool newlines = true) {
        while (m_pos < m_text.size() && (newlines ? IsSpace(m_text[m_pos]) : m_text[m_pos] == ' '))
            ++m_pos;
    }
    std::string_view m_text;
    size_t m_pos = 0;
};

// Caps every count, so a malformed text cannot make a reader resize to a huge vector.
constexpr long long kMaxCount = 50'000'000;

}  // namespace

std::string WriteLayoutRequest(const EngineGraph& graph, LayoutKind kind,
                               const EngineSettings& settings) {
    std::string out;
    // A size guess to avoid regrowth: about 32 bytes per node or edge line, plus the header.
    out.reserve(32 * (graph.sizes.size() + graph.edges.size()) + 256);
    const LayoutParameters& p = settings.parameters;
    out += "orb-layout-request 1\nkind ";
    AppendInt(out, CommandId(kind));
    out += "\nquality ";
    AppendInt(out, settings.quality);
    out += "\nparameters ";
    // The order is three floats, six integers, box margin, overlap flag, direction and view
    // aspect; ReadLayoutRequest reads them in that same order.
    for (float v : {p.unitEdgeLength, p.layerDistance, p.nodeDistance})
        AppendFloat(out, v), out += ' ';
    for (int v : {int(p.fixedLayerDistance), p.orthoDirection, p.orthoSeparation, p.orthoAlign,
                  p.orthoScaling, p.orthoTraditional})
        AppendInt(out, v), out += ' ';
    AppendFloat(out, p.boxMargin);
    out += ' ';
    AppendInt(out, p.removeOverlaps ? 1 : 0);
    out += ' ';
    AppendInt(out, p.hierarchyDirection);
    out += ' ';
    AppendFloat(out, p.viewAspect);
    out += '\n';
    AppendPointSection(out, "nodes", graph.sizes);
    out += "edges ";
    AppendInt(out, static_cast<long long>(graph.edges.size()));
    out += '\n';
    for (const EngineEdge& e : graph.edges)
        AppendInt(out, e.source), out += ' ', AppendInt(out, e.target), out += '\n';
    AppendPointSection(out, "starts", settings.startPositions);
    out += "end\n";
    return out;
}

bool ReadLayoutRequest(std::string_view text, EngineGraph& graph, LayoutKind& kind,
                       EngineSettings& settings, std::string& error) {
    Reader r(text);
    // The outputs are reset first, so nothing from an earlier call survives; on failure they may
    // hold a partly read request.
    graph = EngineGraph{};
    settings = EngineSettings{};
    long long k = 0, quality = 0, count = 0;
    auto fail = [&](const char* what) {
        error = std::string("Malformed layout request: ") + what + ".";
        return false;
    };
    if (!r.Word("orb-layout-request") || !r.Word("1"))
        return fail("unknown header");
    // Only the layouts of the plane run in a worker.
    if (!r.Word("kind") || !r.Integer(k, CommandId(kForceDirected), CommandId(k3D)))
        return fail("kind");
    // The number must name a layout kind, and that kind must be a plane layout; the range check
    // before it only bounds the number.
    const std::optional<LayoutKind> named = LayoutKindOfCommand(static_cast<int>(k));
    if (!named || !IsPlaneLayout(*named))
        return fail("kind");
    if (!r.Word("quality") || !r.Integer(quality, 0, 2))
        return fail("quality");
    kind = *named;
    settings.quality = static_cast<int>(quality);
    LayoutParameters& p = settings.parameters;
    long long ints[6], removeOverlaps = 1;
    if (!r.Word("parameters") || !r.Float(p.unitEdgeLength) || !r.Float(p.layerDistance) ||
        !r.Float(p.nodeDistance))
        return fail("parameters");
    // The six integers go into a temporary array and are assigned to the parameters only after the
    // rest of the line parses.
    for (long long& v : ints)
        if (!r.Integer(v, -1000000, 1000000))
            return fail("parameters");
    long long direction = 0;
    if (!r.Float(p.boxMargin) || !r.Integer(removeOverlaps, 0, 1) ||
        !r.Integer(direction, kDirectionAutomatic, kDirectionLeftToRight) ||
        !r.Float(p.viewAspect) || !(p.viewAspect > 0))
        return fail("parameters");
    p.hierarchyDirection = static_cast<int>(direction);
    p.fixedLayerDistance = ints[0] != 0;
    p.orthoDirection = static_cast<int>(ints[1]);
    p.orthoSeparation = static_cast<int>(ints[2]);
    p.orthoAlign = static_cast<int>(ints[3]);
    p.orthoScaling = static_cast<int>(ints[4]);
    p.orthoTraditional = static_cast<int>(ints[5]);
    p.removeOverlaps = removeOverlaps != 0;
    if (!r.Word("nodes") || !r.Integer(count, 0, kMaxCount))
        return fail("node count");
    // The count is bounded before this resize, so it is at most kMaxCount entries; a negative
    // width or height fails.
    graph.sizes.resize(static_cast<size_t>(count));
    for (PointF& s : graph.sizes)
        if (!r.Float(s.x) || !r.Float(s.y) || s.x < 0 || s.y < 0)
            return fail("node size");
    // The node count is kept so that each edge end is checked as a node index from 0 to n-1; with
    // no nodes, any edge fails.
    const long long n = count;
    if (!r.Word("edges") || !r.Integer(count, 0, kMaxCount))
        return fail("edge count");
    graph.edges.resize(static_cast<size_t>(count));
    for (EngineEdge& e : graph.edges) {
        long long s = 0, t = 0;
        if (!r.Integer(s, 0, n - 1) || !r.Integer(t, 0, n - 1))
            return fail("edge");
        e = {static_cast<int>(s), static_cast<int>(t)};
    }
    // Start positions are either absent or one per node.
    if (!r.Word("starts") || !r.Integer(count, 0, kMaxCount) || (count != 0 && count != n))
        return fail("start positions");
    settings.startPositions.resize(static_cast<size_t>(count));
    for (PointF& s : settings.startPositions)
        if (!r.Float(s.x) || !r.Float(s.y))
            return fail("start position");
    if (!r.Word("end"))
        return fail("missing end");
    return true;
}

std::string WriteLayoutResult(const EngineResult& result) {
    std::string out = "orb-layout-result 1\n";
    if (!result.ok) {
        // An error result is one line: line breaks become spaces so RestOfLine reads it whole, and
        // an empty error gets a default text.
        std::string text = result.error.empty() ? std::string("The layout failed.") : result.error;
        for (char& c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        return out + "error " + text + "\nend\n";
    }
    out.reserve(40 * (result.centres.size() + result.routes.size()) + 64);
    out += "ok\n";
    AppendPointSection(out, "nodes", result.centres);
    out += "routes ";
    AppendInt(out, static_cast<long long>(result.routes.size()));
    out += '\n';
    // Each route is one line: its point count, then its x y pairs.
    for (const auto& route : result.routes) {
        AppendInt(out, static_cast<long long>(route.size()));
        for (PointF p : route)
            out += ' ', AppendFloat(out, p.x), out += ' ', AppendFloat(out, p.y);
        out += '\n';
    }
    out += "end\n";
    return out;
}

EngineResult ReadLayoutResult(std::string_view text) {
    Reader r(text);
    EngineResult result;
    auto fail = [&] {
        EngineResult bad;
        bad.error = "The layout engine gave a reply that could not be read.";
        return bad;
    };
    if (!r.Word("orb-layout-result") || !r.Word("1"))
        return fail();
    // An error reply is taken as a failed result with its text, not as an unreadable reply.
    if (r.Word("error")) {
        result.error = r.RestOfLine();
        if (result.error.empty())
            result.error = "The layout failed.";
        return result;
    }
    long long count = 0;
    if (!r.Word("ok") || !r.Word("nodes") || !r.Integer(count, 0, kMaxCount))
        return fail();
    result.centres.resize(static_cast<size_t>(count));
    for (PointF& c : result.centres)
        if (!r.Float(c.x) || !r.Float(c.y))
            return fail();
    if (!r.Word("routes") || !r.Integer(count, 0, kMaxCount))
        return fail();
    result.routes.resize(static_cast<size_t>(count));
    for (auto& route : result.routes) {
        long long k = 0;
        // Each route's point count is capped at one million.
        if (!r.Integer(k, 0, 1'000'000))
            return fail();
        route.resize(static_cast<size_t>(k));
        for (PointF& p : route)
            if (!r.Float(p.x) || !r.Float(p.y))
                return fail();
    }
    if (!r.Word("end"))
        return fail();
    // ok is set only once the closing word is read, so a truncated reply counts as unreadable.
    result.ok = true;
    return result;
}

std::string RunLayoutWorker(std::string_view input, LayoutEngine& engine) {
    EngineGraph graph;
    EngineSettings settings;
    LayoutKind kind = kForceDirected;
    std::string error;
    EngineResult result;
    // A request that cannot be parsed becomes an error result, so the worker still writes a
    // well-formed reply.
    if (!ReadLayoutRequest(input, graph, kind, settings, error))
        result.error = error;
    else
        result = engine.Run(graph, kind, settings);
    return WriteLayoutResult(result);
}

}  // namespace layout
