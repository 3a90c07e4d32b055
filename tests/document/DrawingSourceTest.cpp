// Which store and graph a drawing can be expanded from, told by the URL it was
// opened from and the store in use.
#include <gtest/gtest.h>

#include "document/DrawingSource.h"
#include "store/EndpointRequests.h"
#include "store/StoreUrls.h"

namespace document {
namespace {

using store::StoreKind;

// One row of the table: the store kind and URL in use, the URL the drawing was opened from, and
// what SourceOfDrawing must give back. `graph` is compared only when the row is expandable, and
// `why` only when it is not.
struct Case {
    const char* name;
    StoreKind kind;
    const char* storeUrl;
    // A std::string rather than a const char*, so that a row can hold a URL built at run time by
    // store::QueryUrl, as the "endpoint graph" row does.
    std::string drawingUrl;
    bool expandable;
    const char* graph;  // when expandable
    const char* why;    // a word of the reason otherwise
};

TEST(DrawingSourceTest, DrawingUrlTellsStoreAndGraph) {
    // The "longer path of the same host" row shares the store URL's text as a prefix
    // ("/storehouse" begins with "/store") and must still be refused. A store URL is matched as a
    // whole path, not as a plain string prefix. The "no store" row has an empty store URL.
    const Case cases[] = {
        {"store graph", StoreKind::TarnStore, "http://h:1/store",
         "http://h:1/store?graph=http%3a%2f%2fg.org%2fpeople", true, "http://g.org/people", ""},
        {"store request", StoreKind::TarnStore, "http://h:1/store",
         "http://h:1/store?query=CONSTRUCT%20%7b%7d", true, "", ""},
        {"neighbourhood", StoreKind::TarnStore, "http://h:1/store",
         "http://h:1/store/sparql?query=CONSTRUCT", true, "", ""},
        {"endpoint graph", StoreKind::SparqlEndpoint, "http://h:2/sparql",
         store::QueryUrl("http://h:2/sparql", *store::EndpointGraphQuery("http://g.org/x"), {}),
         true, "http://g.org/x", ""},
        {"endpoint request", StoreKind::SparqlEndpoint, "http://h:2/sparql",
         "http://h:2/sparql?query=DESCRIBE", true, "", ""},
        {"file", StoreKind::TarnStore, "http://h:1/store", "file:///tmp/a.ttl", false, "", "file"},
        {"other server", StoreKind::TarnStore, "http://h:1/store", "http://web.org/a.rdf", false,
         "", "did not come"},
        {"longer path of the same host", StoreKind::TarnStore, "http://h:1/store",
         "http://h:1/storehouse?graph=x", false, "", "did not come"},
        {"no store", StoreKind::TarnStore, "", "http://h:1/store?graph=x", false, "", "Connect"},
    };
    for (const Case& c : cases) {
        std::string why;
        // The store is passed as a brace-built kind and URL. On success the returned address
        // carries that store URL unchanged, and on failure `why` holds the reason text.
        const std::optional<DrawingSource> source =
            SourceOfDrawing(c.drawingUrl, {c.kind, c.storeUrl}, why);
        // Every row runs inside one test, so each failure is labelled with the row's name.
        EXPECT_EQ(source.has_value(), c.expandable) << c.name;
        if (source) {
            EXPECT_EQ(source->graph, c.graph) << c.name;
            EXPECT_EQ(source->address.url, c.storeUrl) << c.name;
        } else {
            // The table's `why` is only a word that must appear somewhere in the reason, not the
            // whole text.
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        }
    }
}

}  // namespace
}  // namespace document
