#include "render/LabelPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GraphFixture.h"
#include "layout/CLayout.h"

namespace render {
namespace {

using test::AddLiteral;
using test::AddResource;

// A subject in the middle of `count` literals on a ring, every link labelled.
layout::VisualGraph Hub(int count, float radius) {
    layout::VisualGraph graph;
    layout::CGraphNode& hub = AddResource(graph, "ex:hub", 500, 500, 60, 20);
    const layout::PointF centre{530, 510};
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        const float x = centre.x + radius * static_cast<float>(std::cos(angle));
        const float y = centre.y + radius * static_cast<float>(std::sin(angle));
        layout::CGraphNode& literal =
            AddLiteral(graph, "value " + std::to_string(i), "", x - 30, y - 10, 60, 20);
        layout::CGraphLink& link = hub.links.emplace_back();
        link.SetLabel("ex:property" + std::to_string(i % 7));
        link.target = &literal;
        link.points = {centre, {x, y}};
    }
    return graph;
}

QFont LabelFont() {
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(11);
    return font;
}

// A statement whose subject is its object: the loop's label stands to the
// right of the loop, clear of the box (centred on the loop it fell on the box
// and was left out).
TEST(LabelPlacement, ALoopsLabelStandsBesideTheLoop) {
    layout::VisualGraph graph;
    layout::CGraphNode& node = AddResource(graph, "ex:c", 100, 100, 80, 20);
    layout::CGraphLink& loop = node.links.emplace_back();
    loop.SetLabel("ex:partOf");
    loop.target = &node;
    loop.points = layout::SelfLoopRoute(node.Box());
    const std::vector<PlacedLabel> placed =
        PlaceLinkLabels(graph, LabelFont(), QRectF(0, 0, 500, 500));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_GT(placed[0].rect.left(), loop.points[1].x);
    EXPECT_LT(placed[0].rect.top(), 120);
    EXPECT_GT(placed[0].rect.bottom(), 100);
}

TEST(LabelPlacement, HubLabelsNeverOverlapEachOtherNorBoxes) {
    for (const float radius : {60.0f, 150.0f, 300.0f}) {
        const layout::VisualGraph graph = Hub(20, radius);
        const std::vector<PlacedLabel> placed =
            PlaceLinkLabels(graph, LabelFont(), QRectF(0, 0, 2000, 2000));
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(placed[i].rect.intersects(placed[j].rect)) << radius << " " << i;
            for (const layout::CGraphNode& node : graph)
                EXPECT_FALSE(
                    placed[i].rect.intersects(QRectF(node.left, node.top, node.width, node.height)))
                    << radius << " " << node.Label();
        }
        // Wide rings leave room for every label, middle ones for most; a ring
        // of touching boxes may leave room for none.
        if (radius >= 300) {
            EXPECT_EQ(placed.size(), 20u);
        }
        if (radius >= 150) {
            EXPECT_GE(placed.size(), 10u) << radius;
        }
    }
}

TEST(LabelPlacement, CandidatesRunAlongTheLinkMiddleFirst) {
    const std::vector<QRectF> candidates =
        LabelCandidates(layout::LinkPoints{{0, 0}, {100, 0}, {100, 100}}, QSizeF(20, 10));
    ASSERT_EQ(candidates.size(), 5u);
    EXPECT_EQ(candidates[0].center(), QPointF(100, 0));  // half of 200
    EXPECT_EQ(candidates[1].center().toPoint(), QPoint(67, 0));
    EXPECT_EQ(candidates[2].center().toPoint(), QPoint(100, 33));
    EXPECT_TRUE(LabelCandidates(layout::LinkPoints{{5, 5}}, QSizeF(20, 10)).empty());
}

TEST(LabelPlacement, LabelsOutsideTheVisiblePartAreNotPlaced) {
    const layout::VisualGraph graph = Hub(8, 300);
    EXPECT_TRUE(PlaceLinkLabels(graph, LabelFont(), QRectF(3000, 3000, 100, 100)).empty());
}

}  // namespace
}  // namespace render
