// The demo catalog as the demo opens it: read by Orb's catalog reader, every
// request passing Orb's checker, its form filled in and substituted, the URL
// built as the request panel builds it, and the reply of the bundled store
// loaded by Orb's RDF/XML loader.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "NoQuestionsHost.h"
#include "TarnStoreProcess.h"
#include "catalog/Catalog.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "sparql/CheckSparql.h"
#include "sparql/FormValues.h"
#include "store/CDOMRDFloader.h"
#include "store/StoreConnection.h"
#include "store/StoreUrls.h"

namespace {

// What a user would type into each kind of form field.
const std::map<std::string, std::string> kTypedValues = {
    {"", "person:P004"},  // a resource, as a prefixed name of the catalog
    {"xsd:string", "fr"},
};

TEST(DemoCatalogE2E, EveryRequestReadsChecksAndRunsOnTheDemoStore) {
    rdf::RecordingMessageSink messages;
    testsupport::NoQuestionsHost host;
    catalog::Catalog demo(messages, host);
    ASSERT_TRUE(demo.ReadCatalog(testsupport::DemoCatalogPath()));
    for (const auto& entry : messages.entries)
        ADD_FAILURE() << "reading the demo catalog: " << entry.text;
    ASSERT_GE(demo.g_catalogRequests.size(), 3u);

    testsupport::TarnStoreProcess store;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    int withForm = 0;
    for (const auto& entry : demo.g_catalogRequests) {
        SCOPED_TRACE(entry->name);
        const sparql::CheckResult check = sparql::CheckRequest(entry->sparql);
        ASSERT_TRUE(check.accepted) << check.errorText;
        // The form holds exactly the variables the request text uses.
        std::set<std::string> formNames;
        for (const auto& [name, variable] : entry->formVars)
            formNames.insert(name);
        EXPECT_EQ(formNames, check.formVariables);

        std::string text = entry->sparql;
        if (!entry->formVars.empty()) {
            ++withForm;
            std::map<std::string, sparql::FormFieldInput> inputs;
            for (const auto& [name, variable] : entry->formVars) {
                ASSERT_EQ(kTypedValues.count(variable.datatype), 1u) << variable.datatype;
                inputs[name].text = kTypedValues.at(variable.datatype);
            }
            sparql::FormValues values;
            std::string error;
            ASSERT_TRUE(sparql::ReadFormValues(entry->formVars, inputs, demo.g_globalPrefixes,
                                               values, error))
                << error;
            ASSERT_TRUE(sparql::ApplyFormValues(entry->formVars, text, values, &error)) << error;
        }
        std::vector<std::string> graphs;
        if (entry->kind == catalog::kRequestKind) {
            const auto& request = static_cast<const catalog::CSparqlRequest&>(*entry);
            graphs.assign(request.fromGraphs.begin(), request.fromGraphs.end());
        }
        const std::string url = store::QueryUrl(store.StoreUrl(), text, graphs);

        rdf::CDOMRDFgraph graph;
        store::CDOMRDFloader loader(connection, graph);
        EXPECT_TRUE(loader.Load(url, url)) << loader.errorBuffer;
        EXPECT_GT(graph.TripleCount(), 0u) << text;
    }
    EXPECT_GE(withForm, 1);
    for (const auto& entry : messages.entries)
        ADD_FAILURE() << entry.text;
}

}  // namespace
