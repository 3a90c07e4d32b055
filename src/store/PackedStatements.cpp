/*
 * Reads the packed literals of a graph's parts and plans how those parts are asked for.
 * DecodePackedGroup parses one group's text into statements, checked against the unit's sorted
 * predicates. PlanPackedUnits chooses, for each unit, how many hex digits of hash prefix group its
 * statements. It also splits the range of hashes into requests that fit within an answer's row
 * cap. Any malformed piece makes decoding give nothing rather than a partial group.
 */
#include "store/PackedStatements.h"

#include <algorithm>
#include <charconv>

#include "rdf/Namespaces.h"
#include "rdf/UriText.h"

namespace store {

namespace {

// At most six hex digits, that is 16^6 groups for one unit.
constexpr size_t kMaxPackedDigits = 6;

// %XX escapes undone; other bytes (a store may leave non-ASCII as it is)
// kept. A '%' without two hex digits after it refuses the text.
std::optional<std::string> StrictPercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // The two hex digits must both exist: "a%2" (size 3, '%' at 1) gives 3 >= 3 and is
        // refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = rdf::HexDigitValue(text[i + 1]);
        const int low = rdf::HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For example, "%C3" adds the single byte 0xC3.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool IsTermText(std::string_view text) {
    return !text.empty() && !text.starts_with("_:");
}

std::optional<rdf::StringObj> DecodeObject(std::string_view text) {
    // An IRI object runs from '<' to the line's end with no closing '>', so "<" alone is refused.
    if (text.starts_with('<')) {
        if (text.size() < 2)
            return std::nullopt;
        return rdf::StringObj::Resource(std::string(text.substr(1)));
    }
    if (!text.starts_with('"'))
        return std::nullopt;  // a blank node or nothing known
    // ENCODE_FOR_URI escapes '"' as %22, so the first quote after the opening one ends the lexical
    // form.
    const size_t close = text.find('"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    std::optional<std::string> value = StrictPercentDecoded(text.substr(1, close - 1));
    if (!value)
        return std::nullopt;
    const std::string_view rest = text.substr(close + 1);
    // A bare "@" with no tag fails here and then fails the "^^" test too.
    if (rest.starts_with('@') && rest.size() > 1)
        return rdf::StringObj::Literal(std::move(*value), std::string(rdf::kXsdString),
                                       std::string(rest.substr(1)));
    if (!rest.starts_with("^^"))
        return std::nullopt;
    // A store of SPARQL 1.0 gives a simple literal no datatype.
    const std::string_view datatype = rest.size() > 2 ? rest.substr(2) : rdf::kXsdString;
    return rdf::StringObj::Literal(std::move(*value), std::string(datatype));
}

std::optional<PackedStatement> DecodeLine(std::string_view line,
                                          const std::vector<std::string>& predicates) {
    // Only the first two spaces split the line, so the object (the rest) may itself hold spaces.
    const size_t first = line.find(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view subject = line.substr(0, first);
    const std::string_view predicate = line.substr(first + 1, second - first - 1);
    // A predicate of the part also catches a subject IRI with a space in it.
    if (!IsTermText(subject) ||
        !std::binary_search(predicates.begin(), predicates.end(), predicate))
        return std::nullopt;
    std::optional<rdf::StringObj> object = DecodeObject(line.substr(second + 1));
    if (!object || (object->IsLiteral() && predicate == rdf::kRdfType))
        return std::nullopt;
    return PackedStatement{std::string(subject), std::string(predicate), std::move(*object)};
}

// Writes the low `digits` hex digits of value, most significant first: value 819 with 3 digits
// gives "333".
std::string HexBound(long long value, size_t digits) {
    std::string bound(digits, '0');
    for (size_t i = digits; i-- > 0; value /= 16)
        bound[i] = "0123456789abcdef"[value % 16];
    return bound;
}

}  // namespace

std::optional<std::vector<PackedStatement>> DecodePackedGroup(
    std::string_view text, const std::vector<std::string>& predicates) {
    const size_t countEnd = text.find('\n');
    const std::string_view countText = text.substr(0, countEnd);
    long long count = 0;
    const auto [end, error] =
        std::from_chars(countText.data(), countText.data() + countText.size(), count);
    // The first line must be a whole positive decimal count followed by a newline.
    if (error != std::errc() || end != countText.data() + countText.size() || count <= 0 ||
        countEnd == std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<size_t>(count));
    // A trailing newline leaves an empty last line, which breaks the count check or fails
    // DecodeLine. For example, "2\na\nb" gives the lines "a" and "b".
    for (size_t start = countEnd + 1; start <= text.size();) {
        const size_t stop = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    if (static_cast<long long>(lines.size()) != count)
        return std::nullopt;
    // Sorting makes the result independent of the order in which the store joined the lines.
    std::sort(lines.begin(), lines.end());
    std::vector<PackedStatement> statements;
    statements.reserve(lines.size());
    for (std::string_view line : lines) {
        std::optional<PackedStatement> statement = DecodeLine(line, predicates);
        if (!statement)
            return std::nullopt;
        statements.push_back(std::move(*statement));
    }
    return statements;
}

std::vector<PackedUnit> PlanPackedUnits(
    const std::vector<std::pair<std::string, long long>>& predicateCounts, long long answerRows) {
    // A margin under the cap, as for the ordinary parts.
    const long long groupsPerAnswer = answerRows * 9 / 10;
    long long wholeGroups = 16;  // the most groups of whole digits one answer holds
    // wholeGroups becomes the largest power of 16 not above groupsPerAnswer: with 900 that is 256,
    // since 4096 exceeds it. Fewer than 16 groups per answer gives no units at all.
    while (wholeGroups * 16 <= groupsPerAnswer)
        wholeGroups *= 16;
    if (groupsPerAnswer < wholeGroups)
        return {};
    std::vector<PackedUnit> units;
    for (CountedPart& part :
         PackPredicates(predicateCounts, wholeGroups * kPackedGroupStatements)) {
        PackedUnit unit;
        unit.predicates = std::move(part.range.predicates);
        std::sort(unit.predicates.begin(), unit.predicates.end());
        unit.count = part.count;
        long long groups = 16;
        // Digits grow until the average group holds at most 400 statements or six digits are
        // reached. For example, 10 000 statements give 625 per group at one digit and 39 at two,
        // so the unit uses two digits and 256 groups.
        for (unit.digits = 1;
             unit.digits < kMaxPackedDigits && unit.count / groups > kPackedGroupStatements;
             ++unit.digits)
            groups *= 16;
        // Rounded-up division: 256 groups against 900 make one request with both bounds empty.
        // 4096 groups make 5 requests.
        const long long requests = (groups + groupsPerAnswer - 1) / groupsPerAnswer;
        for (long long i = 0; i < requests; ++i) {
            // An empty bound leaves that end of the range open. Each upper bound equals the next
            // request's lower bound, so the ranges meet without gaps. With 4096 groups and 5
            // requests, the first two bounds are 819 ("333") and 1638 ("666").
            PartRange range{
                unit.predicates, i == 0 ? "" : HexBound(i * groups / requests, unit.digits),
                i + 1 == requests ? "" : HexBound((i + 1) * groups / requests, unit.digits)};
            unit.requests.push_back(std::move(range));
        }
        units.push_back(std::move(unit));
    }
    return units;
}

}  // namespace store
