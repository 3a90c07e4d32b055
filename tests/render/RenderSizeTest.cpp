#include "render/RenderSize.h"

#include <gtest/gtest.h>

#include <cmath>

namespace render {
namespace {

// The image a frame makes, as Export sizes it: ceil(source size * scale).
QSize ImageSize(const RenderFrame& frame) {
    return QSize(static_cast<int>(std::ceil(frame.source.width() * frame.scale)),
                 static_cast<int>(std::ceil(frame.source.height() * frame.scale)));
}

TEST(RenderSize, WithoutSizeOrScaleTheImageIsRealSizeUpToTheCap) {
    const struct {
        QSizeF extent;
        QSize image;
    } cases[] = {
        {{800, 600}, {800, 600}},        // small: real size
        {{4096, 100}, {4096, 100}},      // on the cap
        {{48302, 30807}, {4096, 2613}},  // wide: the width decides
        {{1000, 20000}, {205, 4096}},    // tall: the height decides
    };
    for (const auto& c : cases) {
        const RenderFrame frame = RenderFrameFor(c.extent, {}, 0);
        EXPECT_EQ(frame.source, QRectF(QPointF(0, 0), c.extent));
        EXPECT_EQ(ImageSize(frame), c.image) << c.extent.width() << "x" << c.extent.height();
        EXPECT_LE(frame.scale, 1.0);
    }
}

TEST(RenderSize, AnExplicitScaleOrSizeWins) {
    const RenderFrame scaled = RenderFrameFor({48302, 30807}, {}, 0.25);
    EXPECT_EQ(ImageSize(scaled), QSize(12076, 7702));

    // Fitted and centred: the image is exactly the size asked for.
    const RenderFrame fitted = RenderFrameFor({2000, 1000}, {800, 600}, 0.25);
    EXPECT_DOUBLE_EQ(fitted.scale, 0.4);
    EXPECT_EQ(ImageSize(fitted), QSize(800, 600));
    EXPECT_NEAR(fitted.source.top(), -250, 1e-3);
}

}  // namespace
}  // namespace render
