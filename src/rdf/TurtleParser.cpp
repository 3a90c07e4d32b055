#include "rdf/TurtleParser.h"

#include <serd/serd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>

#include "rdf/Namespaces.h"
#include "rdf/UriText.h"

namespace rdf {

namespace {

std::string_view Text(const SerdNode* node) {
    return {reinterpret_cast<const char*>(node->buf), node->n_bytes};
}

// The whole text as serd's byte source.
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

struct Reading {
    explicit Reading(const TurtleHandlers& given) : handlers(given) {}
    const TurtleHandlers& handlers;
    SerdEnv* env = nullptr;
    std::string errorText;
    unsigned line = 0;  // line of the last error serd reported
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
                // An IRI with a scheme needs no resolving.
                if (SchemeLength(Text(node)) > 0) {
                    out.assign(Text(node));
                    return true;
                }
                [[fallthrough]];
            case SERD_CURIE: {
                SerdNode expanded = serd_env_expand_node(env, node);
                if (expanded.buf == nullptr) {
                    errorText = (node->type == SERD_CURIE ? "undeclared prefix in "
                                                          : "cannot resolve the IRI ") +
                                std::string(Text(node));
                    return false;
                }
                out.assign(Text(&expanded));
                serd_node_free(&expanded);
                return true;
            }
            default:
                errorText = "unexpected term " + std::string(Text(node));
                return false;
        }
    }
};

SerdStatus OnBase(void* handle, const SerdNode* uri) {
    return serd_env_set_base_uri(static_cast<Reading*>(handle)->env, uri);
}

SerdStatus OnPrefix(void* handle, const SerdNode* name, const SerdNode* uri) {
    auto* reading = static_cast<Reading*>(handle);
    SerdStatus status = serd_env_set_prefix(reading->env, name, uri);
    if (status != SERD_SUCCESS)
        return status;
    if (reading->handlers.onNamespace) {
        // The namespace as an absolute IRI (a relative one is resolved first).
        std::string expanded;
        if (!reading->Term(uri, expanded))
            return SERD_ERR_BAD_SYNTAX;
        reading->handlers.onNamespace(std::string(Text(name)), expanded);
    }
    return SERD_SUCCESS;
}

SerdStatus OnStatement(void* handle, SerdStatementFlags, const SerdNode*, const SerdNode* subject,
                       const SerdNode* predicate, const SerdNode* object, const SerdNode* datatype,
                       const SerdNode* lang) {
    auto* reading = static_cast<Reading*>(handle);
    if (!reading->errorText.empty())
        return SERD_FAILURE;
    if (!reading->Term(subject, reading->subject) || !reading->Term(predicate, reading->predicate))
        return SERD_ERR_BAD_SYNTAX;
    StringObj& term = reading->object;
    term.uri.clear();
    term.value.clear();
    term.lang.clear();
    term.datatype.clear();
    if (object->type == SERD_LITERAL) {
        term.value.assign(Text(object));
        if (lang != nullptr && lang->n_bytes > 0) {
            term.lang.assign(Text(lang));
            term.datatype.assign(kXsdString);
        } else if (datatype != nullptr && datatype->n_bytes > 0) {
            if (!reading->Term(datatype, term.datatype))
                return SERD_ERR_BAD_SYNTAX;
        } else {
            term.datatype.assign(kXsdString);
        }
    } else if (!reading->Term(object, term.uri)) {
        return SERD_ERR_BAD_SYNTAX;
    }
    try {
        reading->handlers.onTriple(reading->subject, reading->predicate, term);
    } catch (const std::exception& error) {
        reading->errorText = "Semantic error " + std::string(error.what());
        return SERD_FAILURE;
    }
    return SERD_SUCCESS;
}

SerdStatus OnError(void* handle, const SerdError* error) {
    auto* reading = static_cast<Reading*>(handle);
    if (!reading->errorText.empty())
        return SERD_SUCCESS;  // the first error is the one told
    char text[512];
    va_list args;
    va_copy(args, *error->args);
    std::vsnprintf(text, sizeof text, error->fmt, args);
    va_end(args);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    reading->line = error->line;
    reading->errorText = message.empty() ? "bad syntax" : message;
    return SERD_SUCCESS;
}

}  // namespace

bool ParseTurtle(std::string_view text, TurtleSyntax syntax, std::string_view base,
                 const TurtleHandlers& handlers, std::string& errorText) {
    Reading reading(handlers);
    const std::string baseText(base);
    SerdNode baseNode =
        serd_node_from_string(SERD_URI, reinterpret_cast<const uint8_t*>(baseText.c_str()));
    reading.env = serd_env_new(base.empty() ? nullptr : &baseNode);
    SerdReader* reader =
        serd_reader_new(syntax == TurtleSyntax::Turtle ? SERD_TURTLE : SERD_NTRIPLES, &reading,
                        nullptr, OnBase, OnPrefix, OnStatement, nullptr);
    serd_reader_set_error_sink(reader, OnError, &reading);
    // Serd's own names for unnamed nodes ("b1", ...) stay apart from the
    // document's labels; both become "_" labels here.
    MemorySource source{text};
    const SerdStatus status =
        serd_reader_read_source(reader, ReadMemory, NoStreamError, &source,
                                reinterpret_cast<const uint8_t*>("reply"), 4096);
    serd_reader_free(reader);
    serd_env_free(reading.env);
    if (reading.errorText.empty() && status > SERD_FAILURE)
        reading.errorText = serd_strerror(status)
                                ? reinterpret_cast<const char*>(serd_strerror(status))
                                : "bad syntax";
    if (reading.errorText.empty())
        return true;
    if (reading.errorText.rfind("Semantic error", 0) == 0) {
        errorText = reading.errorText;
    } else {
        // Serd tells the line of its own errors; a term it could not expand has none.
        errorText = reading.line > 0 ? "Parse error at line " + std::to_string(reading.line) + " "
                                     : std::string("Parse error: ");
        errorText += reading.errorText;
    }
    return false;
}

}  // namespace rdf
