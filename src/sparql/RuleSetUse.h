#pragma once
// Whether a request asks for rule sets (FROM RULES <...>): only the TarnDB
// store has them, so a request to a SPARQL endpoint that does is refused.
#include <string_view>

namespace sparql {

// True when the request text holds FROM RULES as tokens (not inside a string,
// an IRI or a comment).
bool UsesRuleSets(std::string_view text);

// What the request pane says when it refuses such a request.
inline constexpr std::string_view kRuleSetsRefused =
    "FROM RULES is not available: a SPARQL 1.1 endpoint has no rule sets. The request is not sent.";

}  // namespace sparql
