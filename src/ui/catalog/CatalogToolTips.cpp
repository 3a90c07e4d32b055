/*
 * Builds the tool-tip strings for the catalog tree's items. Graph and rule set tips come from the
 * attributes the store's lists hold under that name, fetched through FirstValue. Entry tips come
 * from the entry's comment and a prefix of its request text, cut by Utf8Prefix on character
 * boundaries so no multi-byte UTF-8 character is split.
 */
#include "ui/catalog/CatalogToolTips.h"

#include "catalog/CSparqlStruct.h"
#include "store/StoreLists.h"

namespace ui {

namespace {

// Counted in characters, not bytes: Utf8Prefix counts only lead bytes.
constexpr size_t kTipTextCharacters = 60;

// The lexical form of the first value of `predicate`, if any.
const rdf::InternedString* FirstValue(const rdf::CDOMRDFgraph& list, std::string_view subject,
                                      const std::string& predicate) {
    // A name missing from the list, or a property it lacks, gives null, and the tip leaves that
    // line out.
    auto item = list.FindItem(subject);
    if (item == list.items.end())
        return nullptr;
    auto property = item->second.properties.find(predicate);
    if (property == item->second.properties.end())
        return nullptr;
    return &property->second.value;
}

// The byte length of the first `count` UTF-8 characters of `text`, or npos
// when it has fewer.
size_t Utf8Prefix(std::string_view text, size_t count) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut always
        // lands on a lead byte. Example: for "aé" and count 1, 'a' makes characters 1, and the
        // next byte, é's lead byte, returns 1.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;  // continuation byte
        if (characters == count)
            return i;
        ++characters;
    }
    // Exactly `count` characters returns the full size, not npos, so a 60-character request still
    // gets "...".
    return characters == count ? text.size() : std::string_view::npos;
}

}  // namespace

std::string GraphToolTip(const rdf::CDOMRDFgraph& graphList, std::string_view graphName) {
    // The graph tip always starts with the name, so it is never empty.
    std::string tip(graphName);
    if (auto* stamp = FirstValue(graphList, graphName, store::TimeStampUri()))
        tip += "\nlastModified: " + stamp->str();
    if (auto* count = FirstValue(graphList, graphName, store::TripleCountUri()))
        tip += "\ntripleCount: " + count->str();
    return tip;
}

std::string RuleToolTip(const rdf::CDOMRDFgraph& ruleList, std::string_view ruleName) {
    std::string tip;
    // A rule set with neither attribute gets an empty tip.
    if (auto* stamp = FirstValue(ruleList, ruleName, store::TimeStampUri()))
        tip = "lastModified: " + stamp->str();
    if (auto* rules = FirstValue(ruleList, ruleName, store::NbRulesUri())) {
        if (!tip.empty())
            tip += '\n';
        tip += "nbRules: " + rules->str();
    }
    return tip;
}

std::string EntryToolTip(const catalog::CSparqlStruct& entry) {
    std::string tip = "comment: " + entry.comment;
    if (!entry.sparql.empty()) {
        tip += '\n';
        // Example: a 61-character request is cut at the byte where its 61st character starts and
        // gets "..."; for a 59-character one npos comes back and the text is shown whole.
        const size_t cut = Utf8Prefix(entry.sparql, kTipTextCharacters);
        if (cut == std::string_view::npos) {
            tip += entry.sparql;
        } else {
            tip.append(entry.sparql, 0, cut);
            tip += "...";
        }
    }
    return tip;
}

}  // namespace ui
