/*
 * Helpers that turn parser output, model contents and reference N-Triples/N-Quads files into
 * comparable Graph and Dataset values, and compare them. Parsers are driven through FeedAll in
 * chunks, and their statements become Term triples through SubjectTerm and ObjectTerm. Reference
 * files are read line by line with LineReader. Isomorphic compares graphs up to renaming of blank
 * nodes: it first colours the blank nodes by their surroundings, then searches with backtracking
 * for a one-to-one mapping between blank nodes of equal colour. Language tags are lowercased on
 * every path, so tags that differ only in case compare equal.
 */
#include "TestTriples.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include "rdf/Namespaces.h"

namespace rdf::test {

namespace {

// ASCII letters only; all other bytes, including UTF-8 sequences, pass unchanged.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Encodes a code point as one to four UTF-8 bytes. For example, 0xE9 has 0xE9 >> 6 = 3, giving
// 0xC3, and 0xE9 & 0x3F = 0x29, giving 0xA9.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

template <typename P>
bool FeedAll(P& parser, std::string_view document, std::string_view base, size_t chunk) {
    parser.Begin(base);
    if (chunk == 0)
        chunk = document.size();
    for (size_t at = 0; at < document.size(); at += chunk) {
        const size_t n = std::min(chunk, document.size() - at);
        if (!parser.Feed(document.data() + at, n, false))
            return false;
    }
    return parser.Feed(nullptr, 0, true);
}

// A cursor over one N-Triples or N-Quads line. Peek and AtEnd skip spaces and tabs first, and
// every error throws std::runtime_error quoting the line.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_line(line) {}

    void SkipSpace() {
        while (m_at < m_line.size() && (m_line[m_at] == ' ' || m_line[m_at] == '\t'))
            ++m_at;
    }
    bool AtEnd() {
        SkipSpace();
        // '#' counts as the end, so comment-only lines and trailing comments are skipped.
        return m_at >= m_line.size() || m_line[m_at] == '#';
    }
    char Peek() {
        SkipSpace();
        return m_at < m_line.size() ? m_line[m_at] : '\0';
    }
    void Expect(char c) {
        if (Peek() != c)
            Fail(std::string("expected ") + c);
        ++m_at;
    }
    Term ReadTerm() {
        const char c = Peek();
        Term t;
        if (c == '<') {
            ++m_at;
            const size_t end = m_line.find('>', m_at);
            if (end == std::string_view::npos)
                Fail("unterminated IRI");
            t.kind = Term::Iri;
            t.text = Unescape(m_line.substr(m_at, end - m_at));
            m_at = end + 1;
        } else if (c == '_') {
            // Skips the two characters "_:"; the label runs to the next space or tab.
            m_at += 2;
            const size_t start = m_at;
            while (m_at < m_line.size() && m_line[m_at] != ' ' && m_line[m_at] != '\t')
                ++m_at;
            t.kind = Term::Blank;
            t.text = std::string(m_line.substr(start, m_at - start));
        } else if (c == '"') {
            ++m_at;
            size_t end = m_at;
            // A backslash skips the next character, so \" stays inside the literal.
            while (end < m_line.size() && m_line[end] != '"')
                end += m_line[end] == '\\' ? 2 : 1;
            if (end >= m_line.size())
                Fail("unterminated literal");
            t.kind = Term::Literal;
            t.text = Unescape(m_line.substr(m_at, end - m_at));
            m_at = end + 1;
            // Set before the suffix is read, so a language-tagged literal also keeps xsd:string,
            // and an untyped literal equals an explicit xsd:string one.
            t.datatype = std::string(kXsdString);
            if (m_at < m_line.size() && m_line[m_at] == '@') {
                const size_t start = ++m_at;
                // The language tag ends at a space or '.', and is lowercased to match ObjectTerm.
                while (m_at < m_line.size() && m_line[m_at] != ' ' && m_line[m_at] != '.')
                    ++m_at;
                t.lang = Lower(std::string(m_line.substr(start, m_at - start)));
            } else if (m_line.substr(m_at).starts_with("^^")) {
                m_at += 2;
                // The datatype IRI is read by a recursive ReadTerm; only its text is kept.
                t.datatype = ReadTerm().text;
            }
        } else {
            Fail("unexpected character");
        }
        return t;
    }

private:
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("N-Triples: " + what + " in: " + std::string(m_line));
    }
    std::string Unescape(std::string_view text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\' || i + 1 == text.size()) {
                out += text[i];
                continue;
            }
            const char e = text[++i];
            switch (e) {
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u':
                case 'U': {
                    const size_t n = e == 'u' ? 4 : 8;
                    AppendUtf8(out, std::stoul(std::string(text.substr(i + 1, n)), nullptr, 16));
                    i += n;
                    break;
                }
                default:
                    out += e;
                    break;
            }
        }
        return out;
    }

    std::string_view m_line;
    size_t m_at = 0;
};

// Colours blank nodes by their surroundings until the colouring is stable.
std::map<std::string, size_t> Colours(const Graph& g) {
    // Every blank node starts with colour 0.
    std::map<std::string, size_t> colour;
    for (const Triple& t : g) {
        if (t.s.kind == Term::Blank)
            colour[t.s.text] = 0;
        if (t.o.kind == Term::Blank)
            colour[t.o.text] = 0;
    }
    // Non-blank terms hash their text, datatype and language. Blank nodes use only their current
    // colour, so labels never affect a colour.
    const auto termHash = [&](const Term& t) -> size_t {
        if (t.kind == Term::Blank)
            return colour.at(t.text) * 31 + 7;
        return std::hash<std::string>{}(t.text) ^ (std::hash<std::string>{}(t.datatype) << 1) ^
               (std::hash<std::string>{}(t.lang) << 2);
    };
    // Runs a fixed four rounds of refinement. Colours only narrow the search, and Isomorphic
    // confirms any mapping, so an incomplete refinement costs time, not correctness.
    for (int round = 0; round < 4; ++round) {
        std::map<std::string, std::vector<size_t>> around;
        for (const Triple& t : g) {
            const size_t p = std::hash<std::string>{}(t.p.text);
            if (t.s.kind == Term::Blank)
                around[t.s.text].push_back(p * 3 + termHash(t.o) * 17 + 1);
            if (t.o.kind == Term::Blank)
                around[t.o.text].push_back(p * 5 + termHash(t.s) * 13 + 2);
        }
        std::map<std::string, size_t> next;
        for (auto& [label, hashes] : around) {
            // Sorting makes the new colour independent of the order in which the triples were
            // visited.
            std::sort(hashes.begin(), hashes.end());
            size_t h = colour[label];
            for (size_t x : hashes)
                h = h * 1000003 ^ x;
            next[label] = h;
        }
        colour = std::move(next);
    }
    return colour;
}

// Renames blank ends through m. at() throws on an unmapped label, so callers pass only triples
// whose blank nodes are all mapped.
Triple Mapped(const Triple& t, const std::map<std::string, std::string>& m) {
    Triple r = t;
    if (r.s.kind == Term::Blank)
        r.s.text = m.at(r.s.text);
    if (r.o.kind == Term::Blank)
        r.o.text = m.at(r.o.text);
    return r;
}

}  // namespace

// True for labels starting with "_" and for "genid" followed by one or more digits. "genid12" is
// true; "genid" and "genidx" are false.
bool IsBlankLabel(std::string_view label) {
    if (label.starts_with("_"))
        return true;
    if (!label.starts_with("genid") || label.size() == 5)
        return false;
    return std::all_of(label.begin() + 5, label.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Term SubjectTerm(const std::string& label) {
    return Term{IsBlankLabel(label) ? Term::Blank : Term::Iri, label, {}, {}};
}

Term ObjectTerm(const StringObj& object) {
    // Resources go through SubjectTerm, so a resource with a blank label becomes a blank node.
    if (!object.IsLiteral())
        return SubjectTerm(object.uri);
    return Term{Term::Literal, object.value, object.datatype, Lower(object.lang)};
}

bool RecordingParser::Parse(std::string_view document, std::string_view base, size_t chunk) {
    // Clears earlier results, so the same parser can be reused for another document.
    statements.clear();
    namespaces.clear();
    return FeedAll(*this, document, base, chunk);
}

Graph RecordingParser::ToGraph() const {
    Graph g;
    for (const Statement& s : statements)
        g.insert(
            {SubjectTerm(s.subject), Term{Term::Iri, s.predicate, {}, {}}, ObjectTerm(s.object)});
    return g;
}

void RecordingParser::OnTriple(const std::string& subject, const std::string& predicate,
                               const StringObj& object) {
    statements.push_back({subject, predicate, object});
}

void RecordingParser::OnNamespace(const std::string& prefix, const std::string& uri) {
    namespaces.emplace_back(prefix, uri);
}

bool GraphParser::Parse(std::string_view document, std::string_view base, size_t chunk) {
    return FeedAll(*this, document, base, chunk);
}

// Emits one rdf:type triple per entry in item.types, plus one triple per stored property. Types
// are mapped like subjects, so a blank type label becomes a blank node.
Graph ModelGraph(const CDOMRDFgraph& graph) {
    Graph g;
    for (const auto& [subject, item] : graph.items) {
        for (const InternedString& type : item.types)
            g.insert({SubjectTerm(subject), Term{Term::Iri, std::string(kRdfType), {}, {}},
                      SubjectTerm(type)});
        for (const auto& [predicate, object] : item.properties)
            g.insert({SubjectTerm(subject), Term{Term::Iri, std::string(predicate), {}, {}},
                      ObjectTerm(object)});
    }
    return g;
}

// The default graph uses the key "". Every blank graph name maps to "_:", so all graphs named by
// blank nodes merge into one.
Dataset ReadNQuads(std::string_view text) {
    Dataset d;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // Handles CRLF files by dropping the carriage return before parsing.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        LineReader reader(line);
        if (reader.AtEnd())
            continue;
        Triple t;
        t.s = reader.ReadTerm();
        t.p = reader.ReadTerm();
        t.o = reader.ReadTerm();
        std::string graph;
        // The graph name is optional: anything other than '.' after the object is read as a fourth
        // term.
        if (reader.Peek() != '.') {
            const Term g = reader.ReadTerm();
            graph = g.kind == Term::Blank ? "_:" : g.text;
        }
        reader.Expect('.');
        d[graph].insert(std::move(t));
    }
    return d;
}

Graph ReadNTriples(std::string_view text) {
    Dataset d = ReadNQuads(text);
    // Rejects any graph name; an empty text gives an empty Graph.
    if (d.size() > 1 || (d.size() == 1 && !d.begin()->first.empty()))
        throw std::runtime_error("N-Triples: a statement names a graph");
    return d.empty() ? Graph() : std::move(d.begin()->second);
}

// Both datasets must have the same graph names. Each pair of graphs is matched separately, so
// blank nodes may be renamed differently in each graph.
bool Isomorphic(const Dataset& a, const Dataset& b) {
    if (a.size() != b.size())
        return false;
    for (const auto& [name, graph] : a) {
        const auto it = b.find(name);
        if (it == b.end() || !Isomorphic(graph, it->second))
            return false;
    }
    return true;
}

bool Isomorphic(const Graph& a, const Graph& b) {
    if (a.size() != b.size())
        return false;
    const auto colourA = Colours(a);
    const auto colourB = Colours(b);
    // The colour maps have one key per blank node, so this compares the number of blank nodes.
    if (colourA.size() != colourB.size())
        return false;
    std::vector<std::string> blanksA;
    for (const auto& [label, c] : colourA)
        blanksA.push_back(label);
    // Most constrained first: blank nodes whose colour is rare.
    std::map<size_t, size_t> countB;
    for (const auto& [label, c] : colourB)
        ++countB[c];
    std::sort(blanksA.begin(), blanksA.end(), [&](const std::string& x, const std::string& y) {
        return countB[colourA.at(x)] < countB[colourA.at(y)];
    });
    std::map<std::string, std::string> mapping;
    std::set<std::string> usedB;
    // Every triple of `a` around x whose blank nodes are all mapped must be in `b`.
    const auto consistent = [&](const std::string& x) {
        for (const Triple& t : a) {
            const bool touches = (t.s.kind == Term::Blank && t.s.text == x) ||
                                 (t.o.kind == Term::Blank && t.o.text == x);
            if (!touches)
                continue;
            if (t.s.kind == Term::Blank && !mapping.contains(t.s.text))
                continue;
            if (t.o.kind == Term::Blank && !mapping.contains(t.o.text))
                continue;
            if (!b.contains(Mapped(t, mapping)))
                return false;
        }
        return true;
    };
    const std::function<bool(size_t)> search = [&](size_t i) -> bool {
        if (i == blanksA.size()) {
            // The full check also covers triples without blank nodes. The mapping is one to one
            // and both graphs have the same size, so every mapped triple being found in `b` makes
            // the graphs equal.
            for (const Triple& t : a)
                if (!b.contains(Mapped(t, mapping)))
                    return false;
            return true;
        }
        const std::string& x = blanksA[i];
        // Candidates must have the same colour as x and must not already be taken.
        for (const auto& [y, c] : colourB) {
            if (c != colourA.at(x) || usedB.contains(y))
                continue;
            mapping[x] = y;
            usedB.insert(y);
            if (consistent(x) && search(i + 1))
                return true;
            // Undoes the choice before trying the next candidate.
            usedB.erase(y);
            mapping.erase(x);
        }
        return false;
    };
    return search(0);
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps carriage returns and all other bytes exactly as stored in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A readable N-Triples-like line for test messages. Literal text is not escaped, and the
// ^^datatype is printed even when a language tag is present.
std::string ToString(const Triple& t) {
    const auto term = [](const Term& x) {
        switch (x.kind) {
            case Term::Iri:
                return "<" + x.text + ">";
            case Term::Blank:
                return "_:" + x.text;
            case Term::Literal:
                return "\"" + x.text + "\"" + (x.lang.empty() ? "" : "@" + x.lang) + "^^<" +
                       x.datatype + ">";
        }
        return std::string();
    };
    return term(t.s) + " " + term(t.p) + " " + term(t.o) + " .";
}

}  // namespace rdf::test
