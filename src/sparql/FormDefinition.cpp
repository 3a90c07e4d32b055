/*
 * Keeps the form variables of a request in step with an editing grid. MergeFormVariables aligns
 * stored definitions with the names a check found. FormGridRows turns the definitions into rows
 * and adds their datatypes to the shared s_datatypeChoices set. ApplyFormGrid rebuilds the
 * definitions from edited rows and fills empty labels with DefaultLabel.
 */
#include "FormDefinition.h"

namespace sparql {

// Datatypes offered in the grid, shared by all calls; the empty string stands for a resource.
std::set<std::string> s_datatypeChoices;

// For stored {a, b} and names {b, c}, the result keeps b with its old definition, adds c
// default-constructed, and drops a.
void MergeFormVariables(FormVariables& formVars, const std::set<std::string>& names) {
    FormVariables merged;
    for (const auto& [name, variable] : formVars) {
        if (names.contains(name))
            merged.emplace(name, variable);
    }
    for (const std::string& name : names)
        merged.try_emplace(name);
    formVars = std::move(merged);
}

std::string KindName(std::string_view datatype) {
    return datatype.empty() ? std::string("resource") : std::string(datatype);
}

// For name x and datatype xsd:integer this gives: value of 'x' (a xsd:integer).
std::string DefaultLabel(std::string_view name, std::string_view datatype) {
    return "value of '" + std::string(name) + "' (a " + KindName(datatype) + ")";
}

std::string FormGroupTitle(std::string_view name, std::string_view datatype) {
    return std::string(name) + " (a " + KindName(datatype) + ")";
}

void FillDatatypeChoices() {
    // Fills only once; FormGridRows later adds datatypes to the same set.
    if (!s_datatypeChoices.empty())
        return;
    s_datatypeChoices = {"",
                         "xsd:string",
                         "xsd:double",
                         "xsd:integer",
                         "xsd:boolean",
                         "xsd:decimal",
                         "xsd:dateTime"};
}

std::vector<FormGridRow> FormGridRows(const FormVariables& formVars) {
    FillDatatypeChoices();
    std::vector<FormGridRow> rows;
    rows.reserve(formVars.size());
    for (const auto& [name, variable] : formVars) {
        rows.push_back({name, variable.label, variable.datatype});
        s_datatypeChoices.insert(variable.datatype);
    }
    return rows;
}

// Rows without a name are skipped, a later row with the same name replaces an earlier one, and
// variables absent from the rows are dropped. Returns whether anything changed.
bool ApplyFormGrid(FormVariables& formVars, const std::vector<FormGridRow>& rows) {
    FormVariables applied;
    for (const FormGridRow& row : rows) {
        if (row.name.empty())
            continue;
        FormVariable variable{row.label, row.datatype};
        if (variable.label.empty())
            variable.label = DefaultLabel(row.name, row.datatype);
        applied.insert_or_assign(row.name, std::move(variable));
    }
    if (applied == formVars)
        return false;
    formVars = std::move(applied);
    return true;
}

}  // namespace sparql
