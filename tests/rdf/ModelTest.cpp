// The triple model and the prefix-table operations: storing rules and the
// orderings other parts rely on.
#include <gtest/gtest.h>

#include <vector>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/Namespaces.h"
#include "rdf/PrefixTable.h"

namespace rdf {
namespace {

// This is the namespace from which the subject, predicate and object URIs of the tests below are
// built.
const std::string kEx = "http://example.org/";
// A literal typed xsd:string with no language, reused wherever a duplicate of the same triple must
// be refused.
const StringObj kPlain = StringObj::Literal("Text", std::string(kXsdString));

// Flattens an item's properties into (predicate, text) pairs in iteration order. It takes the
// literal's value or the resource's URI, so that both order and content can be checked with one
// EXPECT_EQ.
std::vector<std::pair<std::string, std::string>> PredicateValues(const CDOMRDFitem& item) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [predicate, object] : item.properties)
        out.emplace_back(std::string(predicate),
                         object.IsLiteral() ? object.value.str() : object.uri.str());
    return out;
}

TEST(Model, EqualObjectsAreStoredOnce) {
    CDOMRDFgraph graph;
    // Every case uses the same subject and predicate. adds says whether the property count must
    // grow, so equality must weigh language, datatype, letter case and literal-versus-resource,
    // not only the text.
    const struct {
        StringObj object;
        bool adds;
    } cases[] = {
        {kPlain, true},
        {kPlain, false},                                                    // same triple again
        {StringObj::Literal("Text", std::string(kXsdString), "en"), true},  // with a language
        {StringObj::Literal("text", std::string(kXsdString)), true},        // case differs
        {StringObj::Literal("Text", kEx + "dt"), true},                     // datatype differs
        {StringObj::Resource("Text"), true},                                // a resource
        {StringObj::Literal("", std::string(kXsdString)), true},            // empty literal
        {StringObj::Literal("", std::string(kXsdString)), false},
    };
    size_t expected = 0;
    for (const auto& c : cases) {
        graph.AddTriple(kEx + "s", kEx + "p", c.object);
        expected += c.adds ? 1 : 0;
        // The count is checked after each add, so a wrongly stored duplicate fails at the case
        // that caused it.
        EXPECT_EQ(graph.items.at(kEx + "s").properties.size(), expected) << c.object.value;
    }
}

TEST(Model, TypesAreKeptApartEachOnceAndTheLastReadIsType) {
    CDOMRDFgraph graph;
    graph.AddTriple(kEx + "s", std::string(kRdfType), StringObj::Resource(kEx + "A"));
    graph.AddTriple(kEx + "s", std::string(kRdfType), StringObj::Resource(kEx + "B"));
    // A repeat of A: types keeps A once, in its first-read place, yet type becomes A because it
    // follows the last type read.
    graph.AddTriple(kEx + "s", std::string(kRdfType), StringObj::Resource(kEx + "A"));
    const CDOMRDFitem& item = graph.items.at(kEx + "s");
    EXPECT_EQ(std::vector<std::string>(item.types.begin(), item.types.end()),
              (std::vector<std::string>{kEx + "A", kEx + "B"}));
    EXPECT_EQ(item.type, kEx + "A");
    // rdf:type triples go into types and never into properties.
    EXPECT_TRUE(item.properties.empty());
    // A literal rdf:type object throws RdfModelError, and the next line checks that it left types
    // unchanged.
    EXPECT_THROW(graph.AddTriple(kEx + "s", std::string(kRdfType), kPlain), RdfModelError);
    EXPECT_EQ(item.types.size(), 2u);
    // Only the two distinct type triples count. The repeated A and the refused literal add
    // nothing.
    EXPECT_EQ(graph.TripleCount(), 2u);
}

TEST(Model, PredicatesInByteOrderObjectsInInsertionOrder) {
    CDOMRDFgraph graph;
    graph.AddTriple(kEx + "s", kEx + "z", StringObj::Resource(kEx + "z1"));
    graph.AddTriple(kEx + "s", kEx + "b", StringObj::Literal("second", std::string(kXsdString)));
    graph.AddTriple(kEx + "s", kEx + "B", StringObj::Literal("upper", std::string(kXsdString)));
    graph.AddTriple(kEx + "s", kEx + "b", StringObj::Literal("first?", std::string(kXsdString)));
    graph.AddTriple(kEx + "s", kEx + "\xC3\xA9",
                    StringObj::Literal("accent", std::string(kXsdString)));
    graph.AddTriple(kEx + "s", kEx + "z", StringObj::Resource(kEx + "a1"));
    // Predicates sort by bytes: B before b, and the predicate whose first byte is above 0x7F after
    // z. Within one predicate, objects keep insertion order, so "second" precedes "first?" and z1
    // precedes a1 even though a1 would sort first.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {kEx + "B", "upper"},    {kEx + "b", "second"},   {kEx + "b", "first?"},
        {kEx + "z", kEx + "z1"}, {kEx + "z", kEx + "a1"}, {kEx + "\xC3\xA9", "accent"}};
    EXPECT_EQ(PredicateValues(graph.items.at(kEx + "s")), expected);

    const auto& properties = graph.items.at(kEx + "s").properties;
    EXPECT_EQ(properties.count(kEx + "b"), 2u);
    auto [first, last] = properties.equal_range(kEx + "z");
    // properties is a multimap whose iterators support subtraction, so last - first is the number
    // of objects stored under kEx + "z".
    ASSERT_EQ(last - first, 2);
    EXPECT_EQ(first->second.uri, kEx + "z1");
    const StringObj copy = first->second;  // objects read back as StringObj
    EXPECT_EQ(copy, StringObj::Resource(kEx + "z1"));
    EXPECT_EQ(properties.find(kEx + "nothing"), properties.end());
}

TEST(Model, ItemsAndLoads) {
    CDOMRDFgraph graph;
    graph.AddTriple(kEx + "s", kEx + "p", kPlain);
    EXPECT_EQ(graph.FindItem("Text"), graph.items.end());  // literals get no item
    graph.AddNamespace("ex", kEx);
    // BeginLoad empties items but keeps the prefixes added so far, and records the source URL and
    // the base URI.
    graph.BeginLoad("http://u", "http://b");
    EXPECT_TRUE(graph.items.empty());
    EXPECT_EQ(graph.prefixes.at(kEx), "ex");
    EXPECT_EQ(graph.sourceUrl, "http://u");
    EXPECT_EQ(graph.baseUri, "http://b");

    // Items copied out of a graph stay readable after the graph is gone.
    CDOMRDFitem kept;
    {
        CDOMRDFgraph other;
        other.AddTriple(kEx + "s", kEx + "p", kPlain);
        kept = other.items.at(kEx + "s");
    }
    EXPECT_EQ(kept.properties.begin()->first, kEx + "p");
    EXPECT_EQ(kept.properties.begin()->second.value, "Text");

    // Reset keeps ex and the standard rdf entry, six prefix entries in all.
    graph.Reset();
    EXPECT_EQ(graph.prefixes.at(std::string(kRdfNs)), "rdf");
    EXPECT_EQ(graph.prefixes.at(kEx), "ex");  // other entries stay
    EXPECT_EQ(graph.prefixes.size(), 6u);
}

TEST(StringPool, EachTextOnceAndIntactAcrossBlocksAndTableGrowth) {
    StringPool pool;
    // Enough strings to grow the table several times and fill many blocks,
    // long ones that get blocks of their own, bytes a C string would cut.
    std::vector<std::string> texts;
    // 20000 distinct short URIs force the pool's table to grow repeatedly and fill many storage
    // blocks.
    for (int i = 0; i < 20000; ++i)
        texts.push_back(kEx + "term/" + std::to_string(i));
    // Two 100000-byte strings that differ only in their last byte check that lookup compares full
    // lengths, not a prefix.
    texts.push_back(std::string(100000, 'x'));
    texts.push_back(std::string(100000, 'x') + "y");
    // The explicit length of 10 keeps the bytes after the embedded NUL. The pool must keep them
    // too, so view() still matches.
    texts.push_back(std::string("nul\0inside", 10));
    texts.push_back("é");
    std::vector<InternedString> interned;
    for (const std::string& text : texts)
        interned.push_back(pool.Intern(text));
    EXPECT_EQ(pool.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(interned[i].view(), texts[i]) << i;
        // Each stored text is followed by a NUL in the pool, so c_str() can be handed to C APIs
        // without copying.
        EXPECT_EQ(interned[i].c_str()[texts[i].size()], '\0');
        // Interning the same text again must return the same stored string, not a fresh copy.
        EXPECT_TRUE(pool.Intern(texts[i]).SameAs(interned[i])) << i;
    }
    EXPECT_EQ(pool.size(), texts.size());  // found again, not added
    // The empty text is not stored. It matches a default InternedString, and the pool size is
    // unchanged.
    const InternedString empty = pool.Intern("");
    EXPECT_TRUE(empty.empty());
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_TRUE(empty.SameAs(InternedString()));
    EXPECT_EQ(pool.size(), texts.size());
}

TEST(Prefixes, AddNamespaceFirstNamedPrefixWins) {
    const struct {
        std::vector<std::string> declared;
        std::string kept;
    } cases[] = {
        {{"", "ex"}, "ex"},
        {{"ex", "ey"}, "ex"},
        {{"ex", ""}, "ex"},
        {{""}, ""},
    };
    // The first non-empty prefix declared for a namespace is kept. An empty prefix stands only
    // when no named one is ever declared.
    for (const auto& c : cases) {
        CDOMRDFgraph graph;
        for (const std::string& prefix : c.declared)
            graph.AddNamespace(prefix, kEx);
        EXPECT_EQ(graph.prefixes.at(kEx), c.kept);
    }
}

TEST(Prefixes, Operations) {
    PrefixTable table = StandardPrefixes();
    table["http://example.org/"] = "ex";
    table["http://example.org/deep/"] = "deep";
    table["http://default.org/"] = "";

    EXPECT_EQ(AbbreviateUri("http://example.org/deep/x#y", table), "ex:deep/x#y");  // shortest wins
    // The empty prefix drops the namespace entirely, with no colon left.
    EXPECT_EQ(AbbreviateUri("http://default.org/name", table), "name");
    // A URI equal to the namespace itself abbreviates to the bare prefix plus a colon.
    EXPECT_EQ(AbbreviateUri("http://example.org/", table), "ex:");
    EXPECT_EQ(AbbreviateUri("urn:other", table), "urn:other");

    EXPECT_EQ(EntityUri("http://example.org/a", table), "&ex;a");
    // For a namespace bound to the empty prefix, EntityUri leaves the full URI.
    EXPECT_EQ(EntityUri("http://default.org/name", table), "http://default.org/name");

    EXPECT_EQ(ExpandPrefixedName("rdfs:label", table), std::string(kRdfsNs) + "label");
    EXPECT_EQ(ExpandPrefixedName("label", table), "label");
    EXPECT_EQ(ExpandPrefixedName("nope:x", table), "nope:x");
    // A leading colon expands through the empty prefix's namespace.
    EXPECT_EQ(ExpandPrefixedName(":name", table), "http://default.org/name");

    EXPECT_EQ(UriOfPrefix(table, "ex"), "http://example.org/");
    // An unknown prefix gives an empty string, not the input.
    EXPECT_EQ(UriOfPrefix(table, "zz"), "");
    EXPECT_TRUE(IsReservedPrefix("gro"));
    // "RDF" in capitals is not counted as reserved.
    EXPECT_FALSE(IsReservedPrefix("RDF"));
}

TEST(Prefixes, MergeKeepsTheDocumentsOwnChoices) {
    PrefixTable document = {{"http://a/", "ex"}, {std::string(kRdfsNs), "schema"}};
    PrefixTable global = StandardPrefixes();
    global["http://b/"] = "ex";
    global["http://c/"] = "cc";
    // A global entry is added only when the document has neither its namespace nor its prefix. The
    // document's own bindings are never replaced.
    MergeGlobalPrefixes(document, global);
    EXPECT_EQ(document.at("http://a/"), "ex");
    EXPECT_FALSE(document.contains("http://b/"));            // prefix ex taken
    EXPECT_EQ(document.at(std::string(kRdfsNs)), "schema");  // namespace already there
    EXPECT_EQ(document.at("http://c/"), "cc");
    EXPECT_EQ(document.at(std::string(kOwlNs)), "owl");
}

}  // namespace
}  // namespace rdf
