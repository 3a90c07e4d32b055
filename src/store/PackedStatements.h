#pragma once
// Parts of a graph fetched packed. An endpoint caps the rows of an answer, not
// its bytes: a part whose statements are grouped by a prefix of their
// subject's MD5, each group sent as one literal, comes whole in one answer of
// a few hundred rows. A group's literal holds its count on the first line,
// then one line per statement:
//
//   SUBJECT-IRI ' ' PREDICATE-IRI ' ' OBJECT
//
// where OBJECT is '<' and the IRI to the line's end, or '"', the lexical form
// percent-encoded (ENCODE_FOR_URI), '"', then '@' LANGUAGE or '^^' DATATYPE.
// A blank node comes as "_:" alone: a group holding one is not taken (its
// labels would not match those of the store's other answers), and its part is
// fetched the ordinary way.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rdf/StringObj.h"
#include "store/EndpointPartRequests.h"

namespace store {

// The predicate of a group's literal in a packed answer.
inline constexpr std::string_view kPackedStatementsPredicate = "urn:x-orb:statements";

// About this many statements make one group: a store joins a group's lines
// in time that grows faster than the group.
inline constexpr long long kPackedGroupStatements = 400;

struct PackedStatement {
    std::string subject;
    std::string predicate;
    rdf::StringObj object;
};

// The statements of one group's literal, sorted by their lines (the store
// joins them in any order); nothing when a line is malformed, holds a blank
// node, names a predicate not in `predicates` (sorted), gives rdf:type a
// literal, or the lines do not match the count.
std::optional<std::vector<PackedStatement>> DecodePackedGroup(
    std::string_view text, const std::vector<std::string>& predicates);

// Predicates fetched packed together: `count` statements grouped by `digits`
// hash digits, asked by the requests `requests` (consecutive hash ranges that
// together cover all hashes, each with at most the groups one answer holds).
struct PackedUnit {
    std::vector<std::string> predicates;  // sorted
    long long count = 0;
    size_t digits = 0;
    std::vector<PartRange> requests;
};

// The predicates (with their counts) packed into units for an endpoint whose
// answers hold `answerRows` rows; none when an answer holds too few rows for
// sixteen groups.
std::vector<PackedUnit> PlanPackedUnits(
    const std::vector<std::pair<std::string, long long>>& predicateCounts, long long answerRows);

}  // namespace store
