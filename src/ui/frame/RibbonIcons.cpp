/*
 * Maps command ids to icons. Some ids get standard icons from the current application style;
 * others get small pictures drawn on transparent 32×32 pixmaps by the helpers here, using a shared
 * set of colours. Several ids share one icon. Ids not listed get a null QIcon, which callers check
 * with isNull before they set an icon. A new icon is built on every call.
 */
#include "ui/frame/RibbonIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <array>
#include <vector>

#include "ui/frame/CommandTable.h"

namespace ui {
namespace {

// All drawn icons use this square size, and the helpers' hard-coded coordinates assume it.
constexpr int kSize = 32;
const QColor kInk(0x2b, 0x4a, 0x78);
const QColor kLetter(0x5b, 0x9b, 0xd5);  // reads on light and dark looks
const QColor kNode(0x4f, 0x81, 0xbd);
const QColor kAccent(0xf5, 0x96, 0x46);

using Points = std::vector<QPointF>;
using Edges = std::vector<std::pair<int, int>>;

QPixmap Blank() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A little node-link picture.
QIcon Graph(const Points& nodes, const Edges& edges, bool curved = false) {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.4));
    for (auto [a, b] : edges) {
        if (curved) {
            QPainterPath path(nodes[a]);
            const QPointF mid((nodes[a].x() + nodes[b].x()) / 2, nodes[b].y());
            path.quadTo(mid, nodes[b]);
            p.drawPath(path);
        } else {
            p.drawLine(nodes[a], nodes[b]);
        }
    }
    p.setPen(QPen(kInk, 1));
    p.setBrush(kNode);
    for (const QPointF& n : nodes)
        p.drawEllipse(n, 3.6, 3.6);
    return QIcon(pixmap);
}

// Two right-angle paths join the top-left and bottom-right corners around the square. Each corner
// node is an 8×8 square centred on its point, drawn without antialiasing.
QIcon Orthogonal() {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setPen(QPen(kInk, 1.4));
    p.drawPolyline(QPolygonF({QPointF(8, 8), QPointF(24, 8), QPointF(24, 24)}));
    p.drawPolyline(QPolygonF({QPointF(8, 8), QPointF(8, 24), QPointF(24, 24)}));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kNode);
    for (QPointF c : {QPointF(8, 8), QPointF(24, 8), QPointF(8, 24), QPointF(24, 24)})
        p.drawRect(QRectF(c.x() - 4, c.y() - 4, 8, 8));
    return QIcon(pixmap);
}

QIcon Sphere() {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre sits up and to the left of the disk's centre at (16,16), so the light
    // spot falls on the upper left.
    QRadialGradient gradient(QPointF(12, 11), 14);
    gradient.setColorAt(0, QColor(0xd9, 0xe4, 0xf0));
    gradient.setColorAt(1, kNode.darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(QPen(Qt::white, 1.2));
    p.setFont(QFont(QStringLiteral("Sans"), 8, QFont::Bold));
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("3D"));
    return QIcon(pixmap);
}

// A magnifier with a sign inside.
QIcon Magnifier(const QString& sign) {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The handle is drawn first so the filled lens covers its inner end.
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(0xd9, 0xe4, 0xf0));
    p.drawEllipse(QPointF(13, 13), 10, 10);
    p.setPen(kInk);
    // Signs longer than one character use a 7-point font so that "1:1" and "[ ]" fit inside the
    // lens.
    p.setFont(QFont(QStringLiteral("Sans"), sign.size() > 1 ? 7 : 12, QFont::Bold));
    p.drawText(QRectF(3, 3, 20, 20), Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

// Edges highlighted around a selected node: in, out or both.
QIcon Edges3(bool in, bool out) {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Inbound edges are on the left and outbound edges on the right. The edges passed as strong
    // are drawn in the accent colour and the rest in grey, and the node is drawn on top.
    auto arrow = [&](QPointF from, QPointF to, bool strong) {
        p.setPen(QPen(strong ? kAccent : QColor(0xb0, 0xb0, 0xb0), 2));
        p.drawLine(from, to);
    };
    arrow(QPointF(3, 6), QPointF(13, 14), in);
    arrow(QPointF(3, 26), QPointF(13, 18), in);
    arrow(QPointF(19, 14), QPointF(29, 6), out);
    arrow(QPointF(19, 18), QPointF(29, 26), out);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kNode);
    p.drawEllipse(QPointF(16, 16), 5, 5);
    return QIcon(pixmap);
}

QIcon Letter(const QString& text, bool bold, bool italic) {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    QFont font(QStringLiteral("Serif"), 16);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(kLetter);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

// Frames: cascaded windows, or a screen with its corners pulled out.
QIcon Frames(bool fullScreen) {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    if (fullScreen) {
        p.setBrush(QColor(0xd9, 0xe4, 0xf0));
        p.drawRect(QRectF(6, 8, 20, 16));
        p.setPen(QPen(kAccent, 2));
        // Each tuple gives a corner and the directions its bracket arms run. (29,3,-1,1) draws
        // lines from (29,3) to (24,3) and to (29,8).
        for (auto [x, y, dx, dy] :
             {std::array<int, 4>{3, 3, 1, 1}, {29, 3, -1, 1}, {3, 29, 1, -1}, {29, 29, -1, -1}}) {
            p.drawLine(QPointF(x, y), QPointF(x + 5 * dx, y));
            p.drawLine(QPointF(x, y), QPointF(x, y + 5 * dy));
        }
    } else {
        // Three 17×14 windows, each offset 6 pixels down and to the right, each with a 3-pixel
        // title bar. Each window is painted over the one before.
        for (int i = 0; i < 3; ++i) {
            const QRectF frame(3 + 6 * i, 3 + 6 * i, 17, 14);
            p.setBrush(QColor(0xd9, 0xe4, 0xf0));
            p.drawRect(frame);
            p.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 3), kNode);
        }
    }
    return QIcon(pixmap);
}

QIcon Standard(QStyle::StandardPixmap which) {
    // Uses the current application style, so a QApplication must exist, and the icon follows that
    // style.
    return QApplication::style()->standardIcon(which);
}

}  // namespace

QIcon CommandIcon(int id) {
    switch (id) {
        case cmd::Connect:
            return Standard(QStyle::SP_DriveNetIcon);
        case cmd::Open:
            return Standard(QStyle::SP_DialogOpenButton);
        case cmd::OpenRdfFile:
            return Standard(QStyle::SP_FileIcon);
        case cmd::Save:
            return Standard(QStyle::SP_DialogSaveButton);
        case cmd::SaveAs:
            return Standard(QStyle::SP_DialogSaveButton);
        case cmd::SaveDrawing:
        case cmd::SaveDrawingAs:
            return Standard(QStyle::SP_DialogSaveButton);
        case cmd::ReloadFromSource:
            return Standard(QStyle::SP_BrowserReload);
        case cmd::Close:
            return Standard(QStyle::SP_DialogCloseButton);
        case cmd::Exit:
            return Standard(QStyle::SP_DialogCancelButton);
        case cmd::LayoutForce:
            return Graph({{16, 16}, {6, 8}, {27, 7}, {7, 26}, {26, 25}, {16, 4}},
                         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 5}});
        case cmd::LayoutForest:
            return Graph({{16, 5}, {7, 16}, {25, 16}, {4, 27}, {12, 27}, {25, 27}},
                         {{0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}, true);
        case cmd::LayoutOrthogonal:
            return Orthogonal();
        case cmd::LayoutEnergy:
            return Graph({{9, 9}, {23, 9}, {9, 23}, {23, 23}, {16, 16}},
                         {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 0}, {4, 3}});
        case cmd::LayoutCircular:
            return Graph({{16, 4}, {27, 12}, {23, 26}, {9, 26}, {5, 12}},
                         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}});
        case cmd::Layout3D:
            return Sphere();
        case cmd::ZoomIn:
            return Magnifier(QStringLiteral("+"));
        case cmd::ZoomOut:
            return Magnifier(QStringLiteral("-"));
        case cmd::ZoomRealSize:
            return Magnifier(QStringLiteral("1:1"));
        case cmd::ZoomFit:
            return Magnifier(QStringLiteral("[ ]"));
        case cmd::GraphPrefixes:
        case cmd::GlobalPrefixes:
            return Standard(QStyle::SP_FileDialogDetailedView);
        case cmd::MiniMap:
            return Standard(QStyle::SP_FileDialogContentsView);
        case cmd::FullScreen:
            return Frames(true);
        case cmd::WindowsManager:
            return Frames(false);
        case cmd::SelectionBack:
            return Standard(QStyle::SP_ArrowBack);
        case cmd::SelectionForward:
            return Standard(QStyle::SP_ArrowForward);
        case cmd::SelectResources:
        case cmd::SelectLiterals:
            return Standard(QStyle::SP_FileDialogListView);
        case cmd::AddResources:
        case cmd::AddLiterals:
            return Standard(QStyle::SP_FileDialogNewFolder);
        case cmd::InEdges:
            return Edges3(true, false);
        case cmd::OutEdges:
            return Edges3(false, true);
        case cmd::InOutEdges:
            return Edges3(true, true);
        case cmd::RefreshLayout:
            return Standard(QStyle::SP_BrowserReload);
        case cmd::SaveStyle:
            return Standard(QStyle::SP_DialogSaveButton);
        case cmd::SaveStyleAs:
            return Standard(QStyle::SP_DialogSaveButton);
        case cmd::FontNormal:
            return Letter(QStringLiteral("N"), false, false);
        case cmd::FontBold:
            return Letter(QStringLiteral("B"), true, false);
        case cmd::FontItalic:
            return Letter(QStringLiteral("I"), false, true);
        case cmd::ExportRdf:
        case cmd::ExportSvg:
        case cmd::ExportGif:
        case cmd::ExportPng:
        case cmd::ExportJpeg:
            return Standard(QStyle::SP_FileIcon);
        case cmd::About:
            return Standard(QStyle::SP_MessageBoxInformation);
        case cmd::FindInStore:
            return Standard(QStyle::SP_FileDialogContentsView);
        case cmd::DetailsPane:
            return Standard(QStyle::SP_FileDialogDetailedView);
        // Null icon for ids without a picture.
        default:
            return {};
    }
}

}  // namespace ui
