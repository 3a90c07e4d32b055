/*
 * Draws the catalog's icons in code. Each picture is painted onto a transparent 16-pixel pixmap by
 * Drawn, which turns on antialiasing and sets the ink pen and paper brush before running a drawing
 * lambda. CatalogItemIcon maps the tree's image numbers to these pictures. CatalogCommandIcon maps
 * panel command ids to them or to the current QStyle's standard icons. Every call paints a fresh
 * pixmap.
 */
#include "ui/catalog/CatalogIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include "ui/catalog/CatalogItems.h"

namespace ui {

namespace {

constexpr int kSize = 16;
const QColor kInk(0x2b, 0x4a, 0x78);
const QColor kNode(0x4f, 0x81, 0xbd);
const QColor kPaper(0xfb, 0xfb, 0xf6);
const QColor kFolder(0xe8, 0xb8, 0x4a);
const QColor kAccent(0xf5, 0x96, 0x46);
const QColor kRules(0x6a, 0x9a, 0x3a);

// A 16-pixel icon on a transparent ground, drawn antialiased in ink on paper
// unless `draw` chooses other pens.
template <typename Draw>
QIcon Drawn(Draw draw) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    // The lambda may replace the pen and brush. The painter is ended before the QIcon is built, so
    // all painting has reached the pixmap.
    draw(p);
    p.end();
    return QIcon(pixmap);
}

// A sheet of paper, the ground of the entry icons.
void DrawSheet(QPainter& p) {
    // The .5 offsets put 1-pixel outlines on pixel centres, so antialiasing does not smear them
    // across two pixels.
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
}

QIcon Folder() {
    return Drawn([&](QPainter& p) {
        p.setPen(QPen(kFolder.darker(150), 1));
        p.setBrush(kFolder);
        QPainterPath path;
        path.moveTo(1.5, 3.5);
        path.lineTo(6.5, 3.5);
        path.lineTo(8, 5.5);
        path.lineTo(14.5, 5.5);
        path.lineTo(14.5, 13.5);
        path.lineTo(1.5, 13.5);
        path.closeSubpath();
        p.drawPath(path);
    });
}

QIcon Graph() {
    return Drawn([&](QPainter& p) {
        const QPointF a(4, 4), b(12, 6), c(6, 12.5);
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(a, b);
        p.drawLine(a, c);
        p.drawLine(b, c);
        p.setBrush(kNode);
        p.setPen(QPen(kInk, 0.8));
        // The nodes are drawn after the edges, so their filled circles cover the line ends.
        for (QPointF n : {a, b, c})
            p.drawEllipse(n, 2.6, 2.6);
    });
}

// A sheet of paper with a mark of its own.
QIcon Sheet(const QString& mark, const QColor& colour) {
    return Drawn([&](QPainter& p) {
        DrawSheet(p);
        QFont font = QApplication::font();
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(colour);
        // The mark is centred in the sheet's rectangle, in the application font made bold at 9
        // pixels.
        p.drawText(QRectF(2.5, 2, 11, 13), Qt::AlignCenter, mark);
    });
}

QIcon Style() {
    return Drawn([&](QPainter& p) {
        p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
        const QColor dots[] = {kNode, kAccent, kRules, QColor(0xc0, 0x50, 0x4d)};
        const QPointF at[] = {{5, 6}, {8.5, 5}, {11.5, 7.5}, {6, 10}};
        // With no pen the dots are fill only; the four brushes pair by index with the four
        // positions.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(at[i], 1.6, 1.6);
        }
    });
}

QIcon Rules() {
    return Drawn([&](QPainter& p) {
        DrawSheet(p);
        p.setPen(QPen(kRules, 1.4));
        // Three rows, each a short stroke followed by a longer one.
        for (double y : {5.0, 8.0, 11.0}) {
            p.drawLine(QPointF(4.5, y), QPointF(6.5, y));
            p.drawLine(QPointF(8, y), QPointF(11.5, y));
        }
    });
}

QIcon Standard(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which);
}

}  // namespace

QIcon CatalogItemIcon(int image) {
    switch (image) {
        case 0:
            return Folder();
        case 1:
            return Graph();
        case 2:
            return Sheet(QStringLiteral("?"), kAccent);
        case 3:
            return Sheet(QStringLiteral("{}"), kNode);
        case 4:
            return Style();
        case 5:
            return Rules();
    }
    // Image numbers outside 0 to 5 give a null QIcon.
    return {};
}

QIcon CatalogCommandIcon(int id) {
    switch (id) {
        case catalogcmd::NewSparql:
            return Standard(QStyle::SP_FileIcon);
        case catalogcmd::Edit:
            return Standard(QStyle::SP_FileDialogDetailedView);
        case catalogcmd::Delete:
            return Standard(QStyle::SP_TrashIcon);
        case catalogcmd::LoadGraph:
        // Load Graph and Class Overview share the graph picture.
        case catalogcmd::ClassOverview:
            return Graph();
        case catalogcmd::ShowRules:
            return Rules();
        case catalogcmd::Refresh:
            return Standard(QStyle::SP_BrowserReload);
    }
    return {};
}

}  // namespace ui
