#pragma once
// Values of a request form: how each datatype's field is read, how a value is
// written into the request as a SPARQL term, and the substitution of the
// form variables of a request text. Values never change the structure of the
// request: strings are escaped, IRIs and numbers are checked, and a value
// that fails gets a message instead of being sent.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "FormVariable.h"
#include "rdf/PrefixTable.h"

namespace sparql {

// Variable name (no `$`) to the value text read from the form.
using FormValues = std::map<std::string, std::string>;

// Every resource value accepted in a request form, in byte order; it fills
// the drop-down lists of resource fields and lives until the program ends.
extern std::set<std::string> s_resourceHistory;

// A date and a time of day as the pickers of a form give them.
struct DateTimeFields {
    int year = 1970;
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59
};

// What the form's field of one variable holds: the typed or chosen text, the
// check box, or the date and time pickers, as the datatype asks.
struct FormFieldInput {
    std::string text;
    bool ticked = false;
    DateTimeFields dateTime;
};

// --- Reading one field, per datatype ---

// "xsd:boolean": "true" if the box is ticked, else "false".
std::string ReadBooleanValue(bool ticked);

// "xsd:integer": the text without surrounding blanks, or "0" if that is empty.
// "xsd:double" and "xsd:decimal": the same with "0.0".
std::string ReadNumberValue(std::string_view datatype, std::string_view text);

// "xsd:dateTime": a date and time of the local time zone, written in UTC as
// "%04d-%02d-%02dT%02d:%02d:%02dZ".
std::string ReadDateTimeValue(const DateTimeFields& local);

// The same format for fields already in UTC.
std::string FormatUtcDateTime(const DateTimeFields& utc);

// A resource: the text expanded as a prefixed name with `prefixes`. False with
// "Bad URL for variable '<name>'" in `error` when the result is no URL (see
// IsUrl) or could not stand in angle brackets; an accepted value joins
// s_resourceHistory.
bool ReadResourceValue(std::string_view name, std::string_view text,
                       const rdf::PrefixTable& prefixes, std::string& value, std::string& error);

// Reads the field of one variable by its datatype and checks that the value
// can be written into the request (see FormatFormValue). False with a message
// in `error` otherwise.
bool ReadFormValue(std::string_view name, const FormVariable& variable, const FormFieldInput& input,
                   const rdf::PrefixTable& prefixes, std::string& value, std::string& error);

// Reads every variable in name order, stopping at the first refused value. A
// variable without an input reads as an empty field.
bool ReadFormValues(const FormVariables& formVars,
                    const std::map<std::string, FormFieldInput>& inputs,
                    const rdf::PrefixTable& prefixes, FormValues& values, std::string& error);

// --- Writing values into the request ---

// The SPARQL term for a value of a datatype:
//   ""            <value>, the value being an IRI (see IsSafeIri)
//   xsd:string    "value" with `"`, `\` and line breaks escaped
//   xsd:boolean   true or false
//   xsd:integer   the value, which must read [+-]?digits
//   xsd:double    the value, an integer or decimal with an optional exponent
//   xsd:decimal   "value"^^xsd:decimal, the value an xsd:decimal
//   xsd:dateTime  "value"^^<http://www.w3.org/2001/XMLSchema#dateTime>
//   any other     "value"^^<datatype> when the datatype is a URL, else
//                 "value"^^datatype when it is a prefixed name
// False with a message naming the variable when the value (or a custom
// datatype) does not fit.
bool FormatFormValue(std::string_view name, std::string_view datatype, std::string_view value,
                     std::string& term, std::string& error);

// Replaces the form variables of a request text in place: each `$name`
// variable with a value becomes its term followed by one space; a `$name`
// without a value loses its `$`, and a `$` that starts no name is dropped.
// Strings, IRIs and comments of the text are copied as they are. Returns
// false, with the text untouched and a message in `error` (if given), when a
// value does not fit its datatype.
bool ApplyFormValues(const FormVariables& formVars, std::string& text, const FormValues& values,
                     std::string* error = nullptr);

}  // namespace sparql
