#include "layout/VisualGraphBuilder.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "rdf/Namespaces.h"
#include "rdf/Utf8.h"

namespace layout {

namespace {

// Find-or-create of resource nodes by URI through a hash map: the same node as
// a scan for the first resource node with that URI, without the quadratic cost.
class ResourceIndex {
public:
    explicit ResourceIndex(VisualGraph& graph) : m_graph(graph) {
        for (CGraphNode& node : graph)
            if (!node.IsLiteral())
                m_nodes.try_emplace(node.term.uri, &node);
    }

    CGraphNode* FindOrCreate(std::string_view uri) {
        auto found = m_nodes.find(uri);
        if (found != m_nodes.end())
            return found->second;
        CGraphNode& node = m_graph.emplace_back();
        node.term.uri = std::string(uri);
        // The key views the node's own string, which never moves (deque storage).
        m_nodes.emplace(node.term.uri, &node);
        return &node;
    }

private:
    VisualGraph& m_graph;
    std::unordered_map<std::string_view, CGraphNode*> m_nodes;
};

}  // namespace

void BuildVisualGraph(VisualGraph& graph, rdf::CDOMRDFgraph& model,
                      const rdf::PrefixTable& prefixes, const TextMeasurer& measurer,
                      float boxMargin) {
    ResourceIndex resources(graph);
    struct Predicate {
        std::string label;
        std::shared_ptr<const std::string> uri;
    };
    std::unordered_map<std::string, Predicate> predicates;
    const auto typePredicate = std::make_shared<const std::string>(rdf::kRdfType);
    for (auto& [subject, item] : model.items) {
        CGraphNode* source = resources.FindOrCreate(subject);
        // Each subject's links at once: no spare room left by growing (a
        // tenth of the links' memory at a million statements).
        source->links.reserve(source->links.size() + item.types.size() + item.properties.size());
        for (const rdf::InternedString& typeUri : item.types) {
            CGraphNode* type = resources.FindOrCreate(typeUri);
            source->links.push_back(CGraphLink{
                -1,
                "a",
                type,
                {},
                typePredicate,
                model.StatementGraph(subject, rdf::kRdfType, rdf::StringObj::Resource(typeUri))});
        }
        for (auto& [predicate, object] : item.properties) {
            std::shared_ptr<const std::string> graphName =
                model.StatementGraph(subject, predicate, object);
            CGraphNode* target;
            if (!object.IsLiteral()) {
                target = resources.FindOrCreate(object.uri);
            } else {
                target = &graph.emplace_back();
                target->term = std::move(object);
            }
            Predicate& known = predicates[predicate];
            if (known.label.empty())
                known.label = rdf::AbbreviateUri(predicate, prefixes);
            if (!known.uri)
                known.uri = std::make_shared<const std::string>(predicate);
            source->links.push_back(
                CGraphLink{-1, known.label, target, {}, known.uri, std::move(graphName)});
        }
    }
    UpdateLabels(graph, prefixes, measurer, boxMargin);
}

void UpdateLabels(VisualGraph& graph, const rdf::PrefixTable& prefixes,
                  const TextMeasurer& measurer, float boxMargin) {
    for (CGraphNode& node : graph) {
        if (node.IsMore())
            node.label = MoreLabel(node.more->count);
        else if (node.IsLiteral())
            node.label = std::string(rdf::Utf8Prefix(node.term.value, kLiteralLabelBytes));
        else
            node.label = rdf::AbbreviateUri(node.term.uri, prefixes);
    }
    MeasureNodes(graph, measurer, boxMargin);
}

std::string MoreLabel(long long count) {
    const std::string digits = std::to_string(count);
    // Thousands apart by a space, so a hub's count reads at a glance.
    std::string label;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-')
            label += ' ';
        label += digits[i];
    }
    return label + " more";
}

void MeasureNodes(VisualGraph& graph, const TextMeasurer& measurer, float boxMargin) {
    for (CGraphNode& node : graph) {
        const NodeKind kind = KindOf(node);
        std::optional<RectF> box =
            measurer.MeasureLabel(kind, node.label, PointF{node.left, node.top});
        if (!box)
            continue;
        node.left = box->left;
        node.top = box->top;
        node.width = box->width;
        node.height = box->height;
        for (const std::string& line : node.details) {
            if (const std::optional<RectF> lineBox = measurer.MeasureLabel(kind, line, {})) {
                node.width = std::max(node.width, lineBox->width);
                node.height += lineBox->height;
            }
        }
        node.width += 2 * node.extraSize;
        node.height += 2 * node.extraSize;
        if (measurer.HasBoxBorder(kind)) {
            node.width += boxMargin;
            node.height += boxMargin;
        }
    }
}

const CGraphNode* NodeAt(const VisualGraph& graph, float x, float y) {
    for (const CGraphNode& node : graph) {
        if (!node.hidden && node.left <= x && x < node.left + node.width && node.top <= y &&
            y < node.top + node.height)
            return &node;
    }
    return nullptr;
}

CGraphNode* NodeAt(VisualGraph& graph, float x, float y) {
    return const_cast<CGraphNode*>(NodeAt(static_cast<const VisualGraph&>(graph), x, y));
}

}  // namespace layout
