/*
 * Gives a full SPARQL entry its text with CR LF line ends, gives each entry class a copy of its
 * own class, writes a request's `from` lines, and copies or compares the fields the SPARQL editor
 * changes.
 */
#include "catalog/CSparqlStruct.h"

#include "catalog/XmlText.h"

namespace catalog {

// Puts a CR before each LF that has none: "a\nb\r\nc" becomes "a\r\nb\r\nc". The reserve allows
// for about one added CR per 16 bytes.
std::string CFullSparqlStruct::GetSparql() const {
    std::string out;
    out.reserve(sparql.size() + sparql.size() / 16);
    for (size_t i = 0; i < sparql.size(); ++i) {
        // A line end the editor already stored as CR LF stays one line end.
        if (sparql[i] == '\n' && (i == 0 || sparql[i - 1] != '\r'))
            out += '\r';
        out += sparql[i];
    }
    return out;
}

std::unique_ptr<CSparqlStruct> CFullSparqlStruct::Clone() const {
    return std::make_unique<CFullSparqlStruct>(*this);
}

void CSparqlRequest::WriteFromGraphs(std::string& out) const {
    for (const std::string& uri : fromGraphs) {
        out += "<from uri=\"";
        AppendAttribute(out, uri);
        out += "\" />\n";
    }
}

std::unique_ptr<CSparqlStruct> CSparqlRequest::Clone() const {
    return std::make_unique<CSparqlRequest>(*this);
}

void CopyEntry(const CSparqlStruct& source, CSparqlStruct& target) {
    target.kind = source.kind;
    target.name = source.name;
    target.comment = source.comment;
    target.sparql = source.sparql;
    if (&source != &target)
        target.formVars = source.formVars;
}

bool EntryDiffers(const CSparqlStruct& a, const CSparqlStruct& b) {
    return a.name != b.name || a.comment != b.comment || a.sparql != b.sparql;
}

}  // namespace catalog
