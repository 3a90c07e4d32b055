#pragma once
// Files of several graphs (N-Quads, TriG): the graphs a load found, told by
// the load's worker to the window's thread, and the graph the user chose,
// told back to the next load of the same URL.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class GraphChoices {
public:
    struct Found {
        std::vector<std::string> graphs;  // "" is the default graph
        bool chosen = false;              // the load kept only a chosen graph
    };

    // The next load of `url` keeps only `graph`.
    void Choose(const std::string& url, const std::string& graph) {
        std::lock_guard lock(m_mutex);
        m_choices[url] = graph;
    }
    // The choice for a load of `url` starting now (once).
    std::optional<std::string> TakeChoice(const std::string& url) {
        std::lock_guard lock(m_mutex);
        const auto it = m_choices.find(url);
        if (it == m_choices.end())
            return std::nullopt;
        std::string graph = std::move(it->second);
        m_choices.erase(it);
        return graph;
    }
    void SetFound(const std::string& url, Found found) {
        std::lock_guard lock(m_mutex);
        m_found[url] = std::move(found);
    }
    Found TakeFound(const std::string& url) {
        std::lock_guard lock(m_mutex);
        const auto it = m_found.find(url);
        if (it == m_found.end())
            return {};
        Found found = std::move(it->second);
        m_found.erase(it);
        return found;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_choices;
    std::map<std::string, Found> m_found;
};

}  // namespace ui
