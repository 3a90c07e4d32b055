/*
 * Drives expat over the bytes of a catalog file. The C callbacks forward to a State that tracks
 * element depth, the entry or style being read, and the request and comment texts of the current
 * entry. Depth 1 must be tarnClient, and its version decides between exact and trimmed texts;
 * depth 2 holds styles, namespaces and entries; deeper elements are form, from and comment
 * children of an entry, or go to the style reader. An entry is appended only at its end tag, after
 * Check. The first rule failure records its line and message and stops the parser, and Parse
 * returns false from then on.
 */
#include "catalog/CatalogReader.h"

#include <expat.h>

#include <algorithm>

#include "catalog/StyleXml.h"
#include "catalog/XmlText.h"
#include "rdf/ExpatFeed.h"
#include "sparql/IsUrl.h"

namespace catalog {
namespace {

// The older rule for texts: each line loses its leading and trailing blanks
// (tabs stay) and empty lines are dropped; lines are joined by line feeds.
std::string TrimmedLines(std::string_view raw) {
    // Example: "  a \n  \n\tb " gives "a\n\tb": a line of only blanks is dropped and the tab
    // stays. A CR is not a blank, so "a\r\n" keeps "a\r".
    std::string out;
    while (!raw.empty()) {
        const size_t end = raw.find('\n');
        std::string_view line = raw.substr(0, end);
        // With no LF left, the rest is the last line and `raw` empties.
        raw.remove_prefix(end == std::string_view::npos ? raw.size() : end + 1);
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos)
            continue;
        // A non-blank character exists here, so find_last_not_of cannot return npos.
        line = line.substr(first, line.find_last_not_of(' ') - first + 1);
        if (!out.empty())
            out += '\n';
        out.append(line);
    }
    return out;
}

// Character data of one field (request text or comment) as it arrives.
struct TextField {
    std::string raw;    // everything, with a line end at each child element
    std::string cdata;  // what came inside CDATA sections
    bool sawCdata = false;

    void Add(std::string_view text, bool inCdata) {
        raw.append(text);
        if (inCdata) {
            cdata.append(text);
            sawCdata = true;
        }
    }
    // `plainIsExact`: in an exact file, text outside CDATA is kept as it stands.
    std::string Value(bool exactFile, bool plainIsExact) const {
        if (!exactFile)
            return TrimmedLines(raw);
        if (!sawCdata)
            return plainIsExact ? raw : TrimmedLines(raw);
        std::string_view text = cdata;
        if (text.starts_with('\n'))
            text.remove_prefix(1);
        if (text.ends_with('\n'))
            text.remove_suffix(1);
        return std::string(text);
    }
};

}  // namespace

struct CCatalogReader::State {
    CCatalogReader* owner = nullptr;
    CatalogContent* into = nullptr;
    XML_Parser parser = nullptr;
    rdf::ExpatFeed feed;  // a long comment or text is not scanned again per block
    // Once set, every handler returns at once, so nothing more reaches the content.
    bool stopped = false;
    bool exactFile = false;

    int depth = 0;
    std::string currentElement;
    std::unique_ptr<CSparqlStruct> entry;
    TextField sparqlText;
    TextField commentText;
    bool inCdata = false;
    bool styleOpen = false;
    CStyleReader styles;
    XmlAttributes attributeBuffer;  // reused from element to element

    // Only the first failure is recorded. Stopping the parser makes XML_Parse return an error,
    // which Parse then leaves as a Definition failure.
    void Fail(std::string message) {
        if (stopped)
            return;
        stopped = true;
        owner->m_failure = Failure::Definition;
        owner->m_errorLine = static_cast<int>(XML_GetCurrentLineNumber(parser));
        owner->m_errorText = std::move(message);
        XML_StopParser(parser, XML_FALSE);
    }

    void Start(std::string_view name, const XML_Char** atts);
    void End();
    void Text(std::string_view text);
    void StartDepth2(std::string_view name, const XmlAttributes& attributes);
    void StartInEntry(std::string_view name, const XmlAttributes& attributes);
};

namespace {

void ReadAttributes(const XML_Char** atts, XmlAttributes& out) {
    out.clear();
    // Expat passes names and values in turns, ending with a null name.
    for (int i = 0; atts[i] != nullptr; i += 2) {
        out.emplace_back(atts[i], atts[i + 1]);
    }
}

std::string_view Find(const XmlAttributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    // A missing attribute gives the same empty view as an empty value; Has tells them apart.
    return {};
}

bool Has(const XmlAttributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return true;
    }
    return false;
}

}  // namespace

void CCatalogReader::State::Start(std::string_view name, const XML_Char** atts) {
    if (stopped)
        return;
    // Depth goes up before any check, so End's decrement always pairs with it.
    ++depth;
    currentElement = name;
    ReadAttributes(atts, attributeBuffer);
    const XmlAttributes& attributes = attributeBuffer;
    if (depth == 1) {
        if (name != "tarnClient") {
            Fail("unexpected tag '" + std::string(name) + "', waiting 'tarnClient'");
            return;
        }
        exactFile = LeadingInt(Find(attributes, "version")) >= 2;
    } else if (depth == 2) {
        StartDepth2(name, attributes);
    } else if (entry) {
        StartInEntry(name, attributes);
    } else {
        // An element below depth 2 outside an entry goes to the style reader with its depth, which
        // accepts or refuses it.
        std::string error;
        if (!styles.StartElement(depth, name, attributes, error))
            Fail(std::move(error));
    }
}

void CCatalogReader::State::StartDepth2(std::string_view name, const XmlAttributes& attributes) {
    if (name == "style") {
        styles.BeginStyle(Find(attributes, "name"));
        // Tells End at depth 2 to store the working style under its name.
        styleOpen = true;
        return;
    }
    if (name == "nspace") {
        // Any attribute other than prefix or uri refuses the whole file.
        for (const auto& [key, value] : attributes) {
            if (key != "prefix" && key != "uri") {
                Fail("syntax error for tag: <nspace>");
                return;
            }
        }
        const std::string prefix(Find(attributes, "prefix"));
        const std::string uri(Find(attributes, "uri"));
        if (uri.empty() || !sparql::IsUrl(uri)) {
            Fail("bad URI '" + uri + "' for prefix '" + prefix + "'");
            return;
        }
        // A prefix may name only one URI: "ex" declared first for A and then for B fails, while A
        // declared again under another prefix replaces its prefix, since the table is keyed by
        // URI.
        for (const auto& [ns, p] : into->g_globalPrefixes) {
            if (p == prefix && ns != uri) {
                Fail("prefix " + prefix + " already declared with:\n" + ns);
                return;
            }
        }
        into->g_globalPrefixes[uri] = prefix;
        into->m_prefixOrder.push_back(uri);  // a repeat is written once, where first read
        return;
    }
    if (name == "sparql") {
        entry = std::make_unique<CFullSparqlStruct>();
    } else if (name == "request") {
        auto request = std::make_unique<CSparqlRequest>();
        request->category = Find(attributes, "category");
        entry = std::move(request);
    } else {
        Fail("unexpected tag '" + std::string(name) + "'");
        return;
    }
    entry->name = Find(attributes, "name");
    // Fresh text fields for each entry, so nothing carries over from the one before.
    sparqlText = {};
    commentText = {};
    if (entry->name.empty())
        Fail("no name specified");
}

void CCatalogReader::State::StartInEntry(std::string_view name, const XmlAttributes& attributes) {
    if (depth > 3)
        return;              // deeper elements are ignored, with their text
    // Example: "SELECT<form var='x'/>WHERE" gives raw "SELECT\n\nWHERE", with this LF and the one
    // from End; trimming drops the empty line, giving "SELECT\nWHERE". A comment child also ends a
    // line here.
    sparqlText.raw += '\n';  // a child element ends a line of the request text
    if (name == "comment")
        return;
    if (name == "form") {
        for (const auto& [key, value] : attributes) {
            if (key != "var" && key != "label" && key != "datatype") {
                Fail("unknown attribute '" + std::string(key) + "'");
                return;
            }
        }
        const std::string var(Find(attributes, "var"));
        if (var.empty()) {
            Fail("syntax error (null variable)");
            return;
        }
        // A repeated var replaces the earlier label and datatype.
        entry->formVars[var] = {std::string(Find(attributes, "label")),
                                std::string(Find(attributes, "datatype"))};
        return;
    }
    if (name == "from") {
        // Only a request keeps graphs; a `from` inside a full SPARQL entry refuses the file.
        auto* request = dynamic_cast<CSparqlRequest*>(entry.get());
        if (request == nullptr) {
            Fail("bad xml tag: " + std::string(name) + " ");
        } else if (!Has(attributes, "uri")) {
            Fail("bad syntax for 'from' tag");
        } else {
            // A set keeps a repeated URI once; the attribute must be present, but an empty value
            // is accepted.
            request->fromGraphs.emplace(Find(attributes, "uri"));
        }
        return;
    }
    Fail("bad xml tag: " + std::string(name) + " ");
}

void CCatalogReader::State::End() {
    if (stopped)
        return;
    if (depth == 2 && entry) {
        // Plain request text is trimmed even in an exact file, while a plain comment in an exact
        // file is kept as it stands.
        entry->sparql = sparqlText.Value(exactFile, false);
        entry->comment = commentText.Value(exactFile, true);
        std::string error;
        if (!entry->Check(error)) {
            Fail(std::move(error));
            return;
        }
        into->g_catalogRequests.push_back(std::move(entry));
    } else if (depth == 2 && styleOpen) {
        const style::CDrawStyle& style = styles.Working();
        // A later style of the same name replaces the earlier one.
        into->g_drawStyles[style.name] = style;
        styleOpen = false;
    } else if (depth == 3 && entry) {
        sparqlText.raw += '\n';
    }
    --depth;
}

void CCatalogReader::State::Text(std::string_view text) {
    // Text outside an entry is ignored, styles included.
    if (stopped || !entry)
        return;
    // Text directly inside the entry element is the request; text inside form or from at depth 3
    // is dropped.
    if (depth == 2) {
        sparqlText.Add(text, inCdata);
    } else if (depth == 3 && currentElement == "comment") {
        commentText.Add(text, inCdata);
    }
}

namespace {

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
    static_cast<CCatalogReader::State*>(data)->Start(name, atts);
}
void XMLCALL OnEnd(void* data, const XML_Char*) {
    static_cast<CCatalogReader::State*>(data)->End();
}
void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    static_cast<CCatalogReader::State*>(data)->Text(std::string_view(text, length));
}
void XMLCALL OnCdataStart(void* data) {
    // The flag is read by Text to sort each piece of character data into CDATA or plain.
    static_cast<CCatalogReader::State*>(data)->inCdata = true;
}
void XMLCALL OnCdataEnd(void* data) {
    static_cast<CCatalogReader::State*>(data)->inCdata = false;
}

}  // namespace

CCatalogReader::CCatalogReader(CatalogContent& into) : m_state(std::make_unique<State>()) {
    m_state->owner = this;
    m_state->into = &into;
    m_state->parser = XML_ParserCreate(nullptr);
    // The State is the user data of every callback; the unique_ptr keeps its address fixed while
    // the parser lives.
    XML_SetUserData(m_state->parser, m_state.get());
    XML_SetElementHandler(m_state->parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(m_state->parser, OnText);
    XML_SetCdataSectionHandler(m_state->parser, OnCdataStart, OnCdataEnd);
}

// The parser is freed with the reader; the State goes with m_state.
CCatalogReader::~CCatalogReader() {
    XML_ParserFree(m_state->parser);
}

bool CCatalogReader::Parse(std::string_view block, bool final) {
    // After a failure, each call returns false without touching the parser.
    if (m_failure != Failure::None)
        return false;
    const auto parse = [this](const char* data, size_t size, bool isFinal) {
        // Blocks are cut into pieces of at most 1 GiB: a final 3 GiB block makes three calls, and
        // only the third is marked last.
        constexpr size_t kMaxPiece = size_t{1} << 30;  // XML_Parse counts in int
        // The loop runs at least once, so a final block with no bytes still reaches the parser and
        // ends the document.
        do {
            const size_t piece = std::min(size, kMaxPiece);
            const bool last = isFinal && piece == size;
            if (XML_Parse(m_state->parser, data, static_cast<int>(piece), last) ==
                XML_STATUS_ERROR) {
                // A stop from Fail also gives an error here; the Definition failure already
                // recorded is kept.
                if (m_failure == Failure::None) {
                    m_failure = Failure::Syntax;
                    m_errorLine = static_cast<int>(XML_GetCurrentLineNumber(m_state->parser));
                    m_errorText = XML_ErrorString(XML_GetErrorCode(m_state->parser));
                }
                return false;
            }
            data += piece;
            size -= piece;
        } while (size > 0);
        return true;
    };
    return m_state->feed.Feed(m_state->parser, block.data(), block.size(), final, parse);
}

}  // namespace catalog
