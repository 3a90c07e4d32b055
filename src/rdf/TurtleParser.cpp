#include "rdf/TurtleParser.h"

#include <serd/serd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unordered_map>

#include "rdf/Namespaces.h"
#include "rdf/TurtleStatementSplitter.h"
#include "rdf/UriReference.h"
#include "rdf/UriText.h"

namespace rdf {

namespace {

std::string_view Text(const SerdNode* node) {
    return {reinterpret_cast<const char*>(node->buf), node->n_bytes};
}

// One run of whole statements as serd's byte source.
struct MemorySource {
    std::string_view text;
    size_t position = 0;
};

size_t ReadMemory(void* buffer, size_t, size_t count, void* stream) {
    auto* source = static_cast<MemorySource*>(stream);
    const size_t bytes = std::min(count, source->text.size() - source->position);
    std::memcpy(buffer, source->text.data() + source->position, bytes);
    source->position += bytes;
    return bytes;
}

int NoStreamError(void*) {
    return 0;
}

SerdSyntax SerdSyntaxOf(TurtleSyntax syntax) {
    switch (syntax) {
        case TurtleSyntax::NTriples:
            return SERD_NTRIPLES;
        case TurtleSyntax::NQuads:
            return SERD_NQUADS;
        case TurtleSyntax::TriG:
            return SERD_TRIG;
        case TurtleSyntax::Turtle:
            break;
    }
    return SERD_TURTLE;
}

// True when `text` holds a UTF-16 surrogate written as UTF-8 (what serd makes
// of an escape such as \ud800, which names no character).
bool HoldsSurrogate(std::string_view text) {
    for (size_t at = text.find('\xED'); at != std::string_view::npos;
         at = text.find('\xED', at + 1)) {
        if (at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0xA0)
            return true;
    }
    return false;
}

// The offset just past the last line end (CR or LF) of `text`, looked for
// in its last `tail` bytes only (the bytes before hold none); 0 when none.
size_t AfterLastLineEnd(std::string_view text, size_t tail) {
    for (size_t at = text.size(); at > text.size() - std::min(tail, text.size()); --at) {
        if (text[at - 1] == '\n' || text[at - 1] == '\r')
            return at;
    }
    return 0;
}

unsigned CountLineFeeds(std::string_view text) {
    unsigned count = 0;
    const char* end = text.data() + text.size();
    for (const char* at = text.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at)
        ++count;
    return count;
}

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

struct TurtleReader::State {
    explicit State(const TurtleHandlers& given) : handlers(given) {}
    const TurtleHandlers& handlers;
    SerdReader* reader = nullptr;
    // The base IRI and the prefixes are kept here, not in a serd environment:
    // its table of prefixes is searched from the start on every declaration,
    // which makes a long list of prefixes quadratic, and its resolving of
    // relative IRIs leaves dot segments in.
    std::string base;
    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> prefixes;
    // N-Triples and N-Quads have one statement a line: a run ends after the
    // last line end, and nothing nests. The other syntaxes need the splitter.
    bool lineBased = false;
    TurtleStatementSplitter splitter;
    std::string pending;    // the text after the last whole statement
    std::string errorText;  // the first error, as serd or a handler said it
    std::string told;       // the same as the user reads it
    bool semanticError = false;
    unsigned line = 0;         // line of the first error, 0 when unknown
    unsigned linesBefore = 0;  // lines of the runs already read
    std::string graph;
    std::string subject;
    std::string predicate;
    StringObj object;

    // An IRI, prefixed name or blank node as the parser's term text.
    bool Term(const SerdNode* node, std::string& out) {
        switch (node->type) {
            case SERD_BLANK:
                out.assign("_");
                out.append(Text(node));
                return true;
            case SERD_URI:
                if (HoldsSurrogate(Text(node))) {
                    errorText =
                        "an escape in the IRI " + std::string(Text(node)) + " names no character";
                    return false;
                }
                // An IRI with a scheme needs no resolving.
                if (SchemeLength(Text(node)) > 0) {
                    out.assign(Text(node));
                    return true;
                }
                if (base.empty()) {
                    errorText = "cannot resolve the IRI " + std::string(Text(node));
                    return false;
                }
                out = ResolveReference(base, Text(node));
                return true;
            case SERD_CURIE: {
                const std::string_view name = Text(node);
                const size_t colon = name.find(':');
                const auto it = colon == std::string_view::npos
                                    ? prefixes.end()
                                    : prefixes.find(name.substr(0, colon));
                if (it == prefixes.end()) {
                    errorText = "undeclared prefix in " + std::string(name);
                    return false;
                }
                out.assign(it->second);
                out.append(name.substr(colon + 1));
                return true;
            }
            default:
                errorText = "unexpected term " + std::string(Text(node));
                return false;
        }
    }

    // Hands one run of whole statements to serd.
    void Read(std::string_view text) {
        if (text.empty() || !errorText.empty())
            return;
        MemorySource source{text};
        const SerdStatus status =
            serd_reader_read_source(reader, ReadMemory, NoStreamError, &source,
                                    reinterpret_cast<const uint8_t*>("reply"), 4096);
        if (errorText.empty() && status > SERD_FAILURE) {
            errorText = serd_strerror(status) ? reinterpret_cast<const char*>(serd_strerror(status))
                                              : "bad syntax";
        }
        linesBefore += CountLineFeeds(text);
    }

    // The first error as it is told: serd tells the line of its own errors;
    // a term that could not be expanded has none.
    void Tell() {
        if (errorText.empty() || !told.empty())
            return;
        if (semanticError)
            told = "Semantic error ";
        else if (line > 0)
            told = "Parse error at line " + std::to_string(line) + " ";
        else
            told = "Parse error: ";
        told += errorText;
    }

    void NestingError() {
        if (!errorText.empty())
            return;
        line = splitter.Line();
        errorText = "blank nodes, collections or graphs are nested more than " +
                    std::to_string(kMaxTurtleNesting) + " levels deep";
    }
};

namespace {

using State = TurtleReader::State;

SerdStatus OnBase(void* handle, const SerdNode* uri) {
    auto* state = static_cast<State*>(handle);
    if (SchemeLength(Text(uri)) == 0 && state->base.empty()) {
        state->errorText = "cannot resolve the base IRI " + std::string(Text(uri));
        return SERD_ERR_BAD_SYNTAX;
    }
    state->base = ResolveReference(state->base, Text(uri));
    return SERD_SUCCESS;
}

SerdStatus OnPrefix(void* handle, const SerdNode* name, const SerdNode* uri) {
    auto* state = static_cast<State*>(handle);
    // The namespace as an absolute IRI (a relative one is resolved first).
    std::string expanded;
    if (!state->Term(uri, expanded))
        return SERD_ERR_BAD_SYNTAX;
    std::string prefix(Text(name));
    if (state->handlers.onNamespace)
        state->handlers.onNamespace(prefix, expanded);
    state->prefixes.insert_or_assign(std::move(prefix), std::move(expanded));
    return SERD_SUCCESS;
}

SerdStatus OnStatement(void* handle, SerdStatementFlags, const SerdNode* graph,
                       const SerdNode* subject, const SerdNode* predicate, const SerdNode* object,
                       const SerdNode* datatype, const SerdNode* lang) {
    auto* state = static_cast<State*>(handle);
    if (!state->errorText.empty())
        return SERD_FAILURE;
    if (!state->Term(subject, state->subject) || !state->Term(predicate, state->predicate))
        return SERD_ERR_BAD_SYNTAX;
    if (graph == nullptr || graph->type == SERD_NOTHING) {
        state->graph.clear();
    } else if (!state->Term(graph, state->graph)) {
        return SERD_ERR_BAD_SYNTAX;
    }
    StringObj& term = state->object;
    term.uri.clear();
    term.value.clear();
    term.lang.clear();
    term.datatype.clear();
    if (object->type == SERD_LITERAL) {
        if (HoldsSurrogate(Text(object))) {
            state->errorText = "an escape in a literal names no character";
            return SERD_ERR_BAD_SYNTAX;
        }
        term.value.assign(Text(object));
        if (lang != nullptr && lang->n_bytes > 0) {
            term.lang.assign(Text(lang));
            term.datatype.assign(kXsdString);
        } else if (datatype != nullptr && datatype->n_bytes > 0) {
            if (!state->Term(datatype, term.datatype))
                return SERD_ERR_BAD_SYNTAX;
        } else {
            term.datatype.assign(kXsdString);
        }
    } else if (!state->Term(object, term.uri)) {
        return SERD_ERR_BAD_SYNTAX;
    }
    try {
        if (state->handlers.onQuad)
            state->handlers.onQuad(state->graph, state->subject, state->predicate, term);
        else
            state->handlers.onTriple(state->subject, state->predicate, term);
    } catch (const std::exception& error) {
        state->errorText = error.what();
        state->semanticError = true;
        return SERD_FAILURE;
    }
    return SERD_SUCCESS;
}

SerdStatus OnError(void* handle, const SerdError* error) {
    auto* state = static_cast<State*>(handle);
    if (!state->errorText.empty())
        return SERD_SUCCESS;  // the first error is the one told
    char text[512];
    va_list args;
    va_copy(args, *error->args);
    std::vsnprintf(text, sizeof text, error->fmt, args);
    va_end(args);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    state->line = state->linesBefore + error->line;
    state->errorText = message.empty() ? "bad syntax" : message;
    return SERD_SUCCESS;
}

}  // namespace

TurtleReader::TurtleReader(TurtleSyntax syntax, std::string_view base,
                           const TurtleHandlers& handlers)
    : m_state(std::make_unique<State>(handlers)) {
    m_state->base = base;
    m_state->lineBased = syntax == TurtleSyntax::NTriples || syntax == TurtleSyntax::NQuads;
    // Serd's own names for unnamed nodes ("b1", ...) stay apart from the
    // document's labels; both become "_" labels here.
    m_state->reader = serd_reader_new(SerdSyntaxOf(syntax), m_state.get(), nullptr, OnBase,
                                      OnPrefix, OnStatement, nullptr);
    serd_reader_set_error_sink(m_state->reader, OnError, m_state.get());
    // Bad escapes and bytes that are not UTF-8 are errors, not replaced.
    serd_reader_set_strict(m_state->reader, true);
}

TurtleReader::~TurtleReader() {
    serd_reader_free(m_state->reader);
}

bool TurtleReader::Feed(const char* data, size_t size) {
    State& state = *m_state;
    if (!state.errorText.empty())
        return false;
    // Whole statements are read from the piece itself when nothing waits in
    // front of it; only the unfinished end is copied.
    const bool direct = state.pending.empty();
    if (!direct)
        state.pending.append(data, size);
    const std::string_view text = direct ? std::string_view(data, size) : state.pending;
    size_t cut = 0;
    bool withinLimit = true;
    if (state.lineBased) {
        cut = AfterLastLineEnd(text, size);
    } else {
        withinLimit = state.splitter.Scan(text, false, cut);
    }
    state.Read(text.substr(0, cut));
    if (!state.lineBased)
        state.splitter.Drop(cut);
    if (direct)
        state.pending.assign(data + cut, size - cut);
    else
        state.pending.erase(0, cut);
    if (!withinLimit)
        state.NestingError();
    state.Tell();
    return state.errorText.empty();
}

bool TurtleReader::Finish() {
    State& state = *m_state;
    if (state.errorText.empty()) {
        size_t cut = 0;
        if (state.lineBased || state.splitter.Scan(state.pending, true, cut))
            state.Read(state.pending);
        else
            state.NestingError();
        state.pending.clear();
    }
    state.Tell();
    return state.errorText.empty();
}

const std::string& TurtleReader::ErrorText() const {
    return m_state->told;
}

bool ParseTurtle(std::string_view text, TurtleSyntax syntax, std::string_view base,
                 const TurtleHandlers& handlers, std::string& errorText) {
    TurtleReader reader(syntax, base, handlers);
    if (reader.Feed(text.data(), text.size()) && reader.Finish())
        return true;
    errorText = reader.ErrorText();
    return false;
}

}  // namespace rdf
