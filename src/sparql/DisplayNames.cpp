/*
 * Turns token codes into the names printed in error messages. Codes 0 to 255 use a byte table
 * built once, with control codes by their usual abbreviations, space, DEL, and other bytes in
 * quotes. Codes 256 to K_RULES index a fixed list of grammar names, and codes outside 0 to K_RULES
 * get nullptr, which callers must handle.
 */
#include <array>
#include <string>

#include "TokenCodes.h"

namespace sparql {

namespace {

// Indexed by code 0 to 31; code 0 also names the end of the text.
constexpr const char* kControlNames[32] = {
    "<EOF>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
    "<BS>",  "<TAB>", "<NL>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
    "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
    "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

// Entry i names code 256 + i, so the list must keep the order of the token codes.
constexpr const char* kNamedTokens[312 - 256 + 1] = {
    "<EOF>",
    "T_IRIREF",
    "VARIABLE",
    "STRING",
    "T_LANGTAG",
    "T_BLANK",
    "T_NAME",
    "T_INTEGER",
    "T_DOUBLE",
    "T_INTEGER_POSITIVE",
    "T_DOUBLE_POSITIVE",
    "T_INTEGER_NEGATIVE",
    "T_DOUBLE_NEGATIVE",
    "SELECT",
    "CONSTRUCT",
    "DESCRIBE",
    "ASK",
    "BASE",
    "PREFIX",
    "DISTINCT",
    "REDUCED",
    "FROM",
    "NAMED",
    "WHERE",
    "A",
    "ORDER",
    "BY",
    "ASC",
    "DESC",
    "LIMIT",
    "OFFSET",
    "OPTIONAL",
    "GRAPH",
    "UNION",
    "FILTER",
    "str",
    "lang",
    "langMatches",
    "datatype",
    "bound",
    "sameTerm",
    "isIRI",
    "isURI",
    "isBlank",
    "isLiteral",
    "regex",
    "true",
    "false",
    "||",
    "&&",
    "!",
    "<=",
    ">=",
    "not",
    "()",
    "^^",
    "RULES",
};

// Codes 0 to 255: control names, "<SP>", "<DEL>", or the byte between quotes.
const std::array<std::string, 256>& ByteNames() {
    // Built once on first use; the lambda fills all 256 slots, so code '{' becomes that brace
    // between single quotes.
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> table;
        for (int code = 0; code < 256; ++code) {
            if (code < 32) {
                table[code] = kControlNames[code];
            } else if (code == 32) {
                table[code] = "<SP>";
            } else if (code == 127) {
                table[code] = "<DEL>";
            } else {
                table[code] = std::string("'") + static_cast<char>(code) + "'";
            }
        }
        return table;
    }();
    return names;
}

}  // namespace

const char* DisplayName(int code) {
    // Negative codes and codes past K_RULES have no name.
    if (code < 0 || code > K_RULES)
        return nullptr;
    if (code < 256)
        return ByteNames()[code].c_str();
    return kNamedTokens[code - 256];
}

}  // namespace sparql
