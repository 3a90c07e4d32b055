#include "layout/MultilevelForce.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "layout/BarnesHut.h"
#include "layout/Parallel.h"

namespace layout {

namespace {

// Repulsion over attraction: with forces C K^2 / d and d^2 / K two linked
// nodes rest at C^(1/3) K; the drawing is scaled to the wanted length after.
constexpr float kRepulsion = 0.2f;
constexpr float kTheta = 1.0f;
constexpr float kCooling = 0.9f;
constexpr int kCoarsestNodes = 50;
// Below this a level runs on one thread: starting threads costs more than it saves.
constexpr int kThreadedNodes = 4000;
// A node whose neighbours are all taken joins the lightest of their groups,
// up to this many nodes in one group.
constexpr int kMostInGroup = 12;

// One level of the hierarchy: adjacency in compressed rows, weights are the
// number of links between two (groups of) nodes, masses the nodes' relative areas.
struct Level {
    std::vector<int> start;  // n + 1
    std::vector<int> adjacent;
    std::vector<float> weight;
    std::vector<float> mass;
    std::vector<int> parent;  // the group of each node on the next coarser level

    int Size() const { return static_cast<int>(mass.size()); }
};

struct Link {
    int from, to;
    float weight;
};

// Fills the rows of `level` from links given in both directions: self-links
// dropped, repeated links merged into one of summed weight.
void SetRows(Level& level, std::vector<Link>& links) {
    const int n = level.Size();
    level.start.assign(n + 1, 0);
    for (const Link& l : links)
        ++level.start[l.from + 1];
    std::partial_sum(level.start.begin(), level.start.end(), level.start.begin());
    std::vector<int> fill(level.start.begin(), level.start.end() - 1);
    std::vector<std::pair<int, float>> rows(links.size());
    for (const Link& l : links)
        rows[fill[l.from]++] = {l.to, l.weight};
    links.clear();
    links.shrink_to_fit();
    level.adjacent.clear();
    level.weight.clear();
    std::vector<int> merged(n + 1, 0);
    for (int u = 0; u < n; ++u) {
        auto first = rows.begin() + level.start[u], last = rows.begin() + level.start[u + 1];
        std::sort(first, last, [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = first; it != last; ++it) {
            if (it->first == u)
                continue;
            if (level.adjacent.size() > static_cast<size_t>(merged[u]) &&
                level.adjacent.back() == it->first)
                level.weight.back() += it->second;
            else
                level.adjacent.push_back(it->first), level.weight.push_back(it->second);
        }
        merged[u + 1] = static_cast<int>(level.adjacent.size());
    }
    level.start = std::move(merged);
}

Level FinestLevel(const EngineGraph& graph) {
    Level level;
    const size_t n = graph.sizes.size();
    std::vector<float> areas(n);
    for (size_t i = 0; i < n; ++i)
        areas[i] = std::max(graph.sizes[i].x * graph.sizes[i].y, 1.0f);
    std::vector<float> sorted = areas;
    std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.end());
    const float typical = n ? sorted[n / 2] : 1.0f;
    level.mass.resize(n);
    for (size_t i = 0; i < n; ++i)
        level.mass[i] = std::max(areas[i] / typical, 0.25f);
    std::vector<Link> links;
    links.reserve(2 * graph.edges.size());
    for (const EngineEdge& e : graph.edges) {
        links.push_back({e.source, e.target, 1.0f});
        links.push_back({e.target, e.source, 1.0f});
    }
    SetRows(level, links);
    return level;
}

// Pairs each node with the unpaired neighbour it is most strongly linked to
// (for their masses); a node whose neighbours are all paired joins the
// lightest of their groups. Lightly linked nodes choose first.
Level Coarsen(Level& fine) {
    const int n = fine.Size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return fine.start[a + 1] - fine.start[a] < fine.start[b + 1] - fine.start[b];
    });
    fine.parent.assign(n, -1);
    std::vector<float> groupMass;
    std::vector<int> groupSize;
    for (int u : order) {
        if (fine.parent[u] >= 0)
            continue;
        int best = -1;
        float bestScore = -1;
        for (int k = fine.start[u]; k < fine.start[u + 1]; ++k) {
            const int v = fine.adjacent[k];
            if (fine.parent[v] >= 0)
                continue;
            const float score = fine.weight[k] / (fine.mass[u] * fine.mass[v]);
            if (score > bestScore)
                best = v, bestScore = score;
        }
        if (best >= 0) {
            fine.parent[u] = fine.parent[best] = static_cast<int>(groupMass.size());
            groupMass.push_back(fine.mass[u] + fine.mass[best]);
            groupSize.push_back(2);
            continue;
        }
        int lightest = -1;
        for (int k = fine.start[u]; k < fine.start[u + 1]; ++k) {
            const int g = fine.parent[fine.adjacent[k]];
            if (groupSize[g] < kMostInGroup && (lightest < 0 || groupMass[g] < groupMass[lightest]))
                lightest = g;
        }
        if (lightest >= 0) {
            fine.parent[u] = lightest;
            groupMass[lightest] += fine.mass[u];
            ++groupSize[lightest];
        } else {
            fine.parent[u] = static_cast<int>(groupMass.size());
            groupMass.push_back(fine.mass[u]);
            groupSize.push_back(1);
        }
    }
    Level coarse;
    coarse.mass = std::move(groupMass);
    std::vector<Link> links;
    links.reserve(fine.adjacent.size());
    for (int u = 0; u < n; ++u)
        for (int k = fine.start[u]; k < fine.start[u + 1]; ++k) {
            const int a = fine.parent[u], b = fine.parent[fine.adjacent[k]];
            if (a != b)
                links.push_back({a, b, fine.weight[k]});
        }
    SetRows(coarse, links);
    return coarse;
}

// Moves the nodes of one level along their forces with an adaptive step:
// it grows while the energy keeps falling and shrinks when it does not.
void Refine(const Level& level, std::vector<PointF>& positions, float k, float step, int iterations,
            int threads, const std::vector<char>& pinned) {
    const int n = level.Size();
    if (n < 2)
        return;
    BarnesHutTree tree;
    std::vector<PointF> forces(n);
    const float strength = kRepulsion * k * k;
    double previousEnergy = INFINITY;
    int progress = 0;
    for (int iteration = 0; iteration < iterations && step > 0.01f * k; ++iteration) {
        tree.Build(positions, level.mass);
        InParallel(n, threads, kThreadedNodes, [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                const PointF p = positions[i];
                PointF f = tree.Repulsion(i, p, strength * level.mass[i], kTheta);
                for (int e = level.start[i]; e < level.start[i + 1]; ++e) {
                    const PointF q = positions[level.adjacent[e]];
                    const float dx = q.x - p.x, dy = q.y - p.y;
                    const float pull = level.weight[e] * std::sqrt(dx * dx + dy * dy) / k;
                    f.x += dx * pull, f.y += dy * pull;
                }
                forces[i] = f;
            }
        });
        double energy = 0;
        for (int i = 0; i < n; ++i) {
            const double length2 =
                double(forces[i].x) * forces[i].x + double(forces[i].y) * forces[i].y;
            energy += length2;
            if (length2 <= 0 || (!pinned.empty() && pinned[i]))
                continue;
            const float scale = step / static_cast<float>(std::sqrt(length2));
            positions[i].x += forces[i].x * scale;
            positions[i].y += forces[i].y * scale;
        }
        if (energy < previousEnergy) {
            if (++progress >= 5)
                progress = 0, step /= kCooling;
        } else {
            progress = 0;
            step *= kCooling;
        }
        previousEnergy = energy;
    }
}

// Iterations for a level of n nodes: the coarsest converge from scratch,
// finer ones only settle what their coarser drawing started.
int IterationsFor(int n, bool coarsest) {
    if (coarsest)
        return 300;
    if (n <= 10000)
        return 100;
    return n <= 100000 ? 60 : 40;
}

// Scales the drawing about its centre so that the median link is `length` long.
void ScaleToEdgeLength(const Level& level, std::vector<PointF>& positions, float length) {
    std::vector<float> lengths;
    for (int u = 0; u < level.Size(); ++u)
        for (int e = level.start[u]; e < level.start[u + 1]; ++e)
            if (level.adjacent[e] > u) {
                const PointF a = positions[u], b = positions[level.adjacent[e]];
                lengths.push_back(std::hypot(a.x - b.x, a.y - b.y));
            }
    if (lengths.empty())
        return;
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    const float median = lengths[lengths.size() / 2];
    if (median <= 0)
        return;
    const float factor = length / median;
    for (PointF& p : positions)
        p = {p.x * factor, p.y * factor};
}

}  // namespace

std::vector<PointF> MultilevelForceLayout(const EngineGraph& graph,
                                          const MultilevelSettings& settings) {
    const int n = static_cast<int>(graph.sizes.size());
    const int threads = ThreadCount(settings.threads);
    const float k = std::max(settings.edgeLength, 1.0f);
    std::vector<Level> levels;
    levels.push_back(FinestLevel(graph));
    if (!settings.pinned.empty() && settings.positions.size() == static_cast<size_t>(n)) {
        // Around pinned nodes: one level, from the given places.
        std::vector<PointF> positions = settings.positions;
        Refine(levels[0], positions, k, k, IterationsFor(n, false), threads, settings.pinned);
        return positions;
    }
    while (levels.back().Size() > kCoarsestNodes) {
        Level coarse = Coarsen(levels.back());
        // Stop when merging no longer shrinks the graph much (few links left).
        const bool stalled = coarse.Size() > levels.back().Size() * 0.9;
        levels.push_back(std::move(coarse));
        if (stalled)
            break;
    }
    // The coarsest drawing starts from random places in a square that holds it.
    const Level& coarsest = levels.back();
    std::vector<PointF> positions(coarsest.Size());
    std::mt19937 random(1);
    const float side = k * std::sqrt(static_cast<float>(coarsest.Size()) + 1);
    std::uniform_real_distribution<float> place(0, side);
    for (PointF& p : positions)
        p = {place(random), place(random)};
    const std::vector<char> none;
    Refine(coarsest, positions, k, side / 4, IterationsFor(coarsest.Size(), true), threads, none);
    for (size_t l = levels.size() - 1; l-- > 0;) {
        const Level& fine = levels[l];
        std::vector<PointF> finer(fine.Size());
        // Members of a group start at its place, a little apart.
        for (int i = 0; i < fine.Size(); ++i) {
            const PointF p = positions[fine.parent[i]];
            const float angle = 2.399963f * static_cast<float>(i);
            finer[i] = {p.x + 0.1f * k * std::cos(angle), p.y + 0.1f * k * std::sin(angle)};
        }
        positions = std::move(finer);
        Refine(fine, positions, k, k, IterationsFor(fine.Size(), false), threads, none);
    }
    ScaleToEdgeLength(levels[0], positions, settings.edgeLength);
    return positions;
}

}  // namespace layout
