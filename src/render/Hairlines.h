#pragma once
// Many translucent hairlines of one colour drawn at once, as a drawing zoomed
// far out draws its links: each pixel counts the lines that cross it and takes
// the colour that drawing them one over another would give it (the colour at
// 1 - (1 - alpha)^count over what lies below). Counting costs a few
// nanoseconds a pixel where a painter's line costs many times that, and a
// million links across a whole overview picture are millions of pixels each.
//
// A line's pixels depend only on its ends and the painter's scale: the same
// line comes out the same in a frame and in each tile of it.
#include <QColor>
#include <QLineF>
#include <QPainter>
#include <atomic>
#include <memory>
#include <vector>

namespace render {

// Draws `lines` (in the painter's drawing units) one device pixel wide in
// `colour`. `stop`, when set meanwhile, ends the drawing early, unfinished.
void DrawHairlines(QPainter& painter, const std::vector<QLineF>& lines, QColor colour,
                   const std::atomic<bool>* stop = nullptr);

// The same, a line at a time: a million links are counted as they are met,
// with no list of them held.
class HairlineCounter {
public:
    explicit HairlineCounter(QPainter& painter);
    ~HairlineCounter();
    HairlineCounter(const HairlineCounter&) = delete;
    HairlineCounter& operator=(const HairlineCounter&) = delete;

    void Add(const QLineF& line);
    // Draws the lines added so far in `colour`.
    void Paint(QColor colour);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace render
