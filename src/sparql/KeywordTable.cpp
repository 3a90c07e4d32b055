#include "KeywordTable.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sparql {

namespace {

constexpr std::string_view kPackedKeywords =
    "BASELECTDROPTIONALOADATASCLEAREDUCEDELETEWHEREstrueFILTERULESILENTFROMODIFYINTORDERNAMEDESC"
    "RIBEUNIONboundatatypeisIRINSERTisLiteralangMatchesameTermisURIASKBYCONSTRUCTCREATEDISTINCT"
    "GRAPHLIMITOFFSETPREFIXfalseisBlankregex";
static_assert(kPackedKeywords.size() == 220);

struct Keyword {
    std::uint8_t length;
    std::uint8_t offset;
    std::uint8_t code;  // token code less 256
};

// The table order fixes the hash chains.
constexpr std::array<Keyword, 45> kKeywords = {{
    {4, 0, 273 - 256},     // BASE
    {6, 2, 269 - 256},     // SELECT
    {4, 8, 321 - 256},     // DROP
    {8, 10, 287 - 256},    // OPTIONAL
    {4, 17, 319 - 256},    // LOAD
    {4, 20, 317 - 256},    // DATA
    {3, 23, 283 - 256},    // ASC
    {5, 25, 320 - 256},    // CLEAR
    {7, 29, 276 - 256},    // REDUCED
    {6, 35, 314 - 256},    // DELETE
    {5, 41, 279 - 256},    // WHERE
    {3, 46, 291 - 256},    // str
    {4, 47, 302 - 256},    // true
    {6, 51, 290 - 256},    // FILTER
    {5, 56, 312 - 256},    // RULES
    {6, 60, 322 - 256},    // SILENT
    {4, 66, 277 - 256},    // FROM
    {6, 69, 313 - 256},    // MODIFY
    {4, 75, 318 - 256},    // INTO
    {5, 78, 281 - 256},    // ORDER
    {5, 83, 278 - 256},    // NAMED
    {8, 87, 271 - 256},    // DESCRIBE
    {4, 87, 284 - 256},    // DESC
    {5, 95, 289 - 256},    // UNION
    {5, 100, 295 - 256},   // bound
    {8, 104, 294 - 256},   // datatype
    {5, 112, 297 - 256},   // isIRI
    {6, 116, 315 - 256},   // INSERT
    {9, 122, 300 - 256},   // isLiteral
    {11, 130, 293 - 256},  // langMatches
    {4, 130, 292 - 256},   // lang
    {8, 140, 296 - 256},   // sameTerm
    {5, 148, 298 - 256},   // isURI
    {3, 153, 272 - 256},   // ASK
    {2, 156, 282 - 256},   // BY
    {9, 158, 270 - 256},   // CONSTRUCT
    {6, 167, 316 - 256},   // CREATE
    {8, 173, 275 - 256},   // DISTINCT
    {5, 181, 288 - 256},   // GRAPH
    {5, 186, 285 - 256},   // LIMIT
    {6, 191, 286 - 256},   // OFFSET
    {6, 197, 274 - 256},   // PREFIX
    {5, 203, 303 - 256},   // false
    {7, 208, 299 - 256},   // isBlank
    {5, 215, 301 - 256},   // regex
}};

constexpr int kBuckets = 84;

constexpr unsigned Fold(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
}

constexpr unsigned Bucket(unsigned char first, unsigned char last, std::size_t length) {
    return ((Fold(last) * 3) ^ (Fold(first) * 4) ^ static_cast<unsigned>(length)) % kBuckets;
}

// Bucket heads and chain links hold 1-based keyword indexes, 0 for none. Each
// keyword in table order becomes the new head of its bucket, so a chain runs
// from the later keyword to the earlier one.
struct HashTables {
    std::array<std::uint8_t, kBuckets> heads{};
    std::array<std::uint8_t, kKeywords.size()> links{};
};

constexpr HashTables BuildHashTables() {
    HashTables tables;
    for (std::size_t i = 0; i < kKeywords.size(); ++i) {
        const Keyword& k = kKeywords[i];
        const unsigned bucket =
            Bucket(static_cast<unsigned char>(kPackedKeywords[k.offset]),
                   static_cast<unsigned char>(kPackedKeywords[k.offset + k.length - 1]), k.length);
        tables.links[i] = tables.heads[bucket];
        tables.heads[bucket] = static_cast<std::uint8_t>(i + 1);
    }
    return tables;
}

constexpr HashTables kHash = BuildHashTables();

}  // namespace

int KeywordCode(const char* word, std::size_t length) {
    if (length < 2)
        return -1;
    const unsigned bucket = Bucket(static_cast<unsigned char>(word[0]),
                                   static_cast<unsigned char>(word[length - 1]), length);
    for (unsigned index = kHash.heads[bucket]; index != 0; index = kHash.links[index - 1]) {
        const Keyword& k = kKeywords[index - 1];
        if (k.length != length)
            continue;
        if (std::memcmp(kPackedKeywords.data() + k.offset, word, length) == 0)
            return k.code;
    }
    return -1;
}

}  // namespace sparql
