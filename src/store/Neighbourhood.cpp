/*
 * Builds SPARQL text for reading a resource's neighbourhood: a CONSTRUCT for one page of its
 * statements and a SELECT counting them. An IRI or graph name that cannot safely sit between < and
 * > produces no query, so the caller makes no request. The results of the count query are read
 * back into NeighbourCounts. Together with a page, those counts tell how many statements remain
 * after that page.
 */
#include "store/Neighbourhood.h"

#include <charconv>

#include "rdf/UriReference.h"

namespace store {

bool IsRequestableIri(std::string_view iri) {
    return !iri.empty() && rdf::HasScheme(iri) && rdf::IsPlausibleIri(iri);
}

namespace {

// An empty graph name adds no FROM clause, so the query runs on the store's default dataset.
std::string FromClause(std::string_view graph) {
    return graph.empty() ? "" : "FROM <" + std::string(graph) + ">\n";
}

// The graph is checked only when one is named.
bool Requestable(std::string_view iri, std::string_view graph) {
    return IsRequestableIri(iri) && (graph.empty() || IsRequestableIri(graph));
}

// The count is read from the first row. It must be a literal whose whole text is a decimal
// integer: "12.0", "+5" or an empty value give nothing.
std::optional<long long> Count(const SparqlResults& results, const std::string& variable) {
    const rdf::StringObj* term = results.Find(0, variable);
    if (term == nullptr || !term->IsLiteral())
        return std::nullopt;
    long long value = 0;
    const std::string& text = term->value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> NeighbourhoodQuery(const NeighbourhoodPage& page) {
    if (!Requestable(page.iri, page.graph))
        return std::nullopt;
    const std::string node = "<" + page.iri + ">";
    // A limit or offset of zero or below falls back to 50 and 0.
    const int limit = page.limit > 0 ? page.limit : 50;
    const int offset = page.offset > 0 ? page.offset : 0;
    // The subselect orders by ?p ?s ?o before LIMIT and OFFSET, so successive pages split one
    // fixed order. BIND puts the resource itself into ?s or ?o in each branch, so the CONSTRUCT
    // template fills all three positions.
    return "CONSTRUCT { ?s ?p ?o }\n" + FromClause(page.graph) +
           "WHERE {\n  { SELECT ?s ?p ?o WHERE {\n"
           "      { " +
           node + " ?p ?o . BIND(" + node +
           " AS ?s) }\n"
           "      UNION\n"
           "      { ?s ?p " +
           node + " . BIND(" + node +
           " AS ?o) }\n"
           "    } ORDER BY ?p ?s ?o LIMIT " +
           std::to_string(limit) + " OFFSET " + std::to_string(offset) + " }\n}\n";
}

std::optional<std::string> NeighbourCountQuery(std::string_view iri, std::string_view graph) {
    if (!Requestable(iri, graph))
        return std::nullopt;
    const std::string node = "<" + std::string(iri) + ">";
    // Each subselect yields one row, and joining the two gives a single row holding both ?out and
    // ?in.
    return "SELECT ?out ?in\n" + FromClause(graph) +
           "WHERE {\n"
           "  { SELECT (COUNT(*) AS ?out) WHERE { " +
           node +
           " ?p ?o } }\n"
           "  { SELECT (COUNT(*) AS ?in) WHERE { ?s ?p " +
           node + " } }\n}\n";
}

std::optional<NeighbourCounts> ReadNeighbourCounts(const SparqlResults& results) {
    const std::optional<long long> out = Count(results, "out");
    const std::optional<long long> in = Count(results, "in");
    if (!out || !in)
        return std::nullopt;
    return NeighbourCounts{*out, *in};
}

// The page covers statements up to offset plus the effective limit. With offset 50, limit 50 and
// 120 statements in all, 20 remain.
long long StatementsAfter(const NeighbourhoodPage& page, const NeighbourCounts& counts) {
    const long long shown =
        static_cast<long long>(page.offset) + (page.limit > 0 ? page.limit : 50);
    return counts.Total() > shown ? counts.Total() - shown : 0;
}

}  // namespace store
