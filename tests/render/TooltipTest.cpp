#include "render/Tooltip.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(Tooltip, HiddenLinksFollowOneLineEach) {
    layout::VisualGraph graph;
    auto& subject = test::AddResource(graph, "http://example.org/a", 0, 0);
    auto& name = test::AddLiteral(graph, "Alice\nSmith", "xsd:string", 0, 0);
    auto& type = test::AddResource(graph, "ex:Person", 0, 0);
    auto& other = test::AddResource(graph, "ex:b", 0, 0);
    test::Link(subject, name, "ex:name");
    test::Link(subject, type, "a");
    test::Link(subject, other, "ex:knows");
    // Nothing hidden: the URI alone.
    EXPECT_EQ(TooltipText(&subject), "http://example.org/a");
    // A hidden literal and a hidden type link; the shown link is not listed.
    name.hidden = true;
    subject.links[1].hidden = true;
    EXPECT_EQ(TooltipText(&subject), "http://example.org/a\nex:name Alice Smith\na ex:Person");
    // Many hidden values: a dozen lines, then how many more.
    for (size_t i = 0; i < kTooltipHiddenLines + 3; ++i) {
        auto& value = test::AddLiteral(graph, std::to_string(i), "xsd:int", 0, 0);
        value.hidden = true;
        test::Link(subject, value, "ex:v");
    }
    const std::string text = TooltipText(&subject);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), int(kTooltipHiddenLines) + 1);
    EXPECT_TRUE(text.ends_with("\n(5 more)")) << text;
}

}  // namespace
}  // namespace render
