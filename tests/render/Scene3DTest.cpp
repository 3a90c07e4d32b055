// The 3D view's camera rules, its projection and the picture drawn without a
// display (EGL), checked against each other.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "layout/LinkTextTable.h"
#include "layout/VisualGraphBuilder.h"
#include "render/OffscreenScene3D.h"
#include "render/Scene3D.h"

namespace render {
namespace {

TEST(Camera3DTest, DragRotatesAndControlDragMoves) {
    Camera3D camera;
    camera.Press(QPoint(100, 100), false);
    EXPECT_TRUE(camera.MoveTo(QPoint(400, 100)));  // 300 pixels right
    EXPECT_DOUBLE_EQ(camera.rotation[1], 100);
    EXPECT_TRUE(camera.MoveTo(QPoint(400, 130)));  // 30 pixels down
    EXPECT_DOUBLE_EQ(camera.rotation[0], 10);
    camera.Release();
    EXPECT_FALSE(camera.MoveTo(QPoint(0, 0)));  // no button: nothing
    EXPECT_DOUBLE_EQ(camera.rotation[1], 100);

    camera.Press(QPoint(0, 0), true);
    camera.MoveTo(QPoint(50, 100));
    EXPECT_DOUBLE_EQ(camera.translation[0], 1.0);
    EXPECT_DOUBLE_EQ(camera.translation[1], -2.0);  // down in the window is down in the scene
    EXPECT_DOUBLE_EQ(camera.rotation[1], 100);
}

TEST(Camera3DTest, FieldOfViewStaysBetween20And130InStepsOf5) {
    Camera3D camera;
    EXPECT_DOUBLE_EQ(camera.fieldOfView, 50);
    for (int i = 0; i < 30; ++i)
        camera.Wheel(true);
    EXPECT_DOUBLE_EQ(camera.fieldOfView, 130);
    camera.Wheel(false);
    EXPECT_DOUBLE_EQ(camera.fieldOfView, 125);
    for (int i = 0; i < 30; ++i)
        camera.Wheel(false);
    EXPECT_DOUBLE_EQ(camera.fieldOfView, 20);
}

TEST(Scene3DTest, ProjectionPutsTheOriginInTheMiddleAndDropsPointsBehindTheCamera) {
    const Camera3D camera;
    const auto middle = ProjectToWindow(camera, QSize(400, 300), {0, 0, 0});
    ASSERT_TRUE(middle);
    EXPECT_NEAR(middle->x(), 200, 1e-9);
    EXPECT_NEAR(middle->y(), 150, 1e-9);
    // The y axis points up on the screen.
    const auto up = ProjectToWindow(camera, QSize(400, 300), {0, 1, 0});
    ASSERT_TRUE(up);
    EXPECT_LT(up->y(), 150);
    EXPECT_FALSE(ProjectToWindow(camera, QSize(400, 300), {20, 20, 20}));
}

TEST(Scene3DTest, FitShowsEveryNodeInTheMiddleAndFillsTheWindow) {
    struct Case {
        const char* name;
        std::vector<layout::Point3> positions;
        double turnX, turnY;
        QSize window;
    } cases[] = {
        {"cube corners",
         {{-5, -5, -5}, {5, 5, 5}, {-5, 5, -5}, {5, -5, 5}, {5, -5, -5}},
         0,
         0,
         {1200, 800}},
        {"small crowd off the middle",
         {{2, 3, 1}, {3, 4, 2}, {2.5, 3, 1.5}, {3, 3.5, 1}},
         0,
         0,
         {800, 600}},
        {"turned, in a tall window",
         {{-5, 0, 0}, {5, 0, 0}, {0, 4, 1}, {1, -2, -3}},
         40,
         100,
         {300, 900}},
        {"nearly a line along the view", {{-5, -5, -4}, {0, 0, 0}, {5, 5, 4}}, 0, 0, {800, 600}},
    };
    for (const Case& c : cases) {
        Scene3D scene;
        scene.positions = c.positions;
        Camera3D camera;
        camera.rotation[0] = c.turnX;
        camera.rotation[1] = c.turnY;
        camera.translation[0] = 7;  // moved far off by the user
        FitCamera(camera, scene, c.window);
        EXPECT_DOUBLE_EQ(camera.rotation[1], c.turnY) << c.name;
        QPointF low(1e9, 1e9), high(-1e9, -1e9);
        for (const layout::Point3& p : scene.positions) {
            const auto at = ProjectToWindow(camera, c.window, p);
            ASSERT_TRUE(at) << c.name;
            low = QPointF(std::min(low.x(), at->x()), std::min(low.y(), at->y()));
            high = QPointF(std::max(high.x(), at->x()), std::max(high.y(), at->y()));
        }
        const QRectF shown(low, high);
        const QRectF window(QPointF(0, 0), QSizeF(c.window));
        EXPECT_TRUE(window.contains(shown)) << c.name;
        EXPECT_NEAR(shown.center().x(), window.center().x(), c.window.width() * 0.02) << c.name;
        EXPECT_NEAR(shown.center().y(), window.center().y(), c.window.height() * 0.02) << c.name;
        // Fitted, unless the narrowest field of view still leaves room.
        if (camera.fieldOfView > Camera3D::kMinFieldOfView) {
            EXPECT_TRUE(shown.width() > 0.8 * c.window.width() ||
                        shown.height() > 0.8 * c.window.height())
                << c.name << " " << shown.width() << " x " << shown.height();
        }
    }
    // Nothing to fit: the camera stays.
    Camera3D camera;
    FitCamera(camera, Scene3D{}, QSize(800, 600));
    EXPECT_DOUBLE_EQ(camera.fieldOfView, 50);
}

TEST(Scene3DTest, SceneFollowsTheGraphAndSetsTheIndices) {
    layout::VisualGraph graph(3);
    graph[0].SetLabel("a");
    graph[0].links.emplace_back(&graph[1], layout::MakeLinkText("p"));
    graph[0].links.emplace_back(&graph[2], layout::MakeLinkText("q"));
    graph[2].links.emplace_back(&graph[0], layout::MakeLinkText("r"));
    const Scene3D scene = MakeScene3D(graph, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(scene.degree, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(scene.links, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {2, 0}}));
    EXPECT_EQ(graph[2].index3d, 2);
    EXPECT_EQ(scene.labels[0], "a");
}

bool Dark(QRgb pixel) {
    return qGray(pixel) < 160;
}

TEST(OffscreenScene3DTest, SpheresAppearWhereTheProjectionSaysAndLabelsShowEveryCharacter) {
    Scene3D scene;
    scene.positions = {{3, 0, -3}, {-3, 0, 3}};
    scene.labels = {"", ""};
    scene.degree = {8, 0};
    scene.links = {{0, 1}};
    const Camera3D camera;
    const QSize size(320, 240);
    std::string error;
    const QImage picture = RenderScene3DImage(scene, camera, size, error);
    ASSERT_FALSE(picture.isNull()) << error;
    EXPECT_EQ(picture.pixel(2, 2), qRgb(255, 255, 255));
    for (const layout::Point3& p : scene.positions) {
        const auto at = ProjectToWindow(camera, size, p);
        ASSERT_TRUE(at);
        EXPECT_TRUE(Dark(picture.pixel(at->toPoint()))) << at->x() << "," << at->y();
    }
    // The link between them is blue.
    const QPointF middle = *ProjectToWindow(camera, size, {0, 0, 0});
    bool blue = false;
    for (int dy = -2; dy <= 2; ++dy) {
        const QColor c = picture.pixelColor(middle.toPoint() + QPoint(0, dy));
        blue = blue || (c.blue() > c.red() + 60);
    }
    EXPECT_TRUE(blue);

    // Labels are painted text: a label of non-Latin letters leaves ink too.
    scene.labels = {"\xe6\x9d\xb1\xe4\xba\xac \xc3\x84rger", ""};
    const QImage labelled = RenderScene3DImage(scene, camera, size, error);
    int changed = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            changed += labelled.pixel(x, y) != picture.pixel(x, y);
    }
    EXPECT_GT(changed, 20);
}

// More nodes big on the screen than are drawn as spheres: the others are
// drawn as discs, none is lost.
TEST(OffscreenScene3DTest, EveryNodeShowsWhenManyAreNear) {
    Scene3D scene;
    // A 12 x 12 grid in the plane facing the camera, 0.8 apart: spheres of
    // radius 0.3 (degree 8), about 17 pixels across in this picture.
    const double u[3] = {1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0};
    const double v[3] = {1 / std::sqrt(6.0), 1 / std::sqrt(6.0), -2 / std::sqrt(6.0)};
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            const double a = (i - 5.5) * 0.8, b = (j - 5.5) * 0.8;
            scene.positions.push_back(
                {a * u[0] + b * v[0], a * u[1] + b * v[1], a * u[2] + b * v[2]});
            scene.labels.push_back("");
            scene.degree.push_back(8);
        }
    }
    const Camera3D camera;
    const QSize size(1200, 900);
    std::string error;
    const QImage picture = RenderScene3DImage(scene, camera, size, error);
    ASSERT_FALSE(picture.isNull()) << error;
    for (const layout::Point3& p : scene.positions) {
        const auto at = ProjectToWindow(camera, size, p);
        ASSERT_TRUE(at);
        // Drawn (a highlight may sit on the middle, so not always dark).
        EXPECT_LT(qGray(picture.pixel(at->toPoint())), 230) << at->x() << "," << at->y();
    }
}

// The labels of `scene` drawn alone on white.
QImage LabelsOnly(const Scene3D& scene, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawLabels3D(painter, scene, Camera3D{}, size);
    return image;
}

TEST(Scene3DTest, LabelsOnlyWhereTheyFitNearestFirst) {
    const QSize size(320, 240);
    // Two nodes on the line of sight: the same window point, the near one wins.
    Scene3D pair;
    pair.positions = {{-1, -1, -1}, {1, 1, 1}};
    pair.labels = {"far away", "near by"};
    Scene3D nearOnly = pair;
    nearOnly.labels = {"", "near by"};
    EXPECT_EQ(LabelsOnly(pair, size), LabelsOnly(nearOnly, size));

    // A crowd of labels a pixel apart shows one, not a smear; labels apart all show.
    Scene3D crowd;
    for (int i = 0; i < 30; ++i) {
        crowd.positions.push_back({0.01 * i, 0, 0});
        crowd.labels.push_back("label " + std::to_string(i));
    }
    Scene3D first = crowd;
    for (size_t i = 1; i < first.labels.size(); ++i)
        first.labels[i].clear();
    const auto inked = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_LE(inked(LabelsOnly(crowd, size)), inked(LabelsOnly(first, size)) * 3 / 2);
    Scene3D apart;
    apart.positions = {{4, 0, -4}, {-4, 0, 4}};
    apart.labels = {"left", "right"};
    Scene3D one = apart;
    one.labels[1].clear();
    EXPECT_GT(inked(LabelsOnly(apart, size)), inked(LabelsOnly(one, size)) * 3 / 2);
}

TEST(OffscreenScene3DTest, EmptySceneIsWhite) {
    std::string error;
    const QImage picture = RenderScene3DImage(Scene3D{}, Camera3D{}, QSize(64, 48), error);
    ASSERT_FALSE(picture.isNull()) << error;
    EXPECT_EQ(picture.pixel(32, 24), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace render
