#pragma once
// The neighbourhood of a resource in a store: its statements a page at a time,
// and how many it has, so a hub of 100 000 links is met one page at a time.
#include <optional>
#include <string>
#include <string_view>

#include "store/SparqlResults.h"

namespace store {

// True for an IRI that may be put between < and > in a request: it has a
// scheme and none of the characters an IRI can never hold. Anything else is
// refused before a request is made.
bool IsRequestableIri(std::string_view iri);

// One page of a resource's statements: those where it is the subject (literal
// objects included) and those where it is the object, in one stable order, so
// page after page gives each statement once.
struct NeighbourhoodPage {
    std::string iri;
    std::string graph;  // empty: every graph
    int limit = 50;     // statements per page (the neighbourLimit setting)
    int offset = 0;
};

// CONSTRUCT { ?s ?p ?o } of the page; nothing when the IRI or the graph name
// cannot be put in a request.
std::optional<std::string> NeighbourhoodQuery(const NeighbourhoodPage& page);

// SELECT (COUNT(*) AS ?out) ... (COUNT(*) AS ?in): how many statements the
// resource has as subject and as object; nothing as above.
std::optional<std::string> NeighbourCountQuery(std::string_view iri, std::string_view graph);

struct NeighbourCounts {
    long long out = 0;  // statements with the resource as subject
    long long in = 0;   // statements with it as object
    long long Total() const { return out + in; }
};
// The counts of NeighbourCountQuery's results; nothing when they hold none.
std::optional<NeighbourCounts> ReadNeighbourCounts(const SparqlResults& results);

// How many neighbourhood statements wait behind a page: 0 when the page
// reaches the end.
long long StatementsAfter(const NeighbourhoodPage& page, const NeighbourCounts& counts);

}  // namespace store
