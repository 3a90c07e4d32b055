#include <string>

#include "FormValues.h"
#include "IsUrl.h"
#include "KeywordTable.h"
#include "NameRule.h"
#include "QueryLexer.h"
#include "rdf/QuotedString.h"

namespace sparql {

namespace {

// Reads [+-]? digits+ at `i`; true if at least one digit was read.
bool ReadDigits(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && IsDigit(static_cast<unsigned char>(text[i])))
        ++i;
    return i > start;
}

void ReadSign(std::string_view text, std::size_t& i) {
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
}

bool IsIntegerForm(std::string_view text) {
    std::size_t i = 0;
    ReadSign(text, i);
    return ReadDigits(text, i) && i == text.size();
}

// Reads digits (. digits*)? | . digits at `i`; with `digitsAfterDot`, a dot
// must be followed by a digit. True when such a number was read.
bool ReadMantissa(std::string_view text, std::size_t& i, bool digitsAfterDot) {
    const bool whole = ReadDigits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        const bool fraction = ReadDigits(text, i);
        return digitsAfterDot ? fraction : whole || fraction;
    }
    return whole;
}

// [+-]? (digits (. digits*)? | . digits), the xsd:decimal form.
bool IsDecimalForm(std::string_view text) {
    std::size_t i = 0;
    ReadSign(text, i);
    return ReadMantissa(text, i, false) && i == text.size();
}

// [+-]? (digits (. digits)? | . digits) ([eE] [+-]? digits)?: a number the
// request can hold as it is (no dangling dot that would end a triple).
bool IsDoubleForm(std::string_view text) {
    std::size_t i = 0;
    ReadSign(text, i);
    if (!ReadMantissa(text, i, true))
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        ReadSign(text, i);
        if (!ReadDigits(text, i))
            return false;
    }
    return i == text.size();
}

// A name of the lexer that is not a keyword: starts with a letter.
bool IsPlainName(std::string_view text) {
    if (text.empty() || !IsAsciiLetter(static_cast<unsigned char>(text[0])))
        return false;
    for (const char c : text) {
        if (!IsNameByte(static_cast<unsigned char>(c)))
            return false;
    }
    return text != "a" && KeywordCode(text.data(), text.size()) < 0;
}

// prefix:local or :local, as the request grammar reads a prefixed name.
bool IsPrefixedName(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view prefix = text.substr(0, colon);
    return (prefix.empty() || IsPlainName(prefix)) && IsPlainName(text.substr(colon + 1));
}

std::string SparqlStringLiteral(std::string_view value) {
    return rdf::QuotedString(value, rdf::QuotedStringSyntax::Sparql);
}

// A number as a term the request checker takes wherever a term may stand: a
// bare number has no sign there, so "+12" is written 12 and "-12" as the
// typed literal "-12"^^<...#integer>, which means the same number.
std::string SignedNumberTerm(std::string_view datatype, std::string_view value) {
    if (value.empty() || (value[0] != '+' && value[0] != '-'))
        return std::string(value);
    if (value[0] == '+')
        return std::string(value.substr(1));
    const std::string_view local = datatype.substr(datatype.find(':') + 1);
    return SparqlStringLiteral(value) + "^^<http://www.w3.org/2001/XMLSchema#" +
           std::string(local) + ">";
}

std::string BadValue(std::string_view datatype, std::string_view name) {
    return "Bad " + std::string(datatype) + " value for variable '" + std::string(name) + "'";
}

}  // namespace

bool FormatFormValue(std::string_view name, std::string_view datatype, std::string_view value,
                     std::string& term, std::string& error) {
    if (datatype.empty()) {
        if (!IsSafeIri(value)) {
            error = "Bad URL for variable '" + std::string(name) + "'";
            return false;
        }
        term = "<" + std::string(value) + ">";
    } else if (datatype == "xsd:string") {
        term = SparqlStringLiteral(value);
    } else if (datatype == "xsd:boolean") {
        if (value != "true" && value != "false") {
            error = BadValue(datatype, name);
            return false;
        }
        term = value;
    } else if (datatype == "xsd:integer" || datatype == "xsd:double") {
        if (!(datatype == "xsd:integer" ? IsIntegerForm(value) : IsDoubleForm(value))) {
            error = BadValue(datatype, name);
            return false;
        }
        term = SignedNumberTerm(datatype, value);
    } else if (datatype == "xsd:decimal") {
        if (!IsDecimalForm(value)) {
            error = BadValue(datatype, name);
            return false;
        }
        term = SparqlStringLiteral(value) + "^^xsd:decimal";
    } else if (datatype == "xsd:dateTime") {
        term = SparqlStringLiteral(value) + "^^<http://www.w3.org/2001/XMLSchema#dateTime>";
    } else if (IsUrl(datatype) && IsSafeIri(datatype)) {
        term = SparqlStringLiteral(value) + "^^<" + std::string(datatype) + ">";
    } else if (IsPrefixedName(datatype)) {
        term = SparqlStringLiteral(value) + "^^" + std::string(datatype);
    } else {
        error =
            "Bad datatype '" + std::string(datatype) + "' for variable '" + std::string(name) + "'";
        return false;
    }
    return true;
}

bool ApplyFormValues(const FormVariables& formVars, std::string& text, const FormValues& values,
                     std::string* error) {
    if (formVars.empty() || text.empty())
        return true;
    std::string message;
    // The full query lexer finds the variables, so a `$` inside a string (in
    // double or single quotes), an IRI or a comment stays as it is and no value
    // lands inside one.
    QueryLexer lexer(text);
    QueryToken token;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    std::size_t previousStart = 0;
    for (lexer.Next(token); token.kind != Tok::End; lexer.Next(token)) {
        if (token.start < copied ||
            (token.kind == Tok::Bad && token.start == previousStart && previousStart != 0))
            break;  // a lexer stuck on bytes it cannot read: the rest is copied as it is
        previousStart = token.start;
        if (text[token.start] != '$')
            continue;
        out.append(text, copied, token.start - copied);
        if (token.kind != Tok::Var) {
            copied = token.start + 1;  // a `$` that starts no name is dropped
            continue;
        }
        copied = token.start + token.text.size();
        const std::string name(token.text.substr(1));
        const auto value = values.find(name);
        if (value == values.end()) {
            out += name;
            continue;
        }
        const auto variable = formVars.find(name);
        const std::string_view datatype =
            variable == formVars.end() ? std::string_view() : variable->second.datatype;
        std::string term;
        if (!FormatFormValue(name, datatype, value->second, term, message)) {
            if (error)
                *error = message;
            return false;
        }
        out += term;
        out += ' ';
    }
    out.append(text, copied, std::string::npos);
    text = std::move(out);
    return true;
}

}  // namespace sparql
