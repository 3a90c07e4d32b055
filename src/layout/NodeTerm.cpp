#include "layout/NodeTerm.h"

#include <mutex>

namespace layout {

namespace {

// Datatype IRIs and language tags of every drawing of the process: few
// distinct ones, so they are kept for the process's life. Terms are made on
// workers and on the GUI thread alike, hence the lock.
rdf::InternedString InternVocabulary(std::string_view text) {
    static std::mutex lock;
    // Never destroyed: terms in static objects may outlive the others.
    static rdf::StringPool& pool = *new rdf::StringPool;
    if (text.empty())
        return {};
    const std::lock_guard<std::mutex> held(lock);
    return pool.Intern(text);
}

}  // namespace

NodeTerm::NodeTerm(const rdf::StringObj& term) {
    if (term.IsLiteral())
        *this = Literal(term.value, term.datatype, term.lang);
    else
        *this = Resource(term.uri);
}

NodeTerm::NodeTerm(const rdf::PropertyObject& term) {
    if (term.IsLiteral())
        *this = Literal(term.value.str(), term.datatype, term.lang);
    else
        *this = Resource(term.uri.str());
}

NodeTerm NodeTerm::Resource(std::string uri) {
    NodeTerm term;
    term.m_text = std::move(uri);
    return term;
}

NodeTerm NodeTerm::Literal(std::string value, std::string_view datatype, std::string_view lang) {
    NodeTerm term;
    term.m_text = std::move(value);
    term.m_datatype = InternVocabulary(datatype);
    term.m_lang = InternVocabulary(lang);
    return term;
}

rdf::StringObj NodeTerm::ToStringObj() const {
    if (IsLiteral())
        return rdf::StringObj::Literal(m_text, m_datatype.str(), m_lang.str());
    return rdf::StringObj::Resource(m_text);
}

bool operator==(const NodeTerm& a, const rdf::StringObj& b) {
    if (a.IsLiteral() != b.IsLiteral())
        return false;
    if (!a.IsLiteral())
        return a.m_text == b.uri;
    return a.m_text == b.value && a.m_datatype == b.datatype && a.m_lang == b.lang;
}

const std::string& NodeTerm::Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace layout
