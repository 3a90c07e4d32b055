/*
 * Tests selecting nodes of a drawn graph by pattern, by click and Ctrl+click at a point, and by
 * growing to linked neighbours, along with the back/forward history of selected sets, the count
 * text and the clipboard texts. Each operation sets the nodes' `selected` flags and may push a
 * NodeSet onto the history's `back` list; moving back and forward shifts entries between `back`
 * and `forward`. When nothing is selected, every node's flag is set, so an all-'y' flag string
 * means no selection. All 'n' means a selection that matched nothing, and a null entry records a
 * return to no selection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/Selection.h"
#include "layout/LinkTextTable.h"

namespace document {
namespace {

// Namespaces for the test terms. Some tests give kPerson a prefix; xsd: and rdfs: come from the
// standard table.
const std::string kPerson = "http://example.org/person/";
const std::string kPlace = "http://example.org/place/";
const std::string kXsd = "http://www.w3.org/2001/XMLSchema#";
const std::string kRdfs = "http://www.w3.org/2000/01/rdf-schema#";

// Nodes on a row, 10 wide and 10 apart: x = 20 * index + 5 hits node `index`.
class SelectionTest : public ::testing::Test {
protected:
    // Filled by Add in order, so a node's index is its position on the row.
    layout::VisualGraph graph;
    // Starts empty in each test; some tests reset it with `{}` between cases.
    SelectionHistory history;
    rdf::PrefixTable prefixes = rdf::StandardPrefixes();

    // Node i gets left = 20 * i and a 10 by 10 box, so X(i) hits it and x = 500 hits none of the
    // few nodes used here.
    layout::CGraphNode& Add(rdf::StringObj term) {
        layout::CGraphNode& node = graph.emplace_back();
        node.SetTerm(std::move(term));
        node.left = 20.0f * static_cast<float>(graph.size() - 1);
        node.width = 10;
        node.height = 10;
        return node;
    }
    // Adds a plain link from `from` to `to`, with no link text.
    static void Link(layout::CGraphNode& from, layout::CGraphNode& to) {
        from.links.emplace_back().target = &to;
    }
    static float X(size_t index) { return 20.0f * static_cast<float>(index) + 5; }

    // "ynny": which nodes are selected.
    std::string Flags() const {
        // One character per node, in graph order: 'y' for selected, 'n' otherwise.
        std::string flags;
        for (const layout::CGraphNode& node : graph)
            flags += node.selected ? 'y' : 'n';
        return flags;
    }
    void SetFlags(const std::string& flags) {
        for (size_t i = 0; i < graph.size(); ++i)
            graph[i].selected = flags[i] == 'y';
    }
    // Builds the set the history would hold for these node indexes, for comparison with its
    // entries.
    NodeSet Set(std::vector<size_t> indexes) const {
        std::vector<const layout::CGraphNode*> nodes;
        for (size_t i : indexes)
            nodes.push_back(&graph[i]);
        return NodeSet(nodes);
    }
    void AddNodes(int n) {
        for (int i = 0; i < n; ++i)
            Add(rdf::StringObj::Resource(kPerson + std::to_string(i)));
    }
};

// "person:*" is expanded through the prefix table to kPerson followed by '*'. "*Person" is
// case-sensitive, so it matches place/Person and not the lower-case person/ URIs. "a\\*b" escapes
// the star and matches only the text "a*b". "?" matches exactly one character.
TEST_F(SelectionTest, ResourcePatterns) {
    prefixes[kPerson] = "person";
    Add(rdf::StringObj::Resource(kPerson + "alice"));
    Add(rdf::StringObj::Resource(kPerson + "bob"));
    Add(rdf::StringObj::Resource(kPlace + "Person"));
    Add(rdf::StringObj::Resource(kRdfs + "label"));
    Add(rdf::StringObj::Literal(kPerson + "alice", kXsd + "string"));  // literals never match
    Add(rdf::StringObj::Resource("foo:bar"));
    Add(rdf::StringObj::Resource("a*b"));
    Add(rdf::StringObj::Resource("x"));
    struct Case {
        const char* pattern;
        const char* flags;
    };
    const Case cases[] = {
        {"person:*", "yynnnnnn"},
        {"rdfs:*", "nnnynnnn"},
        {"rdfs:label", "nnnynnnn"},  // expanded without wildcards too
        {"*Person", "nnynnnnn"},
        {"foo:*", "nnnnnynn"},  // an undeclared prefix is matched as typed
        {"foo:bar", "nnnnnynn"},
        {"a\\*b", "nnnnnnyn"},
        {"?", "nnnnnnny"},
        {"nothing:here", "nnnnnnnn"},  // no match: everything faded
        {"", "yyyyyyyy"},              // empty: no selection
    };
    for (const Case& c : cases) {
        // `false` replaces the selection instead of adding to it.
        SelectByPattern(graph, history, prefixes, PatternKind::Resources, false, c.pattern);
        EXPECT_EQ(Flags(), c.flags) << c.pattern;
    }
}

// The second pattern is for the datatype. It is expanded through prefixes and compared with
// wildcards, and when empty it accepts any datatype. For example, "x*" with "xsd:*" keeps x1
// (integer), x2 and "xsd:int" (string) but not x3, whose datatype is outside xsd. A datatype with
// an undeclared prefix matches nothing.
TEST_F(SelectionTest, LiteralPatternsAndTheDatatypeBox) {
    Add(rdf::StringObj::Literal("x1", kXsd + "integer"));
    Add(rdf::StringObj::Literal("x2", kXsd + "string"));
    Add(rdf::StringObj::Literal("y1", kXsd + "integer"));
    Add(rdf::StringObj::Literal("x3", "http://example.org/type"));
    Add(rdf::StringObj::Literal("xsd:int", kXsd + "string"));
    Add(rdf::StringObj::Resource("x9"));  // resources never match
    struct Case {
        const char* pattern;
        const char* datatype;
        const char* flags;
    };
    const Case cases[] = {
        {"x*", "xsd:integer", "ynnnnn"},
        {"x*", "", "yynyyn"},
        {"x*", "xsd:*", "yynnyn"},
        {"*", "xsd:integer", "ynynnn"},
        {"*", kXsd.c_str(), "nnnnnn"},  // a datatype without wildcards must be equal
        {"*", "*type", "nnnynn"},
        {"xsd:int", "", "nnnnyn"},  // the value pattern is never expanded
        {"x?", "undeclared:integer", "nnnnnn"},
    };
    for (const Case& c : cases) {
        SelectByPattern(graph, history, prefixes, PatternKind::Literals, false, c.pattern,
                        c.datatype);
        EXPECT_EQ(Flags(), c.flags) << c.pattern << " / " << c.datatype;
    }
}

// The history now holds {0,1,2}, then {0}, then {0,2}. Adding the same match again leaves the
// flags and the history as they are.
TEST_F(SelectionTest, PatternRecordingAndAdding) {
    Add(rdf::StringObj::Resource(kPerson + "a"));
    Add(rdf::StringObj::Resource(kPerson + "b"));
    Add(rdf::StringObj::Resource(kPlace + "c"));

    // Adding while nothing is selected keeps everything and records all nodes.
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, true, "*/c");
    // With nothing selected, adding keeps every flag set, and the history records all nodes as an
    // explicit set.
    EXPECT_EQ(Flags(), "yyy");
    ASSERT_EQ(history.back.size(), 1u);
    EXPECT_EQ(*history.back.back(), Set({0, 1, 2}));

    SelectByPattern(graph, history, prefixes, PatternKind::Resources, false, "*/a");
    EXPECT_EQ(Flags(), "ynn");
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, true, "*/c");
    EXPECT_EQ(Flags(), "yny");
    EXPECT_EQ(*history.back.back(), Set({0, 2}));
    // The same set again records nothing.
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, true, "*/c");
    EXPECT_EQ(history.back.size(), 3u);
    // No match records nothing; an empty pattern neither.
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, false, "none");
    EXPECT_EQ(Flags(), "nnn");
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, false, "");
    EXPECT_EQ(Flags(), "yyy");
    EXPECT_EQ(history.back.size(), 3u);
}

// SelectAt and ToggleAt return whether anything changed, or in one case below whether anything was
// recorded. Clicking the only selected node again returns true but pushes no entry.
TEST_F(SelectionTest, ClicksAndTheirHistory) {
    AddNodes(3);
    // On empty space with nothing selected: no change, nothing recorded.
    EXPECT_FALSE(SelectAt(graph, history, 500, 5));
    EXPECT_TRUE(history.back.empty());

    EXPECT_TRUE(SelectAt(graph, history, X(1), 5));
    EXPECT_EQ(Flags(), "nyn");
    ASSERT_EQ(history.back.size(), 1u);
    // The only selected node again: nothing new in the history.
    EXPECT_TRUE(SelectAt(graph, history, X(1), 5));
    EXPECT_EQ(history.back.size(), 1u);

    EXPECT_TRUE(ToggleAt(graph, history, X(2), 5));
    EXPECT_EQ(Flags(), "nyy");
    EXPECT_EQ(*history.back.back(), Set({1, 2}));
    EXPECT_FALSE(ToggleAt(graph, history, 500, 5));  // Ctrl+click on empty space
    EXPECT_EQ(history.back.size(), 2u);

    // Toggling the last selected node off: no selection, recorded as null.
    EXPECT_TRUE(ToggleAt(graph, history, X(1), 5));
    EXPECT_TRUE(ToggleAt(graph, history, X(2), 5));
    EXPECT_EQ(Flags(), "yyy");
    ASSERT_EQ(history.back.size(), 4u);
    EXPECT_EQ(history.back.back(), nullptr);

    // With a selection, a click on empty space clears it and records null once.
    EXPECT_TRUE(SelectAt(graph, history, X(0), 5));
    EXPECT_TRUE(SelectAt(graph, history, 500, 5));
    EXPECT_EQ(Flags(), "yyy");
    EXPECT_EQ(history.back.size(), 6u);
    EXPECT_EQ(history.back.back(), nullptr);
}

// From no selection, Ctrl+click turns only the clicked node's flag off, and the history records
// the clicked node alone, as RecordToggle does after a null entry.
TEST_F(SelectionTest, CtrlClickWithNothingSelectedUnselectsThatNode) {
    AddNodes(3);
    EXPECT_TRUE(ToggleAt(graph, history, X(1), 5));
    EXPECT_EQ(Flags(), "yny");
    ASSERT_EQ(history.back.size(), 1u);
    EXPECT_EQ(*history.back.back(), Set({1}));
}

// Toggling on empty space after an empty result brings back all flags and returns true. With an
// empty history there is no current entry to mark as cleared.
TEST_F(SelectionTest, CtrlClickOnEmptySpaceAfterAnEmptyResultSelectsAll) {
    AddNodes(2);
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, false, "none");
    EXPECT_EQ(Flags(), "nn");
    EXPECT_TRUE(ToggleAt(graph, history, 500, 5));
    EXPECT_EQ(Flags(), "yy");
    EXPECT_TRUE(history.back.empty());  // nothing current to mark as cleared
}

// Both moves return false while their list is empty.
TEST_F(SelectionTest, BackAndForward) {
    AddNodes(3);
    EXPECT_FALSE(SelectionBack(graph, history));
    EXPECT_FALSE(SelectionForward(graph, history));

    // Back from a single entry returns to no selection and allows Forward.
    SelectAt(graph, history, X(0), 5);
    EXPECT_TRUE(SelectionBack(graph, history));
    EXPECT_EQ(Flags(), "yyy");
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_TRUE(history.CanGoForward());
    EXPECT_TRUE(SelectionForward(graph, history));
    EXPECT_EQ(Flags(), "ynn");

    // Entries are {0}, {1} and {1,2}. Two steps back show {1} and then {0}, leaving two entries in
    // `forward`.
    SelectAt(graph, history, X(1), 5);
    ToggleAt(graph, history, X(2), 5);
    SelectionBack(graph, history);
    EXPECT_EQ(Flags(), "nyn");
    SelectionBack(graph, history);
    EXPECT_EQ(Flags(), "ynn");
    EXPECT_EQ(history.forward.size(), 2u);
    SelectionForward(graph, history);
    EXPECT_EQ(Flags(), "nyn");
    // Any new selection ends the way forward.
    SelectAt(graph, history, X(2), 5);
    EXPECT_FALSE(history.CanGoForward());
}

// Thirteen single selections overflow the twelve-entry limit, so the oldest, {0}, is dropped.
// Walking back to the end shows no selection and moves all twelve entries to `forward`.
TEST_F(SelectionTest, HistoryKeepsTwelveSelections) {
    AddNodes(13);
    for (size_t i = 0; i < 13; ++i)
        SelectAt(graph, history, X(i), 5);
    EXPECT_EQ(history.back.size(), SelectionHistory::kMaxEntries);
    // Walking back reaches the second selection, never the first.
    while (history.CanGoBack()) {
        if (history.back.size() == 1) {
            EXPECT_EQ(*history.back.back(), Set({1}));
        }
        SelectionBack(graph, history);
    }
    EXPECT_EQ(Flags(), std::string(13, 'y'));
    EXPECT_EQ(history.forward.size(), 12u);
}

// RecordToggle pushes a copy of the current set with one node added or removed. Removing the last
// node pushes null, and toggling after null pushes that node's set alone. Earlier entries are
// never changed.
TEST_F(SelectionTest, RecordToggleAndRecordSetRules) {
    AddNodes(3);
    RecordToggle(history, &graph[0]);
    EXPECT_EQ(*history.back.back(), Set({0}));
    RecordToggle(history, &graph[1]);
    EXPECT_EQ(*history.back.back(), Set({0, 1}));
    RecordToggle(history, &graph[0]);
    EXPECT_EQ(*history.back.back(), Set({1}));
    EXPECT_EQ(*history.back[1], Set({0, 1}));  // entries are copies, never changed
    RecordToggle(history, &graph[1]);
    EXPECT_EQ(history.back.back(), nullptr);
    RecordToggle(history, &graph[2]);  // after null: the set of that node
    EXPECT_EQ(*history.back.back(), Set({2}));

    history.forward.push_back(nullptr);
    // A set equal to the current entry is not pushed, and `forward` is left as it is. RecordSingle
    // of node 2 is equal too, while a different set is pushed and clears `forward`.
    RecordSet(history, Set({2}));  // equal to the current entry: returns early
    EXPECT_EQ(history.back.size(), 5u);
    EXPECT_EQ(history.forward.size(), 1u);
    RecordSingle(history, &graph[2]);
    EXPECT_EQ(history.back.size(), 5u);
    RecordSet(history, Set({1, 2}));
    EXPECT_EQ(history.back.size(), 6u);
    EXPECT_TRUE(history.forward.empty());
}

// From {1}: kOutEdges adds 2, which node 1 links to; kInEdges adds 0 and 4, which link to node 1;
// kInOutEdges adds all three. Each call grows the selection by one link and records the result.
TEST_F(SelectionTest, NeighboursFollowTheHighlightMode) {
    // 0 -> 1 -> 2 -> 3, and 4 -> 1
    AddNodes(5);
    Link(graph[0], graph[1]);
    Link(graph[1], graph[2]);
    Link(graph[2], graph[3]);
    Link(graph[4], graph[1]);
    struct Case {
        int mode;
        const char* flags;
    };
    const Case cases[] = {
        {kOutEdges, "nyynn"},
        {kInEdges, "yynny"},
        {kInOutEdges, "yyyny"},
    };
    for (const Case& c : cases) {
        history = {};
        SetFlags("nynnn");
        EXPECT_TRUE(SelectNeighbours(graph, history, c.mode));
        EXPECT_EQ(Flags(), c.flags) << c.mode;
        ASSERT_EQ(history.back.size(), 1u);
    }
    // One link further each time, and back undoes it.
    SetFlags("ynnnn");
    history = {};
    RecordSet(history, Set({0}));
    SelectNeighbours(graph, history, kOutEdges);
    SelectNeighbours(graph, history, kOutEdges);
    EXPECT_EQ(Flags(), "yyynn");
    SelectionBack(graph, history);
    EXPECT_EQ(Flags(), "yynnn");

    // Nothing to grow: no selection, an empty one, or no link out.
    SetFlags("yyyyy");
    EXPECT_FALSE(SelectNeighbours(graph, history, kInOutEdges));
    SetFlags("nnnnn");
    EXPECT_FALSE(SelectNeighbours(graph, history, kInOutEdges));
    SetFlags("nnnyn");
    EXPECT_FALSE(SelectNeighbours(graph, history, kOutEdges));
}

// With no selection the text counts the nodes ("4 nodes"); otherwise it gives selected of total,
// including 0. Hidden nodes are left out of both numbers, and one node is written in the singular.
TEST_F(SelectionTest, CountText) {
    AddNodes(4);
    EXPECT_EQ(SelectionCountText(graph), "4 nodes");
    SetFlags("nyyn");
    EXPECT_EQ(SelectionCountText(graph), "2 of 4 selected");
    SetFlags("nnnn");
    EXPECT_EQ(SelectionCountText(graph), "0 of 4 selected");
    SetFlags("yyyy");
    // Nodes hidden by a view toggle (literals, types) are not counted.
    graph[0].hidden = true;
    graph[1].hidden = true;
    EXPECT_EQ(SelectionCountText(graph), "2 nodes");
    graph[2].selected = false;
    EXPECT_EQ(SelectionCountText(graph), "1 of 2 selected");
    graph[2].hidden = true;
    EXPECT_EQ(SelectionCountText(graph), "1 node");
}

// A resource copies as its URI, a literal as its raw value with quotes and line end kept, and the
// genid node as "_:genid7".
TEST_F(SelectionTest, ClipboardTexts) {
    layout::CGraphNode& anna = Add(rdf::StringObj::Resource(kPerson + "anna"));
    layout::CGraphNode& name = Add(rdf::StringObj::Literal("Anna \"A\"\n", kXsd + "string", "en"));
    layout::CGraphNode& blank = Add(rdf::StringObj::Resource("genid7"));
    layout::CGraphNode& place = Add(rdf::StringObj::Resource(kPlace + "oslo"));
    const auto link = [](layout::CGraphNode& from, layout::CGraphNode& to, std::string p) {
        from.links.emplace_back(&to, layout::MakeLinkText("", std::move(p)));
    };
    link(anna, name, "http://xmlns.com/foaf/0.1/name");
    link(anna, blank, "http://example.org/address");
    link(blank, place, "http://example.org/city");
    EXPECT_EQ(NodeClipboardText(anna), kPerson + "anna");
    EXPECT_EQ(NodeClipboardText(name), "Anna \"A\"\n");
    EXPECT_EQ(NodeClipboardText(blank), "_:genid7");

    EXPECT_EQ(SelectionNTriples(graph), "") << "no selection";
    SetFlags("nnnn");
    EXPECT_EQ(SelectionNTriples(graph), "") << "an empty selection";
    // Only the subject must be selected: oslo is not selected but still appears as the object of
    // the city triple. The literal's quote and line end are escaped and its language tag is
    // written as @en.
    SetFlags("yyyn");  // the literal is selected too, but states nothing
    EXPECT_EQ(SelectionNTriples(graph),
              "<" + kPerson +
                  "anna> <http://xmlns.com/foaf/0.1/name> \"Anna \\\"A\\\"\\n\"@en .\n" + "<" +
                  kPerson + "anna> <http://example.org/address> _:genid7 .\n" +
                  "_:genid7 <http://example.org/city> <" + kPlace + "oslo> .\n");
    // What a view toggle hides is not copied.
    anna.links[0].hidden = true;
    blank.hidden = true;
    EXPECT_EQ(SelectionNTriples(graph),
              "<" + kPerson + "anna> <http://example.org/address> _:genid7 .\n");
}

// A prefix table of 1 000 entries and a 100 000-character pattern on many
// nodes: right answers without a search that runs for ages.
TEST_F(SelectionTest, LargeTablesAndPatterns) {
    // Each of the 1000 namespaces gets two of the 2000 nodes, so "p999:*" selects 2.
    for (int i = 0; i < 1000; ++i)
        prefixes["http://example.org/ns" + std::to_string(i) + "/"] = "p" + std::to_string(i);
    for (int i = 0; i < 2000; ++i)
        Add(rdf::StringObj::Resource("http://example.org/ns" + std::to_string(i % 1000) + "/" +
                                     std::string(static_cast<size_t>(i % 50), 'a')));
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, false, "p999:*");
    EXPECT_EQ(SelectedCount(graph), 2u);
    std::string longPattern;
    // The pattern needs 50000 'a's, while no node has more than 49, so nothing matches; 100000
    // stars match every node.
    for (int i = 0; i < 50000; ++i)
        longPattern += "*a";
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, false, longPattern);
    EXPECT_EQ(SelectedCount(graph), 0u);
    SelectByPattern(graph, history, prefixes, PatternKind::Resources, false,
                    std::string(100000, '*'));
    EXPECT_EQ(SelectedCount(graph), graph.size());
}

}  // namespace
}  // namespace document
