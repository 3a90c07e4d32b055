/*
 * Interns link texts, so that each distinct triple of label, predicate and graph name shares one
 * record.
 */
#include "layout/LinkTextTable.h"

namespace layout {

std::shared_ptr<const LinkText> LinkTextTable::Get(std::string_view label,
                                                   std::string_view predicate,
                                                   std::string_view graphName) {
    // The transparent comparator finds a tuple of views without building any strings.
    auto found = m_texts.find(std::tuple(label, predicate, graphName));
    if (found == m_texts.end()) {
        Key key{std::string(label), std::string(predicate), std::string(graphName)};
        auto text = MakeLinkText(std::get<0>(key), std::get<1>(key), std::get<2>(key));
        found = m_texts.emplace(std::move(key), std::move(text)).first;
    }
    return found->second;
}

// Each call makes a new record, which is never looked up in a table.
std::shared_ptr<const LinkText> MakeLinkText(std::string label, std::string predicate,
                                             std::string graphName) {
    return std::make_shared<const LinkText>(
        LinkText{std::move(label), std::move(predicate), std::move(graphName)});
}

}  // namespace layout
