/*
 * Turns what a request form's fields hold into value texts, one variable at a time. ReadFormValues
 * walks the form variables in name order and hands each to ReadFormValue, which picks a reader by
 * datatype. Every value that is not a resource is then checked by building its SPARQL term through
 * FormatFormValue. Resources are expanded from prefixed names, tested as URLs and IRIs, and added
 * to s_resourceHistory. Reading stops at the first refused value and leaves the caller's values as
 * they were.
 */
#include "FormValues.h"

#include <cstdio>
#include <ctime>

#include "IsUrl.h"

namespace sparql {

// Shared by every form for the life of the program, and holds each URL once; in this file only
// ReadResourceValue adds to it.
std::set<std::string> s_resourceHistory;

namespace {

// Strips spaces, tabs, CR and LF from the two ends only; blanks inside stay, so " 1 2 " reads as
// "1 2".
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string BadUrl(std::string_view name) {
    return "Bad URL for variable '" + std::string(name) + "'";
}

}  // namespace

std::string ReadBooleanValue(bool ticked) {
    return ticked ? "true" : "false";
}

// A blank field reads as a zero of the datatype's kind, e.g. "  " gives "0" for xsd:integer and
// "0.0" for xsd:decimal. Any other text comes back trimmed but unchecked, since FormatFormValue
// checks it later.
std::string ReadNumberValue(std::string_view datatype, std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    if (!trimmed.empty())
        return std::string(trimmed);
    return datatype == "xsd:integer" ? "0" : "0.0";
}

std::string FormatUtcDateTime(const DateTimeFields& utc) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.year, utc.month,
                  utc.day, utc.hour, utc.minute, utc.second);
    return buffer;
}

// Converts local wall-clock fields to UTC through mktime and gmtime_r. tm_year counts from 1900
// and tm_mon from 0, hence the shifts. E.g. 12:00:00 local in a zone at UTC+2 comes out with hour
// 10.
std::string ReadDateTimeValue(const DateTimeFields& local) {
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;  // let the time zone rules decide
    // mktime also normalizes fields out of range, so day 32 rolls into the next month.
    const std::time_t when = std::mktime(&fields);
    std::tm utc{};
    if (when == static_cast<std::time_t>(-1) || gmtime_r(&when, &utc) == nullptr) {
        return FormatUtcDateTime(local);  // outside what the C library can convert
    }
    return FormatUtcDateTime(
        {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec});
}

// Expansion comes first, so a prefixed name such as ex:item is tested in its full form. Both IsUrl
// and IsSafeIri must pass, and `value` is written only on success.
bool ReadResourceValue(std::string_view name, std::string_view text,
                       const rdf::PrefixTable& prefixes, std::string& value, std::string& error) {
    std::string expanded = rdf::ExpandPrefixedName(text, prefixes);
    if (!IsUrl(expanded) || !IsSafeIri(expanded)) {
        error = BadUrl(name);
        return false;
    }
    s_resourceHistory.insert(expanded);
    value = std::move(expanded);
    return true;
}

// Resources return straight from ReadResourceValue without going through FormatFormValue; every
// other datatype falls through to it, and a custom datatype keeps the raw text.
bool ReadFormValue(std::string_view name, const FormVariable& variable, const FormFieldInput& input,
                   const rdf::PrefixTable& prefixes, std::string& value, std::string& error) {
    const std::string& datatype = variable.datatype;
    std::string read;
    if (datatype.empty()) {
        return ReadResourceValue(name, input.text, prefixes, value, error);
    } else if (datatype == "xsd:boolean") {
        read = ReadBooleanValue(input.ticked);
    } else if (datatype == "xsd:integer" || datatype == "xsd:double" || datatype == "xsd:decimal") {
        read = ReadNumberValue(datatype, input.text);
    } else if (datatype == "xsd:dateTime") {
        read = ReadDateTimeValue(input.dateTime);
    } else {
        read = input.text;
    }
    // The term is built only to test the value against its datatype and is then dropped; what is
    // stored is the read text, not the term.
    std::string term;
    if (!FormatFormValue(name, datatype, read, term, error))
        return false;
    value = std::move(read);
    return true;
}

bool ReadFormValues(const FormVariables& formVars,
                    const std::map<std::string, FormFieldInput>& inputs,
                    const rdf::PrefixTable& prefixes, FormValues& values, std::string& error) {
    // Stands in for any variable the form gave no input, so it reads as empty text, unticked, with
    // the default date fields.
    static const FormFieldInput kEmptyField;
    // Values gather here and replace `values` only after every variable has passed.
    FormValues read;
    for (const auto& [name, variable] : formVars) {
        const auto input = inputs.find(name);
        std::string value;
        if (!ReadFormValue(name, variable, input == inputs.end() ? kEmptyField : input->second,
                           prefixes, value, error)) {
            return false;
        }
        read[name] = std::move(value);
    }
    values = std::move(read);
    return true;
}

}  // namespace sparql
