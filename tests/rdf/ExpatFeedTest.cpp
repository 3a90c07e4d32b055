// Handing a long unfinished token to Expat: the parser is called a number of
// times that grows with the logarithm of the token's length, not the length.
#include "rdf/ExpatFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace rdf {
namespace {

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

TEST(ExpatFeed, ALongCommentIsHandedOverInFewDoublingPieces) {
    const std::string document = "<root><!--" + std::string(10 << 20, 'c') + "--><after/></root>";
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    int elements = 0;
    XML_SetUserData(parser.get(), &elements);
    XML_SetStartElementHandler(parser.get(), [](void* count, const XML_Char*, const XML_Char**) {
        ++*static_cast<int*>(count);
    });
    int calls = 0;
    const ExpatFeed::ParseBytes parse = [&](const char* data, size_t size, bool isFinal) {
        ++calls;
        return XML_Parse(parser.get(), data, static_cast<int>(size), isFinal) == XML_STATUS_OK;
    };
    ExpatFeed feed;
    constexpr size_t kBlock = 64 * 1024;
    for (size_t at = 0; at < document.size(); at += kBlock)
        ASSERT_TRUE(feed.Feed(parser.get(), document.data() + at,
                              std::min(kBlock, document.size() - at), false, parse));
    ASSERT_TRUE(feed.Feed(parser.get(), nullptr, 0, true, parse));
    EXPECT_EQ(elements, 2);
    // 160 blocks; handing each over at once would rescan the comment 160 times.
    EXPECT_LE(calls, 16);
}

}  // namespace
}  // namespace rdf
