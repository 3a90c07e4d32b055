/*
 * Turns the model's subjects into nodes and links, then labels and sizes every node. Resource
 * nodes are shared through a URI index, while literal nodes are made afresh for each occurrence.
 * Link texts are shared per predicate and named graph through a pointer-keyed cache. UpdateLabels
 * rewrites labels from the prefixes and calls MeasureNodes, which takes box sizes from the
 * measurer; NodeAt is the hit test over the result.
 */
#include "layout/VisualGraphBuilder.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "layout/LinkTextTable.h"
#include "rdf/Namespaces.h"
#include "rdf/Utf8.h"

namespace layout {

namespace {

// Find-or-create of resource nodes by URI through a hash map: the same node as
// a scan for the first resource node with that URI, without the quadratic cost.
class ResourceIndex {
public:
    // Nodes already in the graph are indexed, so a rebuild onto a non-empty graph reuses them;
    // try_emplace keeps the first node per URI, as a front-to-back scan would.
    explicit ResourceIndex(VisualGraph& graph) : m_graph(graph) {
        for (CGraphNode& node : graph)
            if (!node.IsLiteral())
                m_nodes.try_emplace(node.Term().Uri(), &node);
    }

    CGraphNode* FindOrCreate(std::string_view uri) {
        auto found = m_nodes.find(uri);
        if (found != m_nodes.end())
            return found->second;
        CGraphNode& node = m_graph.emplace_back();
        node.SetTerm(NodeTerm::Resource(std::string(uri)));
        // The key views the node's own string, which never moves (deque storage).
        m_nodes.emplace(node.Term().Uri(), &node);
        return &node;
    }

private:
    VisualGraph& m_graph;
    std::unordered_map<std::string_view, CGraphNode*> m_nodes;
};

}  // namespace

// The shared text of the links of one predicate in one named graph. The model
// interns predicates and shares graph names, so their addresses tell them apart
// without reading the text.
class LinkTexts {
public:
    explicit LinkTexts(const rdf::PrefixTable& prefixes) : m_prefixes(prefixes) {}

    const std::shared_ptr<const LinkText>& Of(std::string_view predicate, const std::string* graph,
                                              bool isType) {
        // Keys are the predicate's data pointer and the graph-name pointer, not their text, so the
        // same text at two addresses makes two cache entries.
        auto [found, added] = m_texts.try_emplace(Key{predicate.data(), graph});
        if (added)
            found->second = m_table.Get(isType ? "a" : rdf::AbbreviateUri(predicate, m_prefixes),
                                        predicate, graph ? *graph : std::string());
        return found->second;
    }

private:
    using Key = std::pair<const char*, const std::string*>;
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const char*>{}(key.first) * 31 +
                   std::hash<const std::string*>{}(key.second);
        }
    };
    const rdf::PrefixTable& m_prefixes;
    LinkTextTable m_table;
    std::unordered_map<Key, std::shared_ptr<const LinkText>, KeyHash> m_texts;
};

void BuildVisualGraph(VisualGraph& graph, rdf::CDOMRDFgraph& model,
                      const rdf::PrefixTable& prefixes, const TextMeasurer& measurer,
                      float boxMargin) {
    ResourceIndex resources(graph);
    LinkTexts texts(prefixes);
    for (auto& [subject, item] : model.items) {
        CGraphNode* source = resources.FindOrCreate(subject);
        // Each subject's links at once: no spare room left by growing (a
        // tenth of the links' memory at a million statements).
        source->links.reserve(source->links.size() + item.types.size() + item.properties.size());
        for (const rdf::InternedString& typeUri : item.types) {
            CGraphNode* type = resources.FindOrCreate(typeUri);
            const std::shared_ptr<const std::string> graphName =
                model.StatementGraph(subject, rdf::kRdfType, rdf::StringObj::Resource(typeUri));
            source->links.emplace_back(type, texts.Of(rdf::kRdfType, graphName.get(), true));
        }
        for (auto& [predicate, object] : item.properties) {
            const std::shared_ptr<const std::string> graphName =
                model.StatementGraph(subject, predicate, object);
            CGraphNode* target;
            if (!object.IsLiteral()) {
                target = resources.FindOrCreate(object.uri);
            } else {
                // Literals are never looked up: each occurrence gets its own node, appended to the
                // deque so pointers taken earlier stay valid.
                target = &graph.emplace_back();
                target->SetTerm(object);
            }
            source->links.emplace_back(target, texts.Of(predicate, graphName.get(), false));
        }
    }
    UpdateLabels(graph, prefixes, measurer, boxMargin);
}

void UpdateLabels(VisualGraph& graph, const rdf::PrefixTable& prefixes,
                  const TextMeasurer& measurer, float boxMargin) {
    for (CGraphNode& node : graph) {
        if (node.IsMore())
            node.SetLabel(MoreLabel(node.More()->count));
        else if (node.IsLiteral())
            node.SetLabel(rdf::Utf8Prefix(node.Term().Value(), kLiteralLabelBytes));
        else
            node.SetLabel(rdf::AbbreviateUri(node.Term().Uri(), prefixes));
    }
    MeasureNodes(graph, measurer, boxMargin);
}

std::string MoreLabel(long long count) {
    const std::string digits = std::to_string(count);
    // Thousands apart by a space, so a hub's count reads at a glance.
    std::string label;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes before digit i when the digits from i onward are a multiple of three, never
        // at the start and never right after a minus sign: "12345" gives "12 345", and "-123456"
        // gives "-123 456".
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-')
            label += ' ';
        label += digits[i];
    }
    return label + " more";
}

void MeasureNodes(VisualGraph& graph, const TextMeasurer& measurer, float boxMargin) {
    for (CGraphNode& node : graph) {
        const NodeKind kind = KindOf(node);
        // The measurer gets the current top-left corner and returns the whole box; no box means
        // this kind has no label font, so the node keeps its old size.
        std::optional<RectF> box =
            measurer.MeasureLabel(kind, node.Label(), PointF{node.left, node.top});
        if (!box)
            continue;
        node.left = box->left;
        node.top = box->top;
        node.width = box->width;
        node.height = box->height;
        // Detail lines stack under the label: the box grows by each line's height and widens to
        // the widest line.
        for (const std::string& line : node.Details()) {
            if (const std::optional<RectF> lineBox = measurer.MeasureLabel(kind, line, {})) {
                node.width = std::max(node.width, lineBox->width);
                node.height += lineBox->height;
            }
        }
        // The extra size pads both sides, then the border margin is added once to each dimension;
        // e.g. a 100×20 label with extra 5 and margin 4 gives 114×34.
        node.width += 2 * node.ExtraSize();
        node.height += 2 * node.ExtraSize();
        if (measurer.HasBoxBorder(kind)) {
            node.width += boxMargin;
            node.height += boxMargin;
        }
    }
}

const CGraphNode* NodeAt(const VisualGraph& graph, float x, float y) {
    for (const CGraphNode& node : graph) {
        // Hidden nodes are skipped; the half-open test means a point on a shared edge hits only
        // the node to its right or below.
        if (!node.hidden && node.left <= x && x < node.left + node.width && node.top <= y &&
            y < node.top + node.height)
            return &node;
    }
    return nullptr;
}

CGraphNode* NodeAt(VisualGraph& graph, float x, float y) {
    // The mutable overload runs the const search and casts the result back; the node belongs to a
    // graph the caller passed as mutable.
    return const_cast<CGraphNode*>(NodeAt(static_cast<const VisualGraph&>(graph), x, y));
}

}  // namespace layout
