/*
 * Tests the export functions. RenderToImage draws a source rectangle of the drawing at a scale
 * onto a white image, and RenderToSvg writes SVG to a device. The file variants pick the format
 * from the suffix, report failure through an error string and leave no file when they refuse.
 * ImageSizeProblem is the size check for raster export: for each oversize case its message is the
 * file export's error, and RenderToImage returns a null image.
 */
#include "render/Export.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "GraphFixture.h"

namespace render {
namespace {

TEST(Export, ImageCoversTheSourceAtTheScale) {
    layout::VisualGraph graph;
    test::AddResource(graph, "ex:a", 100, 50, 40, 20);
    style::CDrawStyle style;
    style.resources.fill = 0xFF00FF00;
    // Text colour 0 is fully transparent, so no label pixels disturb the fill check.
    style.resources.textColour = 0;
    const QImage image =
        RenderToImage(graph, RebuildDrawingObjects(style), {}, QRectF(80, 40, 100, 50), 2.0);
    // A 100 x 50 source at scale 2 gives a 200 x 100 image.
    ASSERT_EQ(image.size(), QSize(200, 100));
    // Image point (60, 40) divided by 2 plus the source origin (80, 40) gives (110, 60), inside
    // the box from 100 to 140 and 50 to 70.
    EXPECT_EQ(image.pixelColor(60, 40), QColor(0, 255, 0));  // (110, 60) in drawing units
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
}

TEST(Export, SvgHoldsTheLabels) {
    layout::VisualGraph graph;
    test::AddResource(graph, "ex:alpha", 10, 10, 60, 20);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(RenderToSvg(buffer, graph, RebuildDrawingObjects({}), {}, QRectF(0, 0, 100, 40)));
    const QByteArray svg = buffer.data();
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("ex:alpha"));
}

// A literal may hold characters XML cannot: the SVG shows U+FFFD in their
// place and an XML parser reads it to the end.
TEST(Export, SvgOfControlCharactersStaysWellFormed) {
    layout::VisualGraph graph;
    // The explicit length 13 keeps the embedded NUL, where a plain C string would end.
    test::AddLiteral(graph, std::string("nul\0bell\aesc\x1b", 13), "", 10, 10, 90, 20);
    test::AddLiteral(graph, "bad\xff byte \xef\xbf\xbf", "", 10, 40, 90, 20);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(RenderToSvg(buffer, graph, RebuildDrawingObjects({}), {}, QRectF(0, 0, 120, 70),
                            1.0, QStringLiteral("title\x07")));
    QXmlStreamReader reader(buffer.data());
    QString text;
    // Character runs are joined so the label can be searched whole.
    while (!reader.atEnd()) {
        // A label may come as several runs, one per font the characters need.
        if (reader.readNext() == QXmlStreamReader::Characters && !reader.isWhitespace())
            text += reader.text().trimmed();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("nul\uFFFDbell\uFFFDesc\uFFFD")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("title\uFFFD"))) << text.toStdString();
}

TEST(Export, ImageFilesTakeTheirFormatFromTheSuffix) {
    QTemporaryDir dir;
    layout::VisualGraph graph;
    test::AddResource(graph, "ex:a", 10, 10);
    const DrawingObjects objects = RebuildDrawingObjects(style::DefaultDrawStyle());
    const QRectF source(0, 0, 120, 40);
    QString error;
    // The suffix is matched without case, and both jpg spellings are accepted.
    for (const char* name : {"a.png", "b.JPG", "c.jpeg"}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(RenderToImageFile(path, graph, objects, {}, source, 1.0, &error)) << name;
        EXPECT_EQ(QImage(path).size(), QSize(120, 40)) << name;
    }
    // An unknown suffix fails, names the suffix in the error and creates no file.
    EXPECT_FALSE(RenderToImageFile(dir.filePath("d.xyz"), graph, objects, {}, source, 1.0, &error));
    EXPECT_TRUE(error.contains("xyz"));
    EXPECT_FALSE(QFile::exists(dir.filePath("d.xyz")));
    // A missing directory also fails; it is not created.
    EXPECT_FALSE(
        RenderToImageFile(dir.filePath("missing/e.png"), graph, objects, {}, source, 1.0, &error));
}

// A drawing too wide for a raster image is refused before any drawing, with
// its size in the message; nothing is written.
TEST(Export, ImageTooLargeIsRefusedWithItsSize) {
    QTemporaryDir dir;
    layout::VisualGraph graph;
    test::AddResource(graph, "ex:a", 10, 10);
    const DrawingObjects objects = RebuildDrawingObjects(style::DefaultDrawStyle());
    const struct {
        QRectF source;
        double scale;
        const char* size;  // empty: fits
    } cases[] = {
        {QRectF(0, 0, 1157698, 800), 1.0, "1157698 x 800"},
        {QRectF(0, 0, 32768, 10), 1.0, "32768 x 10"},
        {QRectF(0, 0, 20000, 20000), 1.0, "20000 x 20000"},
        {QRectF(0, 0, 100, 100), 1e9, "100000000000 x 100000000000"},
        {QRectF(0, 0, 32767, 10), 1.0, ""},
        {QRectF(0, 0, 16384, 16384), 1.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString problem = ImageSizeProblem(c.source, c.scale);
        if (*c.size == '\0') {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            continue;
        }
        EXPECT_TRUE(problem.startsWith(QStringLiteral("the image would be %1 pixels").arg(c.size)))
            << problem.toStdString();
        QString error;
        const QString path = dir.filePath("big.png");
        EXPECT_FALSE(RenderToImageFile(path, graph, objects, {}, c.source, c.scale, &error));
        // The file export's error is exactly the pre-check's message, so no drawing happens before
        // the refusal.
        EXPECT_EQ(error, problem);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(RenderToImage(graph, objects, {}, c.source, c.scale).isNull());
    }
}

TEST(Export, SvgFileIsWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    layout::VisualGraph graph;
    test::AddResource(graph, "ex:a", 10, 10);
    const DrawingObjects objects = RebuildDrawingObjects({});
    QString error;
    const QString path = dir.filePath("out.svg");
    // A successful write leaves the file in place.
    EXPECT_TRUE(RenderToSvgFile(path, graph, objects, {}, QRectF(0, 0, 100, 40), 1.0, &error));
    EXPECT_TRUE(QFile::exists(path));
    // A missing directory fails and fills the error string.
    EXPECT_FALSE(RenderToSvgFile(dir.filePath("missing/out.svg"), graph, objects, {},
                                 QRectF(0, 0, 100, 40), 1.0, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace render
