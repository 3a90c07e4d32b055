#include <gtest/gtest.h>

#include "TestTlsServer.h"
#include "store/StoreConnection.h"

namespace store {
namespace {

bool Fetch(const InternetSettings& settings, const std::string& url, std::string& body,
           rdf::RecordingMessageSink& messages) {
    StoreConnection connection(settings, messages);
    return FetchUrl(url, connection, body);
}

TEST(Tls, CertificatesAreVerifiedUnlessTheSettingSaysOtherwise) {
    store_test::TestTlsServer server("secret graph");
    rdf::RecordingMessageSink messages;
    std::string body;
    EXPECT_FALSE(Fetch(InternetSettings{}, server.Url("/store"), body, messages));
    EXPECT_EQ(body, "");
    EXPECT_EQ(server.CompletedReplies(), 0);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_NE(messages.entries[0].text.find("tlsInsecure"), std::string::npos)
        << messages.entries[0].text;

    InternetSettings insecure;
    insecure.tlsInsecure = true;
    messages.entries.clear();
    EXPECT_TRUE(Fetch(insecure, server.Url("/store"), body, messages));
    EXPECT_EQ(body, "secret graph");
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace store
