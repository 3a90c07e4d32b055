#include "render/Scene3D.h"

#include "render/LabelPlacement.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace render {

namespace {

using Matrix = std::array<double, 16>;  // column-major, as OpenGL keeps it

Matrix Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix c{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            c[column * 4 + row] = sum;
        }
    }
    return c;
}

Matrix Translation(double x, double y, double z) {
    Matrix m = Identity();
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

// glRotate about a unit axis.
Matrix Rotation(double degrees, double x, double y, double z) {
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    Matrix m = Identity();
    m[0] = x * x * (1 - c) + c, m[4] = x * y * (1 - c) - z * s, m[8] = x * z * (1 - c) + y * s;
    m[1] = y * x * (1 - c) + z * s, m[5] = y * y * (1 - c) + c, m[9] = y * z * (1 - c) - x * s;
    m[2] = x * z * (1 - c) - y * s, m[6] = y * z * (1 - c) + x * s, m[10] = z * z * (1 - c) + c;
    return m;
}

// gluLookAt from (10, 10, 10) at the origin, y up.
Matrix LookAt() {
    const double e = 1 / std::sqrt(3.0);
    const double f[3] = {-e, -e, -e};                                               // forward
    double s[3] = {f[1] * 0 - f[2] * 1, f[2] * 0 - f[0] * 0, f[0] * 1 - f[1] * 0};  // f x up
    const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& u : s)
        u /= sl;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                         s[0] * f[1] - s[1] * f[0]};  // s x f
    Matrix m = Identity();
    m[0] = s[0], m[4] = s[1], m[8] = s[2];
    m[1] = u[0], m[5] = u[1], m[9] = u[2];
    m[2] = -f[0], m[6] = -f[1], m[10] = -f[2];
    return Multiply(m, Translation(-10, -10, -10));
}

Matrix Perspective(double fieldOfView, double aspect, double zNear, double zFar) {
    const double f = 1 / std::tan(fieldOfView * M_PI / 360);
    Matrix m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1;
    m[14] = 2 * zFar * zNear / (zNear - zFar);
    return m;
}

}  // namespace

Scene3D MakeScene3D(layout::VisualGraph& graph, std::vector<layout::Point3> positions) {
    Scene3D scene;
    scene.positions = std::move(positions);
    std::unordered_map<const layout::CGraphNode*, int> index;
    int i = 0;
    for (layout::CGraphNode& node : graph) {
        node.index3d = i;
        index.emplace(&node, i++);
        scene.labels.emplace_back(node.Label());
        scene.degree.push_back(static_cast<int>(node.links.size()));
    }
    i = 0;
    for (const layout::CGraphNode& node : graph) {
        for (const layout::CGraphLink& link : node.links) {
            auto target = index.find(link.target);
            if (target != index.end())
                scene.links.emplace_back(i, target->second);
        }
        ++i;
    }
    scene.positions.resize(scene.labels.size());
    return scene;
}

void Camera3D::Press(QPoint at, bool control) {
    mouseMode = control ? Move : Rotate;
    lastMouse = at;
}

bool Camera3D::MoveTo(QPoint at) {
    const QPoint delta = at - lastMouse;
    switch (mouseMode) {
        case None:
            return false;
        case Move:
            translation[0] += delta.x() * kMoveSpeed;
            translation[1] -= delta.y() * kMoveSpeed;
            break;
        case Rotate:
            rotation[1] += delta.x() * kRotationSpeed;
            rotation[0] += delta.y() * kRotationSpeed;
            break;
    }
    lastMouse = at;
    return true;
}

void Camera3D::Wheel(bool forward) {
    // A fitted field of view need not be a multiple of 5: the steps stop at the bounds.
    fieldOfView = std::clamp(fieldOfView + (forward ? 5 : -5), kMinFieldOfView, kMaxFieldOfView);
}

namespace {

// A window point and its distance along the view (the clip w: larger is farther).
struct Projected {
    QPointF at;
    double depth;
};

Matrix Rotations(const Camera3D& camera) {
    return Multiply(
        Multiply(Rotation(camera.rotation[0], 1, 0, 0), Rotation(camera.rotation[1], 0, 1, 0)),
        Rotation(camera.rotation[2], 0, 0, 1));
}

std::array<double, 3> Apply(const Matrix& m, std::array<double, 3> p) {
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
    return out;
}

std::optional<Projected> Project(const Camera3D& camera, QSize size, layout::Point3 p) {
    if (size.isEmpty())
        return std::nullopt;
    const Matrix model = Multiply(
        Multiply(LookAt(),
                 Translation(camera.translation[0], camera.translation[1], camera.translation[2])),
        Rotations(camera));
    const Matrix all = Multiply(
        Perspective(camera.fieldOfView, double(size.width()) / size.height(), 0.1, 100), model);
    double clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = all[row] * p.x + all[4 + row] * p.y + all[8 + row] * p.z + all[12 + row];
    const double w = clip[3];
    // Like a raster position: nothing outside the view volume.
    if (!(w > 0))
        return std::nullopt;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(clip[a]) > w)
            return std::nullopt;
    }
    return Projected{
        QPointF((clip[0] / w + 1) / 2 * size.width(), (1 - clip[1] / w) / 2 * size.height()), w};
}

}  // namespace

void FitCamera(Camera3D& camera, const Scene3D& scene, QSize size) {
    if (scene.Empty() || size.isEmpty())
        return;
    // The nodes as turned by the camera; the shift then moves them in the
    // scene's own axes, before the look from (10, 10, 10).
    const Matrix turn = Rotations(camera);
    std::vector<std::array<double, 3>> turned;
    turned.reserve(scene.positions.size());
    std::array<double, 3> low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
    for (const layout::Point3& p : scene.positions) {
        turned.push_back(Apply(turn, {p.x, p.y, p.z}));
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], turned.back()[a]);
            high[a] = std::max(high[a], turned.back()[a]);
        }
    }
    std::array<double, 3> shift{};
    for (int a = 0; a < 3; ++a)
        shift[a] = -(low[a] + high[a]) / 2;
    // The box's middle is not the picture's middle under perspective: move the
    // scene across the view until the nodes' directions from the eye are
    // balanced left and right, up and down.
    const Matrix look = LookAt();
    const std::array<double, 3> right{look[0], look[4], look[8]}, up{look[1], look[5], look[9]};
    const double distance = std::sqrt(300.0);  // from the eye to the point it looks at
    double halfX = 0, halfY = 0;
    for (int round = 0; round < 6; ++round) {
        double leftmost = 1e300, rightmost = -1e300, lowest = 1e300, highest = -1e300;
        for (const auto& q : turned) {
            const auto eye = Apply(look, {q[0] + shift[0], q[1] + shift[1], q[2] + shift[2]});
            const double depth = std::max(-eye[2], 0.1);
            leftmost = std::min(leftmost, eye[0] / depth);
            rightmost = std::max(rightmost, eye[0] / depth);
            lowest = std::min(lowest, eye[1] / depth);
            highest = std::max(highest, eye[1] / depth);
        }
        const double moveX = -(leftmost + rightmost) / 2 * distance;
        const double moveY = -(lowest + highest) / 2 * distance;
        halfX = (rightmost - leftmost) / 2;
        halfY = (highest - lowest) / 2;
        for (int a = 0; a < 3; ++a)
            shift[a] += moveX * right[a] + moveY * up[a];
    }
    for (int a = 0; a < 3; ++a)
        camera.translation[a] = shift[a];
    // A tenth of air round the nodes, for the spheres and the labels.
    const double aspect = double(size.width()) / size.height();
    const double need = std::max(halfY, halfX / aspect) * 1.1;
    camera.fieldOfView = std::clamp(2 * std::atan(need) * 180 / M_PI, Camera3D::kMinFieldOfView,
                                    Camera3D::kMaxFieldOfView);
}

std::optional<QPointF> ProjectToWindow(const Camera3D& camera, QSize size, layout::Point3 p) {
    if (auto projected = Project(camera, size, p))
        return projected->at;
    return std::nullopt;
}

void DrawLabels3D(QPainter& painter, const Scene3D& scene, const Camera3D& camera, QSize size) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Nearest first; a label that would cover one already drawn is left out,
    // so a crowd shows the labels of its front nodes instead of a smear.
    struct Candidate {
        std::size_t node;
        Projected where;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < scene.positions.size(); ++i) {
        if (scene.labels[i].empty())
            continue;
        if (auto where = Project(camera, size, scene.positions[i]))
            candidates.push_back({i, *where});
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.where.depth < b.where.depth; });
    const QFontMetricsF metrics(font);
    LabelSpace taken;  // through a grid: each label looks only at its neighbours
    for (const Candidate& candidate : candidates) {
        QString text = QString::fromStdString(scene.labels[candidate.node]);
        for (QChar& c : text) {
            if (c == u'\n' || c == u'\r' || c == u'\t')
                c = u' ';
        }
        // The text's box from its base line, with a pixel of air around it.
        const QRectF box = QRectF(candidate.where.at.x(), candidate.where.at.y() - metrics.ascent(),
                                  metrics.horizontalAdvance(text), metrics.height())
                               .adjusted(-1, -1, 1, 1);
        if (!taken.IsFree(box))
            continue;
        taken.Take(box);
        painter.drawText(candidate.where.at, text);
    }
}

}  // namespace render
