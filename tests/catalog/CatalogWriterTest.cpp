// The exact text of a small catalog.
#include <gtest/gtest.h>

#include "catalog/CatalogWriter.h"

namespace catalog {
namespace {

// Pins the whole output text. The namespaces come first, with the empty prefix before foaf. Entry
// names are escaped as attributes. The multi-line comment and the query go into CDATA blocks with
// the raw & kept. The one-line comment is written inline.
TEST(CatalogWriter, ExactText) {
    CatalogContent content;
    content.g_globalPrefixes["http://xmlns.com/foaf/0.1/"] = "foaf";
    // The & in this URI must come out as &amp; inside the uri attribute.
    content.g_globalPrefixes["http://a.org/?x=1&y=2"] = "";
    auto full = std::make_unique<CFullSparqlStruct>();
    full->name = "All \"quoted\" & <marked>";
    full->comment = "line one\nline & two\n  three";
    full->sparql = "CONSTRUCT {?s ?p ?o}\n  WHERE {?s ?p ?o}";
    // The form variable is written as a form element after the comment and before the query's
    // CDATA block, with its empty datatype kept as datatype="".
    full->formVars["s"] = {"Subject", ""};
    content.g_catalogRequests.push_back(std::move(full));
    auto request = std::make_unique<CSparqlRequest>();
    request->name = "People";
    request->category = "Social";
    request->comment = "plain";
    request->fromGraphs = {"http://g/2", "http://g/1"};
    content.g_catalogRequests.push_back(std::move(request));
    // An entry holding only a name still gets category="" and no comment element.
    auto empty = std::make_unique<CSparqlRequest>();
    empty->name = "Empty";
    content.g_catalogRequests.push_back(std::move(empty));

    EXPECT_EQ(CatalogText(content),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<tarnClient version=\"2\">\n"
              "<nspace prefix=\"\" uri=\"http://a.org/?x=1&amp;y=2\"/>\n"
              "<nspace prefix=\"foaf\" uri=\"http://xmlns.com/foaf/0.1/\"/>\n"
              "<sparql name=\"All &quot;quoted&quot; &amp; &lt;marked&gt;\">\n"
              "<comment>\n<![CDATA[\nline one\nline & two\n  three\n]]>\n</comment>\n"
              "<form var=\"s\" label=\"Subject\" datatype=\"\" />\n"
              "<![CDATA[\nCONSTRUCT {?s ?p ?o}\n  WHERE {?s ?p ?o}\n]]>\n"
              "</sparql>\n"
              "<request name=\"People\" category=\"Social\">\n"
              "<comment>plain</comment>\n"
              "<from uri=\"http://g/1\" />\n"
              "<from uri=\"http://g/2\" />\n"
              "</request>\n"
              "<request name=\"Empty\" category=\"\">\n"
              "</request>\n"
              "</tarnClient>\n");
}

}  // namespace
}  // namespace catalog
