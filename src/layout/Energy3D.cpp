#include "layout/Energy3D.h"

#include <algorithm>
#include <cmath>

namespace layout {

namespace {

// Nodes of the highest degrees that skip the grid: their cut-off radius would
// make every cell as large as theirs.
constexpr std::size_t kMaxHeavyNodes = 64;
// Cell coordinates are packed into 21 bits each.
constexpr double kMaxCellsPerAxis = 2000000.0;

// The difference a - b of two points of three coordinates.
struct Offset {
    double dx, dy, dz;
    double SquaredLength() const { return dx * dx + dy * dy + dz * dz; }
};

inline Offset OffsetBetween(const double* a, const double* b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// A pull along the offset of a pair: `coefficient` times the offset is added
// to a's gradient and taken from b's.
inline void AddPull(double* ga, double* gb, double coefficient, const Offset& d) {
    ga[0] += coefficient * d.dx;
    ga[1] += coefficient * d.dy;
    ga[2] += coefficient * d.dz;
    gb[0] -= coefficient * d.dx;
    gb[1] -= coefficient * d.dy;
    gb[2] -= coefficient * d.dz;
}

// The spring of a pair `r` apart with rest length `d0`: its energy is added
// to `energy`; returns the coefficient of its pull.
inline double SpringPull(double r, double d0, double& energy) {
    const double stretch = (r - d0) / d0;
    energy += stretch * stretch;
    // Two nodes at the same point have no direction to pull in.
    return r > 0 ? 2 * (r - d0) / (r * d0 * d0) : 0.0;
}

// Adds the spring of i towards j.
inline void Spring(const double* v, double* gradient, int i, int j, double d0, double& energy) {
    const Offset d = OffsetBetween(&v[3 * i], &v[3 * j]);
    const double coefficient = SpringPull(std::sqrt(d.SquaredLength()), d0, energy);
    AddPull(&gradient[3 * i], &gradient[3 * j], coefficient, d);
}

// Sorts (cell key, node) pairs by key, then node. Keys pack three cell
// coordinates of 21 bits; when the cells the nodes span are not many more
// than the nodes, a counting sort over them is far quicker than a comparison
// sort. Both give the same order.
void SortByCell(std::vector<std::pair<std::uint64_t, int>>& keyed, std::vector<int>& counts,
                std::vector<std::pair<std::uint64_t, int>>& scratch) {
    const std::uint64_t mask = (std::uint64_t{1} << 21) - 1;
    std::uint64_t size[3] = {0, 0, 0};
    for (const auto& entry : keyed) {
        size[0] = std::max(size[0], (entry.first >> 42) + 1);
        size[1] = std::max(size[1], ((entry.first >> 21) & mask) + 1);
        size[2] = std::max(size[2], (entry.first & mask) + 1);
    }
    const double cells = double(size[0]) * double(size[1]) * double(size[2]);
    if (cells > 4.0 * double(keyed.size()) + 4096) {
        std::sort(keyed.begin(), keyed.end());
        return;
    }
    auto dense = [&](std::uint64_t key) {
        return static_cast<std::size_t>(((key >> 42) * size[1] + ((key >> 21) & mask)) * size[2] +
                                        (key & mask));
    };
    counts.assign(static_cast<std::size_t>(cells) + 1, 0);
    for (const auto& entry : keyed)
        ++counts[dense(entry.first) + 1];
    for (std::size_t c = 1; c < counts.size(); ++c)
        counts[c] += counts[c - 1];
    // Stable: the nodes of a cell keep their (increasing) order.
    scratch.resize(keyed.size());
    for (const auto& entry : keyed)
        scratch[static_cast<std::size_t>(counts[dense(entry.first)]++)] = entry;
    keyed.swap(scratch);
}

}  // namespace

double RepulsionCutoffFactor() {
    static const double factor = std::sqrt(2.0 * std::log(1e9));
    return factor;
}

ExactEnergy3D::ExactEnergy3D(const Graph3D& graph, EnergyParameters parameters)
    : m_graph(graph), m_parameters(parameters) {
    const std::size_t n = graph.size();
    m_links.assign(n * n, false);
    for (std::size_t i = 0; i < n; ++i) {
        for (int k = graph.firstTarget[i]; k < graph.firstTarget[i + 1]; ++k)
            m_links[static_cast<std::size_t>(graph.targets[static_cast<std::size_t>(k)]) * n + i] =
                true;
    }
}

double ExactEnergy3D::Evaluate(const std::vector<double>& v, std::vector<double>& gradient) const {
    const std::size_t n = m_graph.size();
    gradient.assign(v.size(), 0.0);
    const double L = m_parameters.restLength;
    const double R = m_parameters.repulsion;
    double energy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const Offset d = OffsetBetween(&v[3 * i], &v[3 * j]);
            const double r = std::sqrt(d.SquaredLength());
            const double d0 = RestLength(m_graph.degree[i], m_graph.degree[j], L);
            double coefficient = 0;
            if (m_links[j * n + i])
                coefficient = SpringPull(r, d0, energy);
            const double g = std::exp(-0.5 * (r / d0) * (r / d0));
            energy += R * g;
            coefficient -= R * g / (d0 * d0);
            AddPull(&gradient[3 * i], &gradient[3 * j], coefficient, d);
        }
    }
    return energy;
}

CutoffEnergy3D::CutoffEnergy3D(const Graph3D& graph, EnergyParameters parameters)
    : m_graph(graph), m_parameters(parameters) {
    const std::size_t n = graph.size();
    m_isHeavy.assign(n, 0);
    if (n > kMaxHeavyNodes) {
        std::vector<int> degrees = graph.degree;
        std::nth_element(degrees.begin(), degrees.begin() + kMaxHeavyNodes, degrees.end(),
                         std::greater<int>());
        m_lightMaxDegree = degrees[kMaxHeavyNodes];
    } else {
        m_lightMaxDegree = n ? *std::max_element(graph.degree.begin(), graph.degree.end()) : 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (graph.degree[i] > m_lightMaxDegree) {
            m_heavy.push_back(static_cast<int>(i));
            m_isHeavy[i] = 1;
        }
    }
}

// The Gaussian repulsion of one pair whose rest length is `d0`, for both
// ordered pairs at once: its energy is added to `energy`, its pull to the two
// gradients. Pairs beyond the cut-off add nothing.
inline void CutoffEnergy3D::RepelAt(const double* pa, const double* pb, double d0, double* ga,
                                    double* gb, double& energy) {
    const Offset d = OffsetBetween(pa, pb);
    const double r2 = d.SquaredLength();
    const double d02 = d0 * d0;
    const double cutoff = RepulsionCutoffFactor();
    if (r2 > cutoff * cutoff * d02)
        return;
    ++m_pairs;
    const double g = std::exp(-0.5 * r2 / d02);
    energy += 2 * m_parameters.repulsion * g;
    AddPull(ga, gb, -2 * m_parameters.repulsion * g / d02, d);
}

inline void CutoffEnergy3D::RepelPair(const std::vector<double>& v, std::vector<double>& gradient,
                                      int i, int j, double& energy) {
    const double d0 = RestLength(m_graph.degree[i], m_graph.degree[j], m_parameters.restLength);
    RepelAt(&v[3 * i], &v[3 * j], d0, &gradient[3 * i], &gradient[3 * j], energy);
}

inline void CutoffEnergy3D::RepelSorted(int a, int b, double& energy) {
    const auto ia = 3 * static_cast<std::size_t>(a);
    const auto ib = 3 * static_cast<std::size_t>(b);
    // d0 = (deg_a + deg_b + 2) L = (deg_a + 1) L + (deg_b + 1) L.
    const double d0 = m_sortedHalfRest[static_cast<std::size_t>(a)] +
                      m_sortedHalfRest[static_cast<std::size_t>(b)];
    RepelAt(&m_sortedPositions[ia], &m_sortedPositions[ib], d0, &m_sortedGradient[ia],
            &m_sortedGradient[ib], energy);
}

double CutoffEnergy3D::Evaluate(const std::vector<double>& v, std::vector<double>& gradient) {
    const int n = static_cast<int>(m_graph.size());
    gradient.assign(v.size(), 0.0);
    m_pairs = 0;
    double energy = 0;
    if (n == 0)
        return 0;

    const double L = m_parameters.restLength;
    for (int i = 0; i < n; ++i) {
        for (int k = m_graph.firstTarget[static_cast<std::size_t>(i)];
             k < m_graph.firstTarget[static_cast<std::size_t>(i) + 1]; ++k) {
            const int j = m_graph.targets[static_cast<std::size_t>(k)];
            Spring(v.data(), gradient.data(), i, j,
                   RestLength(m_graph.degree[static_cast<std::size_t>(i)],
                              m_graph.degree[static_cast<std::size_t>(j)], L),
                   energy);
        }
    }

    // The heavy nodes against everyone (each heavy pair once).
    for (std::size_t h = 0; h < m_heavy.size(); ++h) {
        const int i = m_heavy[h];
        for (int j = 0; j < n; ++j) {
            if (j == i || (m_isHeavy[static_cast<std::size_t>(j)] && j < i))
                continue;
            RepelPair(v, gradient, i, j, energy);
        }
    }

    // The others through the grid: a pair of them is never farther apart than
    // one cell when it still repels.
    double low[3] = {0, 0, 0};
    double high[3] = {0, 0, 0};
    bool first = true;
    for (int i = 0; i < n; ++i) {
        if (m_isHeavy[static_cast<std::size_t>(i)])
            continue;
        for (int a = 0; a < 3; ++a) {
            const double u = v[3 * static_cast<std::size_t>(i) + a];
            low[a] = first ? u : std::min(low[a], u);
            high[a] = first ? u : std::max(high[a], u);
        }
        first = false;
    }
    if (first)
        return energy;
    double cell = RepulsionCutoffFactor() * RestLength(m_lightMaxDegree, m_lightMaxDegree, L);
    for (int a = 0; a < 3; ++a)
        cell = std::max(cell, (high[a] - low[a]) / kMaxCellsPerAxis);
    auto keyOf = [](std::uint64_t cx, std::uint64_t cy, std::uint64_t cz) {
        return (cx << 42) | (cy << 21) | cz;
    };
    // Cell coordinates start at 1 so that the neighbours at -1 stay unsigned.
    auto cellOf = [&](double u, int a) {
        return static_cast<std::uint64_t>((u - low[a]) / cell) + 1;
    };
    m_keyed.clear();
    for (int i = 0; i < n; ++i) {
        if (m_isHeavy[static_cast<std::size_t>(i)])
            continue;
        const std::size_t b = 3 * static_cast<std::size_t>(i);
        m_keyed.emplace_back(keyOf(cellOf(v[b], 0), cellOf(v[b + 1], 1), cellOf(v[b + 2], 2)), i);
    }
    SortByCell(m_keyed, m_counts, m_scratch);
    m_order.resize(m_keyed.size());
    m_sortedPositions.resize(3 * m_keyed.size());
    m_sortedGradient.assign(3 * m_keyed.size(), 0.0);
    m_sortedHalfRest.resize(m_keyed.size());
    m_cells.clear();
    for (std::size_t k = 0; k < m_keyed.size(); ++k) {
        const int i = m_keyed[k].second;
        m_order[k] = i;
        for (int a = 0; a < 3; ++a)
            m_sortedPositions[3 * k + a] = v[3 * static_cast<std::size_t>(i) + a];
        m_sortedHalfRest[k] = (m_graph.degree[static_cast<std::size_t>(i)] + 1) * L;
        if (m_cells.empty() || m_cells.back().key != m_keyed[k].first)
            m_cells.push_back({m_keyed[k].first, static_cast<int>(k), static_cast<int>(k)});
        m_cells.back().end = static_cast<int>(k) + 1;
    }
    // The neighbour cells of larger key, each pair of cells once: for each of
    // the nine (x, y) columns around a cell, the cells from z - 1 to z + 1.
    // Their keys are the cell's own plus a fixed offset, so as the cells are
    // visited in key order, one cursor per column only ever moves forward.
    struct Column {
        std::uint64_t offset;  // key(x + dx, y + dy, z) - key(x, y, z), modulo 2^64
        std::size_t cursor = 0;
    };
    Column columns[9];
    {
        int c = 0;
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                columns[c++].offset = static_cast<std::uint64_t>(dx * (std::int64_t{1} << 42) +
                                                                 dy * (std::int64_t{1} << 21));
    }
    for (const Cell& cellA : m_cells) {
        // Pairs inside the cell.
        for (int a = cellA.begin; a < cellA.end; ++a) {
            for (int b = a + 1; b < cellA.end; ++b)
                RepelSorted(a, b, energy);
        }
        for (Column& column : columns) {
            // Cell coordinates start at 1, so z - 1 never leaves its field.
            const std::uint64_t centre = cellA.key + column.offset;
            const std::uint64_t from = std::max(centre - 1, cellA.key + 1);
            const std::uint64_t to = centre + 1;
            if (from > to)
                continue;
            std::size_t& at = column.cursor;
            while (at < m_cells.size() && m_cells[at].key < from)
                ++at;
            for (std::size_t k = at; k < m_cells.size() && m_cells[k].key <= to; ++k) {
                const Cell& cellB = m_cells[k];
                for (int a = cellA.begin; a < cellA.end; ++a) {
                    for (int b = cellB.begin; b < cellB.end; ++b)
                        RepelSorted(a, b, energy);
                }
            }
        }
    }
    for (std::size_t k = 0; k < m_order.size(); ++k) {
        const std::size_t i = static_cast<std::size_t>(m_order[k]);
        for (int a = 0; a < 3; ++a)
            gradient[3 * i + a] += m_sortedGradient[3 * k + a];
    }
    return energy;
}

}  // namespace layout
