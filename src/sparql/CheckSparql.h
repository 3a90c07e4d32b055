#pragma once
// The request checker: decides whether a text is a CONSTRUCT request the
// system accepts, reports the first error in words that quote the offending
// line, and collects the names of the form variables (`$name`).
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "CSparqlScanner.h"

namespace sparql {

// Deepest nesting of brackets, collections and group patterns that is checked;
// deeper requests are refused with a message instead of exhausting the stack.
inline constexpr int kMaxNestingDepth = 200;

// Error messages quote the offending line up to this many bytes, then "...".
inline constexpr std::size_t kMaxQuotedLine = 1000;

// Checks the `length` bytes at `text` with a scanner prepared by the caller
// (line 1, its formVarSet, no errors). True when the whole text is accepted;
// the scanner's formVarSet then holds every form variable name. False after
// the first error, with the message in scanner.errorText and errorCount 1.
bool CheckSparql(const char* text, int length, CSparqlScanner& scanner);

struct CheckResult {
    bool accepted = false;
    std::string errorText;                // empty when accepted
    std::set<std::string> formVariables;  // names without `$`, byte order
};

// The same check for a whole text, with its own scanner. Texts longer than
// INT_MAX bytes are refused.
CheckResult CheckRequest(std::string_view text);

}  // namespace sparql
