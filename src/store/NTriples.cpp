#include "store/NTriples.h"

#include <algorithm>

#include "rdf/Namespaces.h"
#include "rdf/QuotedString.h"
#include "rdf/UriText.h"

namespace store {

namespace {

// A label keeps letters, digits and '_'; any other byte becomes -XX, so that
// different labels stay different and every label is a valid N-Triples label.
std::string BlankLabel(std::string_view label) {
    std::string out = "_:";
    for (char c : rdf::ExportedBlankNodeName(label, false)) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '_') {
            out += c;
        } else {
            out += '-';
            rdf::AppendHexByte(out, byte);
        }
    }
    return out;
}

std::string Iri(std::string_view iri) {
    std::string out = "<";
    for (char c : iri) {
        auto byte = static_cast<unsigned char>(c);
        if (rdf::InUriClass(byte, rdf::kUriNeverInIri)) {
            rdf::AppendUnicodeEscape(out, byte);
        } else {
            out += c;
        }
    }
    out += '>';
    return out;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string NTriplesLanguageTag(std::string_view lang) {
    // xml:lang takes any text ("en_US", "de DE"); N-Triples takes letters and
    // digits in subtags joined by '-'. Any other run of bytes becomes one '-'.
    std::string tag;
    for (char c : lang) {
        if (IsAsciiLetter(c) || (c >= '0' && c <= '9')) {
            tag += c;
        } else if (!tag.empty() && tag.back() != '-') {
            tag += '-';
        }
    }
    while (!tag.empty() && tag.back() == '-')
        tag.pop_back();
    // The first subtag is letters only; otherwise the whole tag is kept as a private one.
    const std::string_view first = std::string_view(tag).substr(0, tag.find('-'));
    if (!std::all_of(first.begin(), first.end(), IsAsciiLetter))
        tag.insert(0, "x-");
    return tag;
}

namespace {

std::string NTriplesStringLiteral(std::string_view value) {
    return rdf::QuotedString(value, rdf::QuotedStringSyntax::NTriples);
}

}  // namespace

std::string NTriplesResource(std::string_view uriOrLabel) {
    if (IsBlankNodeLabel(uriOrLabel))
        return BlankLabel(uriOrLabel);
    return Iri(uriOrLabel);
}

std::string NTriplesTerm(const rdf::StringObj& term) {
    if (!term.IsLiteral())
        return NTriplesResource(term.uri);
    std::string out = NTriplesStringLiteral(term.value);
    if (const std::string tag = NTriplesLanguageTag(term.lang); !tag.empty()) {
        out += '@';
        out += tag;
    } else if (term.datatype != rdf::kXsdString) {
        out += "^^";
        out += Iri(term.datatype);
    }
    return out;
}

std::vector<std::string> NTriplesLines(const rdf::CDOMRDFgraph& graph) {
    std::vector<std::string> lines;
    lines.reserve(graph.TripleCount());
    for (const auto& [subject, item] : graph.items) {
        std::string subjectText = NTriplesResource(subject);
        for (const rdf::InternedString& type : item.types) {
            lines.push_back(subjectText + " " + Iri(rdf::kRdfType) + " " + NTriplesResource(type) +
                            " .");
        }
        for (const auto& [predicate, object] : item.properties) {
            lines.push_back(subjectText + " " + Iri(predicate) + " " + NTriplesTerm(object) + " .");
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace store
