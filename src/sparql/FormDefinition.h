#pragma once
// The form of a request: keeping its variables in step with the text after a
// check, and the rules of the form definition grid (rows shown, default
// labels, applying the edited rows). The dialogs only collect text and call
// these.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FormVariable.h"

namespace sparql {

// After a successful check: keeps the entries whose name was found (with
// their label and datatype), adds every other found name with an empty label
// and datatype (a resource), and drops the rest.
void MergeFormVariables(FormVariables& formVars, const std::set<std::string>& names);

// "resource" for the empty datatype, the datatype itself otherwise.
std::string KindName(std::string_view datatype);

// The label given to a row left empty: "value of 'x' (a resource)".
std::string DefaultLabel(std::string_view name, std::string_view datatype);

// Title of a variable's group in the request form: "x (a resource)".
std::string FormGroupTitle(std::string_view name, std::string_view datatype);

// One row of the form definition grid.
struct FormGridRow {
    std::string name;
    std::string label;
    std::string datatype;
    friend bool operator==(const FormGridRow&, const FormGridRow&) = default;
};

// The choices of the datatype column, in byte order; never cleared while the
// program runs.
extern std::set<std::string> s_datatypeChoices;

// Fills s_datatypeChoices with the known datatypes if it is empty.
void FillDatatypeChoices();

// The rows shown when the form definition opens, in name order; each datatype
// shown joins s_datatypeChoices (which is filled first if empty).
std::vector<FormGridRow> FormGridRows(const FormVariables& formVars);

// Applies the edited rows: rows with an empty name are skipped, an empty label
// becomes DefaultLabel. Replaces formVars and returns true when the result
// differs from it in any name, label or datatype; returns false otherwise.
bool ApplyFormGrid(FormVariables& formVars, const std::vector<FormGridRow>& rows);

}  // namespace sparql
