// Property: a generated catalog written and read back is the same catalog,
// except for what the style element is known not to carry.
#include <gtest/gtest.h>

#include <random>

#include "catalog/CatalogReader.h"
#include "catalog/CatalogWriter.h"
#include "rdf/PrefixTable.h"

namespace catalog {
namespace {

// Produces random catalog parts from one mt19937 seeded in the constructor. Every call draws from
// that engine, so both the seed and the order of calls fix the output. The same seed always
// rebuilds the same catalog, which is why a failure can be reported as just "seed N".
class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // Both ends are inclusive. A fresh distribution is built on each call, so it keeps no state
    // beyond the shared engine.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // True when a draw from 1 to 100 is at most `percent`. For example, Chance(20) is true for 20
    // of the 100 values, Chance(0) is never true and Chance(100) is always true.
    bool Chance(int percent) { return Int(1, 100) <= percent; }

    // Text from pieces that stress the file format: markup characters, the
    // CDATA end marker, blanks and tabs at line ends, empty lines, UTF-8.
    std::string Text(int maxPieces, bool multiLine) {
        static const char* const kPieces[] = {
            "CONSTRUCT", " ", "  ",   "\t", "?s", "<http://x/>", "&",   "&amp;", "<", ">",
            "\"",        "'", "]]>",  "]]", "]",  "<![CDATA[",   "-->", "{",     "}", "é",
            "漢字",      "😀", "$var", "a",  "Z",  "0",           ";",   "%",     "#"};
        std::string out;
        // Zero pieces is possible, so the text can be empty. Name() relies on this check to
        // replace an empty result.
        const int pieces = Int(0, maxPieces);
        for (int i = 0; i < pieces; ++i) {
            // Only multi-line texts can get a line feed, in place of a piece, with a 20% chance
            // per slot. Graph names and the second form-variable field never contain one.
            if (multiLine && Chance(20)) {
                out += '\n';
            } else {
                // The index runs from 0 to the table size minus one, so every piece can be picked.
                out += kPieces[Int(0, std::size(kPieces) - 1)];
            }
        }
        return out;
    }
    std::string Name() {
        std::string name = Text(6, true);
        // Entry and form-variable names are never empty. Style names can still be empty, but only
        // through Catalog().
        return name.empty() ? "n" : name;
    }
    style::Argb Colour() {
        // Covers the whole 32-bit range. AsReadBack treats the top byte as alpha.
        return static_cast<style::Argb>(std::uniform_int_distribution<std::uint32_t>()(m_random));
    }
    float Size() {
        // Zero, negative and fractional sizes exercise truncation and the width-at-most-zero rule
        // in AsReadBack. For example, 10.7 reads back as 10 and -3.5 reads back as -3.
        static const float kSizes[] = {0, 1, 2.5f, 10, 10.7f, 72, -3.5f, 0.4f};
        return kSizes[Int(0, std::size(kSizes) - 1)];
    }
    std::string Dash() {
        // Includes the empty dash, a case variant and a markup character that must be escaped.
        static const char* const kDashes[] = {"",           "dash", "dot", "dashdot",
                                              "dashdotdot", "Dash", "a&b"};
        return kDashes[Int(0, std::size(kDashes) - 1)];
    }
    std::string Font() {
        static const char* const kFonts[] = {"Arial", "Times", "DejaVu Sans", "Noto \"Serif\" <x>",
                                             ""};
        return kFonts[Int(0, std::size(kFonts) - 1)];
    }
    style::CNodeStyle NodeStyle() {
        style::CNodeStyle node;
        node.showLabel = Int(0, 1);
        node.fill = Colour();
        // Clearing the top byte gives alpha 0, which AsReadBack expects to come back as the
        // default fill.
        if (Chance(20))
            node.fill &= 0x00FFFFFF;
        node.textColour = Colour();
        if (Chance(20))
            node.textColour &= 0x00FFFFFF;
        node.fontFamily = Font();
        node.fontSize = Size();
        // Node styles draw from -1 to 3 and link styles from 0 to 2. The link value is never
        // compared, because AsReadBack resets link label settings.
        node.fontStyle = Int(-1, 3);
        node.boxColour = Colour();
        node.boxWidth = Size();
        node.boxDash = Dash();
        return node;
    }
    style::CDrawStyle Style(std::string name) {
        style::CDrawStyle style;
        style.name = std::move(name);
        style.relations.colour = Colour();
        style.relations.width = Size();
        style.relations.dash = Dash();
        style.relations.showLabel = Int(0, 1);
        style.relations.labelColour = Colour();
        style.relations.fontFamily = Font();
        style.relations.fontSize = Size();
        style.relations.fontStyle = Int(0, 2);
        style.resources = NodeStyle();
        style.literals = NodeStyle();
        return style;
    }

    CatalogContent Catalog() {
        CatalogContent content;
        rdf::AddStandardPrefixes(content.g_globalPrefixes);
        const int namespaces = Int(0, 4);
        for (int i = 0; i < namespaces; ++i) {
            // Only the first namespace can get the empty prefix. The "/ns" plus index suffix keeps
            // the URIs of different loop passes distinct.
            const std::string prefix = i == 0 && Chance(30) ? "" : "p" + std::to_string(i);
            content.g_globalPrefixes["http://example.org/" + std::to_string(Int(0, 1000)) + "/ns" +
                                     std::to_string(i) + (Chance(50) ? "#" : "/")] = prefix;
        }
        const int entries = Int(0, 6);
        for (int i = 0; i < entries; ++i) {
            std::unique_ptr<CSparqlStruct> entry;
            if (Chance(50)) {
                // Half of the entries are full structs, which have no category or graphs.
                entry = std::make_unique<CFullSparqlStruct>();
            } else {
                auto request = std::make_unique<CSparqlRequest>();
                request->category = Text(4, true);
                const int graphs = Int(0, 3);
                for (int g = 0; g < graphs; ++g)
                    request->fromGraphs.insert(Text(4, false));
                entry = std::move(request);
            }
            entry->name = Name();
            entry->comment = Text(12, true);
            entry->sparql = Text(30, true);
            const int vars = Int(0, 3);
            for (int v = 0; v < vars; ++v)
                entry->formVars[Name()] = {Text(5, true), Text(3, false)};
            content.g_catalogRequests.push_back(std::move(entry));
        }
        const int styles = Int(0, 3);
        for (int s = 0; s < styles; ++s) {
            // In 10% of styles the name is empty, to check that an empty style name round-trips.
            // Repeated names overwrite, so the map can hold fewer than `styles` styles.
            std::string name = Chance(10) ? "" : Name();
            content.g_drawStyles[name] = Style(name);
        }
        return content;
    }

private:
    std::mt19937 m_random;
};

// What the style element gives back for `style`: link label settings and
// colours of alpha 0 return to the default, borders of width 0 or less are
// not written, numbers are truncated to integers.
style::CDrawStyle AsReadBack(style::CDrawStyle style) {
    // The expected values come from the same defaults the reader falls back to.
    const style::CDrawStyle defaults = style::DefaultDrawStyle();
    const auto node = [](style::CNodeStyle& n, const style::CNodeStyle& d) {
        if ((n.fill >> 24) == 0)
            n.fill = d.fill;
        if ((n.textColour >> 24) == 0)
            n.textColour = d.textColour;
        // Truncation goes toward zero: 10.7 becomes 10, -3.5 becomes -3 and 0.4 becomes 0.
        n.fontSize = static_cast<float>(static_cast<int>(n.fontSize));
        // A width of 0.4 passes this test and keeps its colour and dash, even though it truncates
        // to 0. A width of 0 or -3.5 resets the colour, width and dash.
        if (n.boxWidth > 0) {
            n.boxWidth = static_cast<float>(static_cast<int>(n.boxWidth));
        } else {
            n.boxColour = d.boxColour;
            n.boxWidth = d.boxWidth;
            n.boxDash = d.boxDash;
        }
    };
    node(style.resources, defaults.resources);
    node(style.literals, defaults.literals);
    // The link is saved before the reset so that its colour, width and dash can be put back.
    const style::CLinkStyle link = style.relations;
    style.relations = defaults.relations;
    style.relations.colour = link.colour;
    style.relations.width = static_cast<float>(static_cast<int>(link.width));
    style.relations.dash = link.dash;
    return style;
}

void ExpectSameEntry(const CSparqlStruct& read, const CSparqlStruct& written,
                     const std::string& where) {
    EXPECT_EQ(read.kind, written.kind) << where;
    EXPECT_EQ(read.name, written.name) << where;
    EXPECT_EQ(read.comment, written.comment) << where;
    EXPECT_EQ(read.sparql, written.sparql) << where;
    EXPECT_EQ(read.formVars, written.formVars) << where;
    // The casts tell a CSparqlRequest apart from a full struct. The ASSERT leaves this function
    // early when only one side is a request, so its fields are never read through a null pointer.
    const auto* readRequest = dynamic_cast<const CSparqlRequest*>(&read);
    const auto* writtenRequest = dynamic_cast<const CSparqlRequest*>(&written);
    ASSERT_EQ(readRequest != nullptr, writtenRequest != nullptr) << where;
    if (readRequest) {
        EXPECT_EQ(readRequest->category, writtenRequest->category) << where;
        EXPECT_EQ(readRequest->fromGraphs, writtenRequest->fromGraphs) << where;
    }
}

TEST(CatalogRoundTrip, GeneratedCatalogsReadBackTheSame) {
    // Runs 300 fixed seeds, so every run checks the same catalogs.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Generator generate(seed);
        const CatalogContent written = generate.Catalog();
        const std::string text = CatalogText(written);
        CatalogContent read;
        std::string message;
        int line = 0;
        // A parse failure stops the test and prints the reader's line, its message and the whole
        // written text.
        ASSERT_TRUE(ReadCatalogText(text, read, nullptr, &message, &line))
            << "seed " << seed << ": line " << line << ": " << message << "\n"
            << text;
        const std::string where = "seed " + std::to_string(seed) + "\n" + text;

        EXPECT_EQ(read.g_globalPrefixes, written.g_globalPrefixes) << where;
        // The sizes are checked first so that indexing `written` in the loop stays in range.
        ASSERT_EQ(read.g_catalogRequests.size(), written.g_catalogRequests.size()) << where;
        for (size_t i = 0; i < read.g_catalogRequests.size(); ++i) {
            ExpectSameEntry(*read.g_catalogRequests[i], *written.g_catalogRequests[i], where);
        }
        ASSERT_EQ(read.g_drawStyles.size(), written.g_drawStyles.size()) << where;
        // Equal sizes plus each written name being found once means both maps hold the same names.
        for (const auto& [name, style] : written.g_drawStyles) {
            ASSERT_EQ(read.g_drawStyles.count(name), 1u) << where;
            EXPECT_EQ(read.g_drawStyles.at(name), AsReadBack(style)) << where;
        }
        // Stops at the first failing seed so that one fault does not print up to 300 catalogs.
        if (::testing::Test::HasFailure())
            break;
    }
}

}  // namespace
}  // namespace catalog
