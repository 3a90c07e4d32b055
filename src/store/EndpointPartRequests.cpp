/*
 * Builds the SPARQL requests that fetch a graph in parts, and packs the counts that come back into
 * parts. Each request builder first checks IsAskable and returns nothing when it fails.
 * PartPattern is the shared WHERE body of the part, count and packed requests, so one range
 * selects the same statements in all three. CountDigits picks how finely a range is counted.
 * PackPredicates and PackHashGroups then turn the per-predicate or per-prefix counts into parts of
 * at most `target` statements.
 */
#include "store/EndpointPartRequests.h"

#include <algorithm>
#include <utility>

#include "rdf/Namespaces.h"
#include "rdf/UriReference.h"
#include "store/PackedStatements.h"

namespace store {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kPartSubject = "urn:x-orb:part:";
constexpr size_t kHashDigits = 32;

// An empty bound passes, meaning no bound. Otherwise only lower-case hexadecimal of at most 32
// digits is accepted, so "3A" is refused.
bool IsHashBound(std::string_view bound) {
    return bound.size() <= kHashDigits && bound.find_first_not_of(kHexDigits) == std::string::npos;
}

// Called with an empty range, it checks only the graph name, since there are no predicates and
// both bounds are empty.
bool IsAskable(std::string_view graphName, const PartRange& range) {
    if (graphName.empty() || !rdf::IsPlausibleIri(graphName) || !IsHashBound(range.from) ||
        !IsHashBound(range.to))
        return false;
    return std::all_of(range.predicates.begin(), range.predicates.end(),
                       [](const std::string& p) { return !p.empty() && rdf::IsPlausibleIri(p); });
}

// VALUES ?p { ... } GRAPH <g> { ?s ?p ?o FILTER(...) }; the predicates come
// first so the store starts from its predicate index.
std::string PartPattern(std::string_view graphName, const PartRange& range) {
    std::string pattern;
    if (!range.predicates.empty()) {
        pattern += "VALUES ?p {";
        for (const std::string& predicate : range.predicates)
            pattern += " <" + predicate + ">";
        pattern += " } ";
    }
    pattern += "GRAPH <" + std::string(graphName) + "> { ?s ?p ?o";
    std::string filter;
    // The bounds compare as strings against the full 32-digit hash, so a prefix bound covers whole
    // prefixes. With from "3a" and to "3b", every hash starting "3a" passes, because it is at
    // least "3a" and below "3b", while every hash starting "3b" fails.
    if (!range.from.empty())
        filter = "MD5(STR(?s)) >= \"" + range.from + "\"";
    if (!range.to.empty())
        filter +=
            (filter.empty() ? "" : " && ") + std::string("MD5(STR(?s)) < \"") + range.to + "\"";
    if (!filter.empty())
        pattern += " FILTER(" + filter + ")";
    return pattern + " }";
}

// Each group's row count becomes a statement `grouped gro:tripleCount n`. `select` is appended
// inside the inner WHERE after the pattern, so a BIND there can compute the grouped value.
std::string CountConstruct(std::string_view grouped, std::string_view select,
                           std::string_view pattern) {
    return "PREFIX gro: <" + std::string(rdf::kGroNs) + ">\nCONSTRUCT { " + std::string(grouped) +
           " gro:tripleCount ?n } WHERE { { SELECT " + std::string(grouped) +
           " (COUNT(*) AS ?n) WHERE { " + std::string(pattern) + std::string(select) +
           " } GROUP BY " + std::string(grouped) + " } }";
}

}  // namespace

std::optional<std::string> EndpointPartQuery(std::string_view graphName, const PartRange& range) {
    if (!IsAskable(graphName, range))
        return std::nullopt;
    return "CONSTRUCT { ?s ?p ?o } WHERE { " + PartPattern(graphName, range) + " }";
}

std::optional<std::string> EndpointPartCountQuery(std::string_view graphName,
                                                  const PartRange& range, size_t digits) {
    // `digits` must be between 1 and 32, the length of an MD5 in hexadecimal.
    if (!IsAskable(graphName, range) || digits == 0 || digits > kHashDigits)
        return std::nullopt;
    // The part's subject is made inside the grouped request: Virtuoso takes
    // neither an aliased GROUP BY expression nor a BIND of the grouped value.
    return CountConstruct("?part",
                          " BIND(IRI(CONCAT(\"" + std::string(kPartSubject) +
                              "\", SUBSTR(MD5(STR(?s)), 1, " + std::to_string(digits) +
                              "))) AS ?part)",
                          PartPattern(graphName, range));
}

std::optional<std::string> EndpointPackedPartQuery(std::string_view graphName,
                                                   const PartRange& range, size_t digits) {
    if (!IsAskable(graphName, range) || digits == 0 || digits > kHashDigits)
        return std::nullopt;
    // Blank nodes only as "_:": their labels are not asked (STR of one is an
    // error in most stores), so a group holding one is fetched another way.
    constexpr std::string_view kLine =
        " BIND(CONCAT(IF(isBlank(?s), \"_:\", STR(?s)), \" \", STR(?p), \" \", "
        "IF(isIRI(?o), CONCAT(\"<\", STR(?o)), IF(isBlank(?o), \"_:\", "
        "CONCAT(\"\\\"\", ENCODE_FOR_URI(STR(?o)), \"\\\"\", IF(LANG(?o) != \"\", "
        "CONCAT(\"@\", LANG(?o)), CONCAT(\"^^\", STR(DATATYPE(?o)))))))) AS ?line)";
    // Each group's literal starts with COUNT(*) over the same rows that GROUP_CONCAT joins. This
    // lets a reader compare the stated count with the lines that actually arrived.
    return "CONSTRUCT { ?part <" + std::string(kPackedStatementsPredicate) +
           "> ?t } WHERE { { SELECT ?part (CONCAT(STR(COUNT(*)), \"\\n\", "
           "GROUP_CONCAT(?line; separator=\"\\n\")) AS ?t) WHERE { " +
           PartPattern(graphName, range) + " BIND(IRI(CONCAT(\"" + std::string(kPartSubject) +
           "\", SUBSTR(MD5(STR(?s)), 1, " + std::to_string(digits) + "))) AS ?part)" +
           std::string(kLine) + " } GROUP BY ?part } }";
}

// Uses the same prefix as the ?part IRIs built by the count and packed queries, so their answers
// map back to hash prefixes.
std::string PartCountSubject(std::string_view prefix) {
    return std::string(kPartSubject) + std::string(prefix);
}

std::optional<std::string> EndpointGraphCountQuery(std::string_view graphName) {
    if (!IsAskable(graphName, {}))
        return std::nullopt;
    const std::string graph = "<" + std::string(graphName) + ">";
    return "PREFIX gro: <" + std::string(rdf::kGroNs) + ">\nCONSTRUCT { " + graph +
           " gro:tripleCount ?n } WHERE { { SELECT (COUNT(*) AS ?n) WHERE { GRAPH " + graph +
           " { ?s ?p ?o } } } }";
}

// With an empty range there is no VALUES and no FILTER, so this counts the whole graph grouped by
// ?p.
std::optional<std::string> EndpointPredicateCountQuery(std::string_view graphName) {
    if (!IsAskable(graphName, {}))
        return std::nullopt;
    return CountConstruct("?p", "", PartPattern(graphName, {}));
}

// Counting starts one digit past the longer bound, because fewer digits would not split the range.
// Example: bounds "3a" and "3b", count 1,000,000, target 100,000 (a quarter is 25,000), answerRows
// 10,000. At 3 digits, 1,000,000/16 = 62,500 > 25,000 and 256 ≤ 10,000, so it goes to 4 digits.
// Then 1,000,000/256 = 3,906, so it stops and returns 4.
size_t CountDigits(const PartRange& range, long long count, long long target,
                   long long answerRows) {
    const size_t bounds = std::max(range.from.size(), range.to.size());
    size_t digits = bounds + 1;
    long long groups = 16;
    while (digits < kHashDigits && count / groups > std::max(1LL, target / 4) &&
           groups * 16 <= answerRows) {
        ++digits;
        groups *= 16;
    }
    return digits;
}

// Packs greedily in the order given. Example with target 100 and counts a 40, b 50, c 150, d 30: a
// and b share a part of 90. c first closes that part, then stands alone with no hash bounds. d
// starts a new part.
std::vector<CountedPart> PackPredicates(
    const std::vector<std::pair<std::string, long long>>& predicateCounts, long long target) {
    std::vector<CountedPart> parts;
    CountedPart open;
    for (const auto& [predicate, count] : predicateCounts) {
        if (count > target) {
            if (!open.range.predicates.empty())
                parts.push_back(std::exchange(open, {}));
            parts.push_back({{{predicate}, "", ""}, count});
            continue;
        }
        // The emptiness check lets a predicate of exactly `target`, or one that would overflow an
        // empty part, still open a part.
        if (open.count + count > target && !open.range.predicates.empty()) {
            parts.push_back(std::move(open));
            open = {};
        }
        open.range.predicates.push_back(predicate);
        open.count += count;
    }
    if (!open.range.predicates.empty())
        parts.push_back(std::move(open));
    return parts;
}

// Each part starts where the previous one closed, at the prefix that would have overflowed it. The
// first part starts at the parent's from, and the last ends at the parent's to, so together the
// ranges cover the parent without gaps. Example with target 100, parent from "3a" to "3b", groups
// 3a0:70, 3a1:50, 3a2:20: the result is [3a, 3a1) with 70 and [3a1, 3b) with 70.
std::vector<CountedPart> PackHashGroups(
    const PartRange& parent, const std::vector<std::pair<std::string, long long>>& groups,
    long long target) {
    std::vector<CountedPart> parts;
    CountedPart open{{parent.predicates, parent.from, ""}, 0};
    for (const auto& [prefix, count] : groups) {
        // The `open.count > 0` test keeps a single oversized group from closing an empty part in
        // front of it.
        if (open.count > 0 && open.count + count > target) {
            open.range.to = prefix;
            parts.push_back(open);
            open = {{parent.predicates, prefix, ""}, 0};
        }
        open.count += count;
    }
    open.range.to = parent.to;
    // With no groups at all, one part covering the whole parent range is still returned, with
    // count 0.
    if (open.count > 0 || parts.empty())
        parts.push_back(std::move(open));
    return parts;
}

}  // namespace store
