#pragma once
// A graph view window on a hand-placed drawing, shown on the offscreen platform.
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "../render/GraphFixture.h"
#include "ui/drawing/CGraphCtrl.h"

namespace ui::test {

using namespace render::test;
using render::DrawingObjects;
using render::RebuildDrawingObjects;

struct ViewFixture {
    layout::VisualGraph graph;
    DrawingObjects objects;
    CGraphCtrl view;
    GraphScene scene;

    // A 2000 x 1000 drawing with a red box at (100, 100) and a literal at (1500, 800).
    explicit ViewFixture(QSize windowSize = QSize(400, 300)) {
        style::CDrawStyle style;
        style.resources.fill = 0xFFFF0000;
        style.resources.textColour = 0;
        objects = RebuildDrawingObjects(style);
        AddResource(graph, "http://example.org/a", 100, 100, 100, 50);
        AddLiteral(graph, "hello", "http://www.w3.org/2001/XMLSchema#string", 1500, 800, 100, 50);
        scene.graph = &graph;
        scene.objects = &objects;
        scene.extent = QSize(2000, 1000);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(windowSize);
        view.SetScene(scene);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        view.LayoutApplied();
    }
};

}  // namespace ui::test
