// Entries: the text handed to the editor, copying and comparing.
#include <gtest/gtest.h>

#include "catalog/CSparqlStruct.h"

namespace catalog {
namespace {

// CFullSparqlStruct::GetSparql turns each lone LF into CR LF and leaves an existing CR LF pair as
// it is. CSparqlRequest returns the stored text unchanged.
TEST(Entry, GetSparql) {
    CFullSparqlStruct full;
    CSparqlRequest request;
    struct Case {
        const char* stored;
        const char* fullGives;
    };
    // The third case shows that an existing \r\n is not doubled into \r\r\n. An empty query stays
    // empty for both classes.
    const Case cases[] = {
        {"CONSTRUCT {?s ?p ?o}\nWHERE {?s ?p ?o}", "CONSTRUCT {?s ?p ?o}\r\nWHERE {?s ?p ?o}"},
        {"\n\na\n", "\r\n\r\na\r\n"},
        {"already\r\nCR LF\nmixed", "already\r\nCR LF\r\nmixed"},
        {"", ""},
    };
    for (const Case& c : cases) {
        full.sparql = c.stored;
        request.sparql = c.stored;
        EXPECT_EQ(full.GetSparql(), c.fullGives) << c.stored;
        EXPECT_EQ(request.GetSparql(), c.stored);
    }
}

// CopyEntry copies kind, name, comment, query and form variables. A target's category and graphs
// stay as they were, as the checks after copying back show.
TEST(Entry, CopyEntryCopiesTextsAndFormButNotGraphs) {
    CSparqlRequest source;
    source.name = "n";
    source.comment = "c";
    source.sparql = "s";
    source.formVars["x"] = {"label", "xsd:string"};
    source.fromGraphs = {"http://g/"};
    source.category = "cat";

    CFullSparqlStruct copy;  // the editor's working copy
    CopyEntry(source, copy);
    // The kind comes from the source, so this CFullSparqlStruct now reports kRequestKind.
    EXPECT_EQ(copy.kind, kRequestKind);
    EXPECT_EQ(copy.name, "n");
    EXPECT_EQ(copy.comment, "c");
    EXPECT_EQ(copy.sparql, "s");
    EXPECT_EQ(copy.formVars, source.formVars);
    EXPECT_FALSE(EntryDiffers(copy, source));

    // EntryDiffers ignores form variables, so only the change to the query text counts as a
    // difference.
    copy.formVars["y"] = {};
    EXPECT_FALSE(EntryDiffers(copy, source)) << "form variables are not compared";
    copy.sparql = "changed";
    EXPECT_TRUE(EntryDiffers(copy, source));
    CopyEntry(copy, source);
    EXPECT_EQ(source.sparql, "changed");
    // Copying back gives the request both form variables, x and the added y.
    EXPECT_EQ(source.formVars.size(), 2u);
    EXPECT_EQ(source.category, "cat");
    EXPECT_EQ(source.fromGraphs.size(), 1u);

    // Copying onto itself must leave every field as it was, form variables included.
    CopyEntry(source, source);  // onto itself: nothing changes
    EXPECT_EQ(source.formVars.size(), 2u);
    EXPECT_EQ(source.name, "n");
}

// Clone keeps the dynamic class, so request-only fields such as category and graphs survive the
// copy.
TEST(Entry, CloneKeepsTheClass) {
    CSparqlRequest request;
    request.name = "r";
    request.category = "c";
    request.fromGraphs = {"g"};
    const auto clone = request.Clone();
    const auto* copy = dynamic_cast<const CSparqlRequest*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->category, "c");
    EXPECT_EQ(copy->fromGraphs, request.fromGraphs);
    // The same holds for a CFullSparqlStruct clone.
    EXPECT_NE(dynamic_cast<const CFullSparqlStruct*>(CFullSparqlStruct().Clone().get()), nullptr);
}

}  // namespace
}  // namespace catalog
