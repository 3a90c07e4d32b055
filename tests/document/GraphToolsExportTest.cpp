// The drawing handed to other graph tools: GraphML read back by NetworkX and
// DOT read back by Graphviz give every shown box with its position and label,
// and every shown link.
#include "document/GraphToolsExport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "SmallDrawing.h"

namespace document {
namespace {

namespace fs = std::filesystem;

// What `command` prints on its standard output; its exit status in `status`.
std::string RunCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    status = ::pclose(pipe);
    return output;
}

struct ShownBox {
    double x, y;  // centre, drawing units
    std::string label;
};

class GraphTools : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orb-graph-tools-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        doc = test::ArrangedDrawing(loader, globalPrefixes);
        for (const layout::CGraphNode& node : doc->m_graph) {
            if (node.hidden)
                continue;
            boxes.push_back({node.left + node.width / 2.0, node.top + node.height / 2.0,
                             std::string(node.Label())});
            for (const layout::CGraphLink& link : node.links)
                shownLinks += !link.hidden && !link.target->hidden;
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    test::SmallGraphLoader loader;
    rdf::PrefixTable globalPrefixes = rdf::StandardPrefixes();
    std::unique_ptr<COrbDoc> doc;
    std::vector<ShownBox> boxes;  // in drawing order: the ids n0, n1, ...
    size_t shownLinks = 0;
    fs::path dir;
};

TEST_F(GraphTools, NetworkXReadsEveryNodeAndEdgeWithPositionAndLabel) {
    // A class overview's box shows its count lines under the label: so does its export.
    for (layout::CGraphNode& node : doc->m_graph) {
        if (!node.hidden) {
            node.SetDetails({"12 instances"});
            break;
        }
    }
    std::string text;
    ExportGraphMl(doc->m_graph, doc->CurrentStyle(), text);
    const fs::path file = Write("drawing.graphml", text);
    // One line per node: id, x, y, label (JSON-escaped); then the edge count.
    const std::string script =
        "import json, sys, networkx\n"
        "g = networkx.read_graphml(sys.argv[1])\n"
        "for n, d in g.nodes(data=True):\n"
        "    print(n, float(d['x']), float(d['y']), json.dumps(d['label']))\n"
        "print('edges', g.number_of_edges(), sum(1 for _, _, d in g.edges(data=True) if 'label' in "
        "d))\n";
    const fs::path program = Write("read.py", script);
    int status = -1;
    const std::string output =
        RunCommand("python3 " + program.string() + " " + file.string(), status);
    ASSERT_EQ(status, 0) << output;
    std::istringstream lines(output);
    std::map<std::string, std::string> read;
    size_t nodes = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string id;
        words >> id;
        if (id == "edges") {
            size_t edges = 0, labelled = 0;
            words >> edges >> labelled;
            EXPECT_EQ(edges, shownLinks);
            EXPECT_EQ(labelled, shownLinks);
            continue;
        }
        ++nodes;
        double x = 0, y = 0;
        words >> x >> y;
        std::string label;
        std::getline(words >> std::ws, label);
        const size_t index = std::stoul(id.substr(1));
        ASSERT_LT(index, boxes.size()) << line;
        EXPECT_NEAR(x, boxes[index].x, 1e-3) << line;
        EXPECT_NEAR(y, boxes[index].y, 1e-3) << line;
        read[id] = label;
    }
    EXPECT_EQ(nodes, boxes.size());
    EXPECT_EQ(read["n0"], "\"" + boxes[0].label + "\\n12 instances\"");
    EXPECT_GE(boxes.size(), 5u);
    EXPECT_GE(shownLinks, 4u);
}

TEST_F(GraphTools, GraphvizReadsEveryNodeAndEdgeWhereTheDrawingHasThem) {
    std::string text;
    ExportDot(doc->m_graph, doc->CurrentStyle(), doc->m_extent, text);
    const fs::path file = Write("drawing.dot", text);
    int status = -1;
    // neato -n keeps the positions given; plain output is in inches, y upwards.
    const std::string output = RunCommand("neato -n -Tplain " + file.string() + " 2>&1", status);
    ASSERT_EQ(status, 0) << output << text;
    // Graphviz moves the whole picture to its margin: positions are compared
    // as offsets from the first node's.
    std::istringstream lines(output);
    size_t nodes = 0, edges = 0;
    std::optional<std::pair<double, double>> first;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, id;
        words >> kind >> id;
        if (kind == "edge") {
            ++edges;
        } else if (kind == "node") {
            ++nodes;
            double x = 0, y = 0;
            words >> x >> y;
            const size_t index = std::stoul(id.substr(1));
            ASSERT_LT(index, boxes.size()) << line;
            // Inches to drawing units, y downwards.
            const double ux = x * 96, uy = doc->m_extent.height - y * 96;
            if (!first)
                first = {ux - boxes[index].x, uy - boxes[index].y};
            EXPECT_NEAR(ux - first->first, boxes[index].x, 0.5) << line;
            EXPECT_NEAR(uy - first->second, boxes[index].y, 0.5) << line;
        }
    }
    EXPECT_EQ(nodes, boxes.size());
    EXPECT_EQ(edges, shownLinks);
    // A label with quotes and a line end stays one label.
    std::string escaped;
    layout::VisualGraph graph(1);
    graph[0].SetLabel("say \"hi\"\\\nbye");
    graph[0].width = graph[0].height = 20;
    ExportDot(graph, doc->CurrentStyle(), {100, 100}, escaped);
    EXPECT_NE(escaped.find("label=\"say \\\"hi\\\"\\\\\\nbye\""), std::string::npos) << escaped;
    const fs::path odd = Write("odd.dot", escaped);
    const std::string plain = RunCommand("neato -n -Tplain " + odd.string() + " 2>&1", status);
    EXPECT_EQ(status, 0) << plain;
}

}  // namespace
}  // namespace document
