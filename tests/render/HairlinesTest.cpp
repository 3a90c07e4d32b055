#include "render/Hairlines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace render {
namespace {

const QColor kGrey(70, 70, 70, 70);

// White, with `lines` drawn through a painter scaled by `scale` and shifted by `shift`.
QImage Draw(const std::vector<QLineF>& lines, double scale = 1.0, QPoint shift = {}) {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-shift);
    painter.scale(scale, scale);
    DrawHairlines(painter, lines, kGrey);
    return image;
}

// White under `layers` of the grey, as the same line drawn that often over
// itself leaves it (give or take a shade of rounding).
int UnderLayers(int layers) {
    return static_cast<int>(std::lround(70 + (255 - 70) * std::pow(1 - 70 / 255.0, layers)));
}

TEST(Hairlines, EachPixelIsShadedByTheLinesThatCrossIt) {
    // A level line, a steep one and a diagonal, all through (60, 40).
    const QImage image =
        Draw({{10.2, 40.5, 100.7, 40.5}, {60.5, 5, 60.5, 75}, {20, 0, 100, 80}, {20, 0, 100, 80}});
    EXPECT_NEAR(qRed(image.pixel(30, 40)), UnderLayers(1), 1);
    EXPECT_NEAR(qRed(image.pixel(60, 10)), UnderLayers(1), 1);
    EXPECT_NEAR(qRed(image.pixel(30, 10)), UnderLayers(2), 1);  // the diagonal, twice
    EXPECT_NEAR(qRed(image.pixel(60, 40)), UnderLayers(4), 1);
    // One pixel wide; nothing beyond the ends.
    EXPECT_EQ(qRed(image.pixel(30, 39)), 255);
    EXPECT_EQ(qRed(image.pixel(30, 41)), 255);
    EXPECT_EQ(qRed(image.pixel(9, 40)), 255);
    EXPECT_EQ(qRed(image.pixel(101, 40)), 255);
    EXPECT_EQ(qRed(image.pixel(59, 30)), 255);
}

// A line far longer than the device, and one whose ends lie outside it,
// land on the same pixels as they would in a larger picture of which the
// device is a part: a frame cut into tiles shows its lines unbroken.
TEST(Hairlines, ALineComesOutTheSameWhereverTheDeviceIsCut) {
    const std::vector<QLineF> lines = {{-5000, -3000, 9000, 7000}, {17, 300, 401, -250}};
    const QImage whole = Draw(lines, 0.3);
    for (const QPoint shift : {QPoint(37, 23), QPoint(-11, 5), QPoint(60, 0)}) {
        const QImage part = Draw(lines, 0.3, shift);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const QPoint at = QPoint(x, y) + shift;
                if (!whole.rect().contains(at))
                    continue;
                ASSERT_EQ(part.pixel(x, y), whole.pixel(at)) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace render
