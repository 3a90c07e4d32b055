#pragma once
// The checker of full queries: reads every query form and every construct of
// the query language, and refuses what a store would refuse on grammar or
// scope grounds (a variable bound twice, an ungrouped variable in a grouped
// result, a blank node label shared by two patterns, an undeclared prefix).
// Errors have the CONSTRUCT checker's shape: " Expected WHAT,found WHAT\r\n"
// and the line between quotes, up to the token found.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sparql {

enum class QueryForm { None, Select, Construct, Describe, Ask };

// Which forms a target takes: a store that can only draw a graph takes
// CONSTRUCT alone; an endpoint takes every form.
enum class FormRule { AnyForm, ConstructOnly };

struct QueryCheckOptions {
    FormRule forms = FormRule::AnyForm;
    // Prefixes a request may use without declaring them (the catalog's),
    // prefix to namespace IRI.
    std::map<std::string, std::string> knownPrefixes;
};

struct QueryCheckResult {
    bool accepted = false;
    std::string errorText;  // empty when accepted
    int errorLine = 0;      // line of the token the error quotes, from 1
    QueryForm form = QueryForm::None;
    std::set<std::string> formVariables;  // names without `$`
    // SELECT: the result's columns in the request's order (for `*`, the order
    // in which the pattern names them), names without `?`.
    std::vector<std::string> columns;
    // Prefixes the text uses from knownPrefixes without declaring them; a
    // sender puts their declarations in front of the text.
    std::set<std::string> undeclaredKnownPrefixes;
};

QueryCheckResult CheckQuery(std::string_view text, const QueryCheckOptions& options = {});

// The text with a PREFIX declaration in front for each of `prefixes` found
// in `known`: what a store is sent for a text that leans on the catalog's
// prefixes.
std::string WithPrefixDeclarations(std::string_view text, const std::set<std::string>& prefixes,
                                   const std::map<std::string, std::string>& known);

}  // namespace sparql
