#pragma once
// Token codes of the request lexer. A single-character token has the byte
// value as its code; the named tokens and keywords follow from 256 on.
#include <string>

namespace sparql {

enum TokenCode : int {
    T_EOF = 256,
    T_IRIREF = 257,
    T_VARIABLE = 258,
    T_STRING = 259,
    T_LANGTAG = 260,
    T_BLANK = 261,
    T_NAME = 262,
    T_INTEGER = 263,
    T_DOUBLE = 264,
    T_INTEGER_POSITIVE = 265,  // never produced by the lexer
    T_DOUBLE_POSITIVE = 266,   // never produced
    T_INTEGER_NEGATIVE = 267,  // never produced
    T_DOUBLE_NEGATIVE = 268,   // never produced
    K_SELECT = 269,
    K_CONSTRUCT = 270,
    K_DESCRIBE = 271,
    K_ASK = 272,
    K_BASE = 273,
    K_PREFIX = 274,
    K_DISTINCT = 275,
    K_REDUCED = 276,
    K_FROM = 277,
    K_NAMED = 278,
    K_WHERE = 279,
    T_A = 280,  // the word `a`, the rdf:type predicate
    K_ORDER = 281,
    K_BY = 282,
    K_ASC = 283,
    K_DESC = 284,
    K_LIMIT = 285,
    K_OFFSET = 286,
    K_OPTIONAL = 287,
    K_GRAPH = 288,
    K_UNION = 289,
    K_FILTER = 290,
    K_STR = 291,
    K_LANG = 292,
    K_LANGMATCHES = 293,
    K_DATATYPE = 294,
    K_BOUND = 295,
    K_SAMETERM = 296,
    K_ISIRI = 297,
    K_ISURI = 298,
    K_ISBLANK = 299,
    K_ISLITERAL = 300,
    K_REGEX = 301,
    K_TRUE = 302,
    K_FALSE = 303,
    T_OR = 304,         // ||
    T_AND = 305,        // &&
    T_NOT_EQUAL = 306,  // !=
    T_LESS_EQUAL = 307,
    T_GREATER_EQUAL = 308,
    T_NOT = 309,            // a lone !
    T_NIL = 310,            // ( ) with only whitespace inside
    T_DATATYPE_MARK = 311,  // ^^
    K_RULES = 312,
    // Recognised, but no rule of the grammar uses them.
    K_MODIFY = 313,
    K_DELETE = 314,
    K_INSERT = 315,
    K_CREATE = 316,
    K_DATA = 317,
    K_INTO = 318,
    K_LOAD = 319,
    K_CLEAR = 320,
    K_DROP = 321,
    K_SILENT = 322,
};

// Name of a token code as error messages print it (codes 0 to 312); nullptr
// for any other code.
const char* DisplayName(int code);

}  // namespace sparql
