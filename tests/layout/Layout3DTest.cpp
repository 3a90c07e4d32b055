// The 3D energy, its cut-off form against the plain O(n^2) form, the
// minimiser and the normalisation.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <random>

#include "layout/ConjugateGradient.h"
#include "layout/Energy3D.h"
#include "layout/Graph3D.h"
#include "layout/Layout3D.h"

namespace layout {
namespace {

// Strength of the Gaussian repulsion that the expected energies assume: two nodes at distance r
// with rest length d add 2·kR·exp(−(r/d)²/2).
constexpr double kR = 4.0;

// Lays the points out as x, y, z per node, the flat layout the energies and
// CancelLeavesThePositionsAlone compare.
std::vector<double> Flat(const std::vector<Point3>& points) {
    std::vector<double> v;
    for (const Point3& p : points)
        v.insert(v.end(), {p.x, p.y, p.z});
    return v;
}

double Norm(const std::vector<double>& v) {
    double sum = 0;
    for (double u : v)
        sum += u * u;
    return std::sqrt(sum);
}

// A graph like RDF data: subjects with a few literals each, links between
// subjects, and `hubs` subjects with very many links (over the grid's cell).
Graph3D RandomGraph(int nodes, int hubs, unsigned seed) {
    // Each node gets 0 to 3 links to random targets, which may be itself or a repeat. Each of the
    // first `hubs` nodes then gets 80 more.
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> edges;
    for (int i = 0; i < nodes; ++i) {
        const int links = static_cast<int>(random() % 4);
        for (int k = 0; k < links; ++k)
            edges.emplace_back(i, static_cast<int>(random() % static_cast<unsigned>(nodes)));
    }
    for (int h = 0; h < hubs; ++h) {
        for (int k = 0; k < 80; ++k)
            edges.emplace_back(h, static_cast<int>(random() % static_cast<unsigned>(nodes)));
    }
    return MakeGraph3D(nodes, edges);
}

// Three coordinates per node, uniform over a cube of the given side centred on the origin.
std::vector<double> RandomPositions(int nodes, double side, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-side / 2, side / 2);
    std::vector<double> v(3 * static_cast<std::size_t>(nodes));
    for (double& u : v)
        u = coordinate(random);
    return v;
}

struct RestCase {
    const char* name;
    std::vector<std::pair<int, int>> edges;
    double restLength;
    // Also the multiplier of the squared stretch in the expected energy.
    int springs;  // ordered pairs with a spring
};

// The rest length follows (degree of a + degree of b + 2) × 10. One link gives degrees 1 and 0, so
// 30; a link each way gives 1 and 1, so 40. Both forms are checked at the rest length, half of it
// and twice it.
TEST(Energy3DTest, RestLengthGrowsWithTheDegreesAndALinkBothWaysCountsTwice) {
    const RestCase cases[] = {
        {"one link to a node without links", {{0, 1}}, 30.0, 1},
        {"two nodes linking each other", {{0, 1}, {1, 0}}, 40.0, 2},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Graph3D graph = MakeGraph3D(2, c.edges);
        for (double r : {c.restLength, 0.5 * c.restLength, 2.0 * c.restLength}) {
            const std::vector<double> v = {r, 0, 0, 0, 0, 0};
            const double stretch = (r - c.restLength) / c.restLength;
            const double expected =
                c.springs * stretch * stretch +
                2 * kR * std::exp(-0.5 * (r / c.restLength) * (r / c.restLength));
            std::vector<double> gradient;
            EXPECT_NEAR(ExactEnergy3D(graph, {}).Evaluate(v, gradient), expected, 1e-12);
            CutoffEnergy3D cutoff(graph, {});
            EXPECT_NEAR(cutoff.Evaluate(v, gradient), expected, 1e-12);
        }
    }
}

TEST(Energy3DTest, DegreesCountEveryLinkButSpringsOnlyDistinctOtherNodes) {
    // Node 0 links to 1 twice (two predicates) and to itself.
    const Graph3D graph = MakeGraph3D(2, {{0, 1}, {0, 1}, {0, 0}});
    // The degree counts all three links, including the duplicate and the self link; targets keep
    // node 1 once and drop the self link.
    EXPECT_EQ(graph.degree, (std::vector<int>{3, 0}));
    EXPECT_EQ(graph.targets, (std::vector<int>{1}));
    // d0 = (3 + 0 + 2) * 10 = 50: one spring, at rest at 50.
    std::vector<double> gradient;
    const std::vector<double> v = {50, 0, 0, 0, 0, 0};
    // At rest length the spring term is zero, so only the repulsion at r = d is left.
    EXPECT_NEAR(ExactEnergy3D(graph, {}).Evaluate(v, gradient), 2 * kR * std::exp(-0.5), 1e-12);
}

TEST(Energy3DTest, CoincidentNodesGiveAFiniteGradient) {
    const Graph3D graph = MakeGraph3D(2, {{0, 1}});
    // Both nodes sit at (1, 1, 1), so their distance is zero, yet the energy and every gradient
    // entry must stay finite.
    const std::vector<double> v(6, 1.0);
    std::vector<double> gradient;
    CutoffEnergy3D cutoff(graph, {});
    EXPECT_TRUE(std::isfinite(cutoff.Evaluate(v, gradient)));
    for (double g : gradient)
        EXPECT_TRUE(std::isfinite(g));
}

TEST(Energy3DTest, CutoffFormAgreesWithThePlainForm) {
    struct Case {
        int nodes;
        int hubs;
        double side;  // of the cube the nodes are spread over
    };
    // Clouds from tightly packed (every pair repels) to wide (most pairs beyond
    // the cut-off), with and without nodes of very high degree.
    const Case cases[] = {{50, 0, 1.0},   {50, 0, 2000},  {200, 0, 400},
                          {200, 3, 3000}, {500, 0, 1500}, {500, 70, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.nodes << " nodes, " << c.hubs << " hubs, side " << c.side);
        const Graph3D graph = RandomGraph(c.nodes, c.hubs, 7);
        const std::vector<double> v = RandomPositions(c.nodes, c.side, 11);
        std::vector<double> exactGradient, cutoffGradient;
        const double exact = ExactEnergy3D(graph, {}).Evaluate(v, exactGradient);
        CutoffEnergy3D cutoffEnergy(graph, {});
        const double cutoff = cutoffEnergy.Evaluate(v, cutoffGradient);
        // Energy and gradient must agree to a relative 1e-6, the gradient measured by the norm of
        // the difference.
        EXPECT_LE(std::abs(cutoff - exact), 1e-6 * std::abs(exact));
        std::vector<double> difference(exactGradient.size());
        for (std::size_t k = 0; k < difference.size(); ++k)
            difference[k] = cutoffGradient[k] - exactGradient[k];
        EXPECT_LE(Norm(difference), 1e-6 * Norm(exactGradient));
    }
}

TEST(Energy3DTest, GradientMatchesFiniteDifferences) {
    const Graph3D graph = RandomGraph(30, 1, 3);
    std::vector<double> v = RandomPositions(30, 120, 5);
    CutoffEnergy3D energy(graph, {});
    std::vector<double> gradient, unused;
    energy.Evaluate(v, gradient);
    const double h = 1e-5;
    // Central differences with h = 1e-5. Each coordinate is restored before the next, and the
    // tolerance is 1e-6 absolute plus 1e-4 of the gradient.
    for (std::size_t k = 0; k < v.size(); ++k) {
        const double saved = v[k];
        v[k] = saved + h;
        const double up = energy.Evaluate(v, unused);
        v[k] = saved - h;
        const double down = energy.Evaluate(v, unused);
        v[k] = saved;
        EXPECT_NEAR(gradient[k], (up - down) / (2 * h), 1e-6 + 1e-4 * std::abs(gradient[k]))
            << "coordinate " << k;
    }
}

TEST(Minimiser3DTest, FindsTheMinimumOfABowl) {
    // E = sum a_k (x_k - k)^2 with unequal a_k.
    const EnergyFunction bowl = [](const std::vector<double>& x, std::vector<double>& g) {
        g.assign(x.size(), 0);
        double e = 0;
        for (std::size_t k = 0; k < x.size(); ++k) {
            const double a = 1.0 + static_cast<double>(k);
            e += a * (x[k] - static_cast<double>(k)) * (x[k] - static_cast<double>(k));
            g[k] = 2 * a * (x[k] - static_cast<double>(k));
        }
        return e;
    };
    std::vector<double> x(6, 10.0);
    MinimiserSettings settings;
    settings.maxIterations = 200;
    settings.minMeanChange = 1e-12;
    const MinimiserResult result = MinimiseConjugateGradient(bowl, x, settings);
    EXPECT_LE(result.iterations, 200);
    for (std::size_t k = 0; k < x.size(); ++k)
        EXPECT_NEAR(x[k], static_cast<double>(k), 1e-6);
}

TEST(Normalise3DTest, EveryAxisWithExtentSpansTheCubeAndAFlatAxisIsOnlyShifted) {
    // Flat in z (extent 0) and nearly flat in y (extent 0.004).
    std::vector<Point3> cloud = {{1, 2, 7}, {3, 2.004, 7}, {2, 2.002, 7}};
    // x spans 1 to 3 and is mapped onto −5 to 5, so 2 goes to 0. y and z are only shifted to start
    // at −5: y by −7, so 2.004 becomes −4.996, and z by −12.
    Normalise3D(cloud);
    EXPECT_DOUBLE_EQ(cloud[0].x, -5);
    EXPECT_DOUBLE_EQ(cloud[1].x, 5);
    EXPECT_DOUBLE_EQ(cloud[2].x, 0);
    EXPECT_NEAR(cloud[0].y, -5, 1e-12);
    EXPECT_NEAR(cloud[1].y, -4.996, 1e-12);
    for (const Point3& p : cloud)
        EXPECT_DOUBLE_EQ(p.z, -5);
}

TEST(Layout3DTest, SphereOfANodeWithEightLinksIsThreeTimesAsLarge) {
    // SphereScale(8) must equal three times SphereScale(0).
    EXPECT_DOUBLE_EQ(SphereScale(8), 3 * SphereScale(0));
}

TEST(Layout3DTest, StartCloudComesFromTheRuntimeGenerator) {
    std::srand(1);
    const std::vector<Point3> cloud = StartCloud3D(2, 2.0);
    std::srand(1);
    for (const Point3& p : cloud) {
        for (double u : {p.x, p.y, p.z})
            EXPECT_DOUBLE_EQ(u, (std::rand() / 32766.0 - 0.5) * 20.0);
    }
}

// After the layout, the mean length of the six edges inside the two triangles must be below the
// mean of the nine distances between them. Every axis must span exactly −5 to 5.
TEST(Layout3DTest, LinkedNodesEndCloserThanOthersInsideTheCube) {
    // Two separate triangles.
    const Graph3D graph = MakeGraph3D(6, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}});
    std::srand(1);
    std::vector<Point3> positions = StartCloud3D(6);
    const Layout3DResult result = RunLayout3D(graph, positions);
    ASSERT_TRUE(result.ok) << result.error;
    auto distance = [&](int a, int b) {
        const Point3 p = positions[static_cast<std::size_t>(a)];
        const Point3 q = positions[static_cast<std::size_t>(b)];
        return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                         (p.z - q.z) * (p.z - q.z));
    };
    double linked = 0, apart = 0;
    for (int a : {0, 1, 2}) {
        // (a + 1) % 3 walks each triangle's three edges, and +3 shifts to the second triangle.
        linked += distance(a, (a + 1) % 3) + distance(a + 3, (a + 1) % 3 + 3);
        for (int b : {3, 4, 5})
            apart += distance(a, b);
    }
    EXPECT_LT(linked / 6, apart / 9);
    // A pointer to member lets one loop check x, y and z in turn.
    for (double Point3::*axis : {&Point3::x, &Point3::y, &Point3::z}) {
        double low = 1e9, high = -1e9;
        for (const Point3& p : positions) {
            low = std::min(low, p.*axis);
            high = std::max(high, p.*axis);
        }
        EXPECT_NEAR(low, -5, 1e-9);
        EXPECT_NEAR(high, 5, 1e-9);
    }
}

// Both runs start from the same cloud, one using the plain energy, and no coordinate may differ by
// 1e-3 or more.
TEST(Layout3DTest, CutoffAndPlainLayoutsGiveTheSamePicture) {
    const Graph3D graph = RandomGraph(120, 0, 9);
    std::srand(4);
    const std::vector<Point3> start = StartCloud3D(graph.size());
    std::vector<Point3> plain = start, cutoff = start;
    Layout3DOptions options;
    options.exactEnergy = true;
    ASSERT_TRUE(RunLayout3D(graph, plain, options).ok);
    ASSERT_TRUE(RunLayout3D(graph, cutoff).ok);
    double worst = 0;
    for (std::size_t i = 0; i < start.size(); ++i) {
        worst = std::max({worst, std::abs(plain[i].x - cutoff[i].x),
                          std::abs(plain[i].y - cutoff[i].y), std::abs(plain[i].z - cutoff[i].z)});
    }
    EXPECT_LT(worst, 1e-3);
}

TEST(Layout3DTest, EmptyAndSingleNodeGraphs) {
    std::vector<Point3> none;
    // An empty graph succeeds. A single node ends at −5 on x and z, the shift that Normalise3D
    // gives an axis without extent.
    EXPECT_TRUE(RunLayout3D(MakeGraph3D(0, {}), none).ok);
    std::vector<Point3> one = {{1, 2, 3}};
    ASSERT_TRUE(RunLayout3D(MakeGraph3D(1, {}), one).ok);
    EXPECT_DOUBLE_EQ(one[0].x, -5);
    EXPECT_DOUBLE_EQ(one[0].z, -5);
}

// The callback sets `cancel` at iteration 2. The run must report cancelled and not ok, and leave
// every coordinate exactly as it was before.
TEST(Layout3DTest, CancelLeavesThePositionsAlone) {
    const Graph3D graph = RandomGraph(100, 0, 1);
    std::srand(2);
    std::vector<Point3> positions = StartCloud3D(graph.size());
    const std::vector<Point3> before = positions;
    std::atomic<bool> cancel{false};
    Layout3DOptions options;
    options.cancel = &cancel;
    options.onIteration = [&](int iteration) {
        if (iteration == 2)
            cancel = true;
    };
    const Layout3DResult result = RunLayout3D(graph, positions, options);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Flat(positions), Flat(before));
}

}  // namespace
}  // namespace layout
