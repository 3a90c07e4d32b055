// The Graphviz side of the in-process engine: builds a cgraph graph of fixed
// size boxes (inches = pixels / 72), runs one layout and reads the centres and
// edge routes back in drawing units with y pointing down.
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "layout/InProcessLayoutEngine.h"

namespace layout {

namespace {

std::mutex& GraphvizLock() {
    static std::mutex lock;
    return lock;
}

std::string& GraphvizErrors() {
    static std::string errors;
    return errors;
}

int CollectError(char* message) {
    std::string& errors = GraphvizErrors();
    if (errors.size() < 2000)
        errors += message;
    return 0;
}

GVC_t* Context() {
    static GVC_t* context = [] {
        agseterr(AGERR);
        agseterrf(CollectError);
        return gvContext();
    }();
    return context;
}

std::string Inches(float pixels) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::max(pixels, 0.01f) / 72.0);
    return text;
}

void Set(void* object, Agsym_t* symbol, const std::string& value) {
    agxset(object, symbol, const_cast<char*>(value.c_str()));
}

Agsym_t* Declare(Agraph_t* g, int kind, const char* name, const char* value) {
    return agattr(g, kind, const_cast<char*>(name), const_cast<char*>(value));
}

const char* EngineName(LayoutKind kind) {
    switch (kind) {
        case kHierarchical:
            return "dot";
        case kOrthogonal:
            return "neato";
        case kCircular:
            return "circo";
        case kEnergy:
            return "fdp";
        default:
            return "sfdp";
    }
}

// Graph attributes of each layout, from the fixed parameters.
void SetGraphAttributes(Agraph_t* g, const EngineGraph& graph, LayoutKind kind,
                        const EngineSettings& settings) {
    const LayoutParameters& p = settings.parameters;
    switch (kind) {
        case kHierarchical:
            // Fixed layer distance: every layer the same distance apart.
            Declare(g, AGRAPH, "ranksep",
                    (Inches(p.layerDistance) + (p.fixedLayerDistance ? " equally" : "")).c_str());
            Declare(g, AGRAPH, "nodesep", Inches(p.nodeDistance).c_str());
            if (settings.leftToRight)
                Declare(g, AGRAPH, "rankdir", "LR");
            break;
        case kOrthogonal: {
            const int separation = std::clamp(p.orthoSeparation, 20, 50);
            Declare(g, AGRAPH, "splines", "ortho");
            Declare(g, AGRAPH, "overlap", "false");
            Declare(g, AGRAPH, "sep", ("+" + std::to_string(separation / 2)).c_str());
            Declare(g, AGRAPH, "esep", ("+" + std::to_string(separation / 4)).c_str());
            Declare(g, AGRAPH, "mode", "major");
            break;
        }
        case kCircular:
            Declare(g, AGRAPH, "mindist", Inches(20).c_str());
            Declare(g, AGRAPH, "overlap", "true");
            Declare(g, AGRAPH, "splines", "false");
            break;
        case kEnergy:
            Declare(g, AGRAPH, "overlap", "true");
            Declare(g, AGRAPH, "splines", "false");
            Declare(g, AGRAPH, "maxiter", "400");
            break;
        default: {
            // Force-directed: the ideal edge length grows with the typical box
            // so that boxes start with room; cheaper settings for bigger graphs.
            // A big graph's boxes are blocks of folded leaves (LeafFolding.h):
            // the side of a square of their area keeps those blocks close
            // (and sfdp quick); small drawings take the longer side of a box.
            std::vector<float> dims;
            for (PointF s : graph.sizes)
                dims.push_back(settings.quality >= 2 ? std::sqrt(s.x * s.y) : std::max(s.x, s.y));
            float typical = 0;
            if (!dims.empty()) {
                std::nth_element(dims.begin(), dims.begin() + dims.size() / 2, dims.end());
                typical = dims[dims.size() / 2];
            }
            const float unit = p.unitEdgeLength > 0 ? p.unitEdgeLength : 1.0f;
            Declare(g, AGRAPH, "K", Inches(unit + typical).c_str());
            Declare(g, AGRAPH, "start", "1");  // the same drawing for the same graph
            Declare(g, AGRAPH, "overlap", "true");
            Declare(g, AGRAPH, "splines", "false");
            Declare(g, AGRAPH, "outputorder", "nodesfirst");
            if (settings.quality >= 1)
                Declare(g, AGRAPH, "quadtree", "fast");
            if (settings.quality >= 2)
                Declare(g, AGRAPH, "maxiter", graph.sizes.size() > 2000 ? "60" : "200");
            break;
        }
    }
}

// The route of one edge: for the orthogonal layout every knot of its
// polyline, else the bends (the inner knots of the curve).
std::vector<PointF> RouteOf(Agedge_t* e, LayoutKind kind) {
    std::vector<PointF> route;
    splines* spl = ED_spl(e);
    if (!spl || spl->size < 1)
        return route;
    for (int b = 0; b < spl->size; ++b) {
        const bezier& bz = spl->list[b];
        if (kind == kOrthogonal) {
            if (bz.sflag)
                route.push_back({static_cast<float>(bz.sp.x), static_cast<float>(-bz.sp.y)});
            for (int i = 0; i < bz.size; i += 3)
                route.push_back(
                    {static_cast<float>(bz.list[i].x), static_cast<float>(-bz.list[i].y)});
            if (bz.eflag)
                route.push_back({static_cast<float>(bz.ep.x), static_cast<float>(-bz.ep.y)});
        } else {
            for (int i = 3; i + 1 < bz.size; i += 3)
                route.push_back(
                    {static_cast<float>(bz.list[i].x), static_cast<float>(-bz.list[i].y)});
        }
    }
    if (kind == kOrthogonal) {
        // Drop repeated knots (a straight segment's control points coincide with them).
        route.erase(std::unique(route.begin(), route.end()), route.end());
    }
    return route;
}

}  // namespace

EngineResult RunGraphviz(const EngineGraph& graph, LayoutKind kind,
                         const EngineSettings& settings) {
    std::lock_guard<std::mutex> guard(GraphvizLock());
    EngineResult result;
    GVC_t* context = Context();
    GraphvizErrors().clear();
    Agraph_t* g = agopen(const_cast<char*>("g"), Agdirected, nullptr);
    Agsym_t* shape = Declare(g, AGNODE, "shape", "box");
    Agsym_t* fixed = Declare(g, AGNODE, "fixedsize", "true");
    Agsym_t* label = Declare(g, AGNODE, "label", "");
    Agsym_t* width = Declare(g, AGNODE, "width", "0.75");
    Agsym_t* height = Declare(g, AGNODE, "height", "0.5");
    Agsym_t* margin = Declare(g, AGNODE, "margin", "0");
    Declare(g, AGEDGE, "dir", "none");
    (void)shape, (void)fixed, (void)label, (void)margin;
    SetGraphAttributes(g, graph, kind, settings);

    std::vector<Agnode_t*> nodes(graph.sizes.size());
    for (size_t i = 0; i < graph.sizes.size(); ++i) {
        std::string name = "n" + std::to_string(i);
        nodes[i] = agnode(g, name.data(), 1);
        Set(nodes[i], width, Inches(graph.sizes[i].x));
        Set(nodes[i], height, Inches(graph.sizes[i].y));
    }
    const bool ranked =
        kind == kHierarchical && settings.edgeMinimumRanks.size() == graph.edges.size();
    Agsym_t* minlen = ranked ? Declare(g, AGEDGE, "minlen", "1") : nullptr;
    std::vector<Agedge_t*> edges(graph.edges.size());
    for (size_t i = 0; i < graph.edges.size(); ++i) {
        const EngineEdge& edge = graph.edges[i];
        std::string name = "e" + std::to_string(i);
        edges[i] = agedge(g, nodes[edge.source], nodes[edge.target], name.data(), 1);
        if (ranked && edges[i] && settings.edgeMinimumRanks[i] != 1)
            Set(edges[i], minlen, std::to_string(settings.edgeMinimumRanks[i]));
    }

    // sfdp draws its start from the C library's rand() and ignores `start`:
    // seeded here, the same graph gets the same drawing whatever ran before.
    std::srand(1);
    if (gvLayout(context, g, EngineName(kind)) != 0) {
        result.error = "The layout engine failed: " + GraphvizErrors();
        agclose(g);
        return result;
    }
    result.centres.reserve(nodes.size());
    for (Agnode_t* n : nodes)
        result.centres.push_back(
            {static_cast<float>(ND_coord(n).x), static_cast<float>(-ND_coord(n).y)});
    result.routes.reserve(edges.size());
    for (Agedge_t* e : edges)
        result.routes.push_back(e ? RouteOf(e, kind) : std::vector<PointF>{});
    gvFreeLayout(context, g);
    agclose(g);
    result.ok = true;
    return result;
}

}  // namespace layout
