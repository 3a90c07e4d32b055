#include <gtest/gtest.h>

#include <random>

#include "layout/OverlapRemoval.h"

namespace layout {
namespace {

TEST(OverlapRemoval, SeparatesPilesAndKeepsSeparatedBoxesStill) {
    struct Case {
        const char* name;
        std::vector<PointF> centres;
        std::vector<PointF> sizes;
        size_t expectedMoved;  // SIZE_MAX: some
    };
    const Case cases[] = {
        {"apart", {{0, 0}, {100, 0}}, {{50, 10}, {50, 10}}, 0},
        {"same centre", {{0, 0}, {0, 0}, {0, 0}}, {{50, 10}, {50, 10}, {50, 10}}, SIZE_MAX},
        {"touching edge", {{0, 0}, {54, 0}}, {{50, 10}, {50, 10}}, 0},
        {"big over small", {{0, 0}, {5, 2}}, {{400, 300}, {10, 10}}, SIZE_MAX},
        {"zero sized", {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, SIZE_MAX},
    };
    for (const Case& c : cases) {
        std::vector<PointF> centres = c.centres;
        const size_t moved = RemoveOverlaps(centres, c.sizes);
        EXPECT_EQ(CountOverlaps(centres, c.sizes), 0u) << c.name;
        if (c.expectedMoved != SIZE_MAX)
            EXPECT_EQ(moved, c.expectedMoved) << c.name;
        else
            EXPECT_GT(moved, 0u) << c.name;
    }
}

TEST(OverlapRemoval, DenseRandomCloudEndsWithoutOverlaps) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> position(0, 400), width(10, 200), height(10, 20);
    std::vector<PointF> centres(5000), sizes(5000);
    for (size_t i = 0; i < centres.size(); ++i) {
        centres[i] = {position(random), position(random)};
        sizes[i] = {width(random), height(random)};
    }
    // Hubs: many boxes on one point.
    for (size_t i = 0; i < 300; ++i)
        centres[i] = {200, 200};
    ASSERT_GT(CountOverlaps(centres, sizes), 0u);
    RemoveOverlaps(centres, sizes);
    EXPECT_EQ(CountOverlaps(centres, sizes), 0u);
    for (PointF c : centres)
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
}

// Enough boxes that the pushes run on several threads: the result must not
// depend on how many.
TEST(OverlapRemoval, SameResultWhateverTheNumberOfThreads) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> position(0, 3000), width(10, 200), height(10, 20);
    std::vector<PointF> centres(60000), sizes(60000);
    for (size_t i = 0; i < centres.size(); ++i) {
        centres[i] = {position(random), position(random)};
        sizes[i] = {width(random), height(random)};
    }
    std::vector<PointF> one = centres, two = centres, four = centres;
    RemoveOverlaps(one, sizes, 4.0f, 1);
    RemoveOverlaps(two, sizes, 4.0f, 2);
    RemoveOverlaps(four, sizes, 4.0f, 4);
    EXPECT_EQ(CountOverlaps(one, sizes), 0u);
    EXPECT_TRUE(one == two);
    EXPECT_TRUE(one == four);
}

// Boxes far wider than the grid's cells, and a tall one crossing a row of
// small ones: pairs met in many cells are still found (and counted once).
TEST(OverlapRemoval, BoxesSpanningManyCells) {
    std::vector<PointF> sizes(40, PointF{20, 10}), centres;
    for (int i = 0; i < 40; ++i)
        centres.push_back({i * 30.0f, 0});
    sizes.push_back({2000, 10});  // over the whole row
    centres.push_back({600, 2});
    sizes.push_back({10, 500});  // down through the row's third box
    centres.push_back({60, 0});
    EXPECT_EQ(CountOverlaps(centres, sizes), 40u + 1u + 1u);
    EXPECT_TRUE(AnyOverlap(centres, sizes));
    RemoveOverlaps(centres, sizes);
    EXPECT_EQ(CountOverlaps(centres, sizes), 0u);
    EXPECT_FALSE(AnyOverlap(centres, sizes));
}

TEST(OverlapRemoval, CountsEachOverlappingPairOnce) {
    const std::vector<PointF> sizes{{100, 100}, {100, 100}, {100, 100}, {10, 10}};
    const std::vector<PointF> centres{{0, 0}, {50, 50}, {500, 500}, {-10, -10}};
    // 0-1, 0-3 overlap; 1-3 does not (1 spans 0..100, 3 spans -15..-5).
    EXPECT_EQ(CountOverlaps(centres, sizes), 2u);
}

}  // namespace
}  // namespace layout
