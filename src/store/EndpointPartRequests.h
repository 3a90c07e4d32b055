#pragma once
// The requests of a graph fetched in parts from an endpoint that caps its
// answers. A part is a set of predicates (or all of them) and a range of the
// subjects' MD5 in hexadecimal: the parts do not depend on the order of
// results, and a store finds a predicate's statements by its index, so the
// graph is first cut by predicate and only a predicate too large for one
// answer is cut further by hash.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

struct PartRange {
    std::vector<std::string> predicates;  // empty: every predicate
    std::string from;                     // MD5(STR(?s)) >= from; "" for no bound
    std::string to;                       // MD5(STR(?s)) < to; "" for no bound
    friend bool operator==(const PartRange&, const PartRange&) = default;
};

// CONSTRUCT { ?s ?p ?o } of the part's statements; nothing when a predicate
// or the graph name cannot be put in a request or a bound is not lower-case
// hexadecimal.
std::optional<std::string> EndpointPartQuery(std::string_view graphName, const PartRange& range);

// CONSTRUCT { <urn:x-orb:part:H> <urn:x-orb:statements> "N\n..." }: the part's
// statements grouped by the first `digits` hexadecimal digits H of their
// subject's MD5, each group one literal (its count, then a line per statement:
// see PackedStatements.h).
std::optional<std::string> EndpointPackedPartQuery(std::string_view graphName,
                                                   const PartRange& range, size_t digits);

// CONSTRUCT { <urn:x-orb:part:H> gro:tripleCount ?n }: the part's statements
// counted by the first `digits` hexadecimal digits H of their subject's MD5.
std::optional<std::string> EndpointPartCountQuery(std::string_view graphName,
                                                  const PartRange& range, size_t digits);
// The subject under which EndpointPartCountQuery counts a hash prefix.
std::string PartCountSubject(std::string_view prefix);

// CONSTRUCT { <graph> gro:tripleCount ?n }: the graph's statements counted;
// nothing when the graph name cannot be put in a request.
std::optional<std::string> EndpointGraphCountQuery(std::string_view graphName);

// CONSTRUCT { ?p gro:tripleCount ?n }: the graph's statements counted by predicate.
std::optional<std::string> EndpointPredicateCountQuery(std::string_view graphName);

// How many hash digits a range is counted by: enough that a group holds about
// a quarter of `target`, but never more groups than one answer holds
// (`answerRows`), and at most 32 (the whole hash).
size_t CountDigits(const PartRange& range, long long count, long long target, long long answerRows);

// A part and how many statements it holds.
struct CountedPart {
    PartRange range;
    long long count = 0;
};

// Whole predicates (count, in the order given) packed into parts of at most
// `target` statements each; a predicate above `target` is a part of its own.
std::vector<CountedPart> PackPredicates(
    const std::vector<std::pair<std::string, long long>>& predicateCounts, long long target);

// The hash groups of `parent` (prefix and count, sorted by prefix) packed
// into consecutive ranges of at most `target` statements that together cover
// the parent's range; a group above `target` is a range of its own.
std::vector<CountedPart> PackHashGroups(
    const PartRange& parent, const std::vector<std::pair<std::string, long long>>& groups,
    long long target);

}  // namespace store
