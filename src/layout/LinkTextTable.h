#pragma once
// The shared texts of links, one record per label, predicate and graph name,
// for whatever makes many links at once (a load, a drawing file, an
// expansion): a million links then hold a pointer each, not three strings.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "layout/VisualGraph.h"

namespace layout {

class LinkTextTable {
public:
    std::shared_ptr<const LinkText> Get(std::string_view label, std::string_view predicate = {},
                                        std::string_view graphName = {});

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, std::shared_ptr<const LinkText>, std::less<>> m_texts;
};

// One link's text, not shared with others made apart.
std::shared_ptr<const LinkText> MakeLinkText(std::string label, std::string predicate = {},
                                             std::string graphName = {});

}  // namespace layout
