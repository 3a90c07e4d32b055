// The W3C query syntax suites through the full-query checker: every positive
// test accepted, every negative test refused.
#include <gtest/gtest.h>

#include "TestManifest.h"
#include "TestTriples.h"
#include "sparql/QueryCheck.h"

namespace sparql {
namespace {

const std::string kConformanceDir = std::string(ORB_SHARED_DIR) + "/conformance/";

class QuerySuite : public ::testing::TestWithParam<const char*> {};

TEST_P(QuerySuite, EveryEntryAgreesWithTheManifest) {
    // Each parameter names a suite folder holding a manifest.ttl, whose actions are file names
    // relative to that folder.
    const std::string dir = kConformanceDir + GetParam() + "/";
    const auto entries = rdf::test::ReadManifest(rdf::test::ReadFile(dir + "manifest.ttl"));
    ASSERT_FALSE(entries.empty());
    std::size_t checked = 0;
    for (const auto& entry : entries) {
        // Types are matched by prefix, so any type name starting with PositiveSyntaxTest or
        // NegativeSyntaxTest counts. Entries of every other type are skipped.
        const bool positive = entry.type.rfind("PositiveSyntaxTest", 0) == 0;
        const bool negative = entry.type.rfind("NegativeSyntaxTest", 0) == 0;
        if (!positive && !negative)
            continue;
        ++checked;
        const QueryCheckResult result = CheckQuery(rdf::test::ReadFile(dir + entry.action));
        if (positive) {
            EXPECT_TRUE(result.accepted) << entry.action << ": " << result.errorText;
        } else {
            EXPECT_FALSE(result.accepted) << entry.action << " was accepted";
        }
    }
    // This guards against a manifest with no syntax entries, which would otherwise pass having
    // checked nothing.
    EXPECT_GT(checked, 0u);
}

INSTANTIATE_TEST_SUITE_P(W3C, QuerySuite,
                         ::testing::Values("sparql10-syntax-1", "sparql10-syntax-2",
                                           "sparql10-syntax-3", "sparql10-syntax-4",
                                           "sparql10-syntax-5", "sparql11-syntax-query"));

}  // namespace
}  // namespace sparql
