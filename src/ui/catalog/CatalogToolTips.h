#pragma once
// The tool-tip texts of the catalog tree's items. An empty text shows no tip.
#include <string>
#include <string_view>

#include "rdf/CDOMRDFgraph.h"

namespace catalog {
class CSparqlStruct;
}

namespace ui {

// The graph's name; then "\nlastModified: " and its timeStamp, and
// "\ntripleCount: " and its tripleCount, each when the graph list has it.
std::string GraphToolTip(const rdf::CDOMRDFgraph& graphList, std::string_view graphName);

// "lastModified: " and the rule set's timeStamp, then "nbRules: " and its
// nbRules (on a line of its own after a timeStamp), each when the list has it.
std::string RuleToolTip(const rdf::CDOMRDFgraph& ruleList, std::string_view ruleName);

// "comment: " and the comment; when the request text is not empty, a line
// feed and its first 60 characters, followed by "..." when it has 60 or more.
std::string EntryToolTip(const catalog::CSparqlStruct& entry);

}  // namespace ui
