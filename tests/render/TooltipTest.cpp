#include "render/Tooltip.h"

#include <gtest/gtest.h>

#include "GraphFixture.h"

namespace render {
namespace {

TEST(Tooltip, ResourceShowsItsUriAndLiteralItsDatatypeAndValue) {
    layout::VisualGraph graph;
    const auto& resource = test::AddResource(graph, "http://example.org/a", 0, 0);
    const auto& literal =
        test::AddLiteral(graph, "42", "http://www.w3.org/2001/XMLSchema#integer", 0, 0);
    EXPECT_EQ(TooltipText(&resource), "http://example.org/a");
    EXPECT_EQ(TooltipText(&literal), "http://www.w3.org/2001/XMLSchema#integer\n42");
    EXPECT_EQ(TooltipText(nullptr), "");
}

TEST(Tooltip, LongTextsAreCutAt127BytesOnACharacterBoundary) {
    layout::VisualGraph graph;
    const std::string ascii(200, 'a');
    EXPECT_EQ(TooltipText(&test::AddResource(graph, ascii, 0, 0)), std::string(127, 'a'));
    // 126 ASCII bytes then a two-byte character: it would end at byte 128, so it goes.
    const std::string split = std::string(126, 'b') + "\xC3\xA9" + "tail";
    EXPECT_EQ(TooltipText(&test::AddResource(graph, split, 0, 0)), std::string(126, 'b'));
    const std::string exact(127, 'c');
    EXPECT_EQ(TooltipText(&test::AddResource(graph, exact, 0, 0)), exact);
}

}  // namespace
}  // namespace render
