#include "ui/catalog/StoreFolders.h"

#include <map>

namespace ui {

namespace {

// The last '/' must lie after the "//" of "http://" to count.
constexpr size_t kFirstCountingSlash = 7;

size_t AppendFolder(StoreFolderLayout& layout, size_t parent, std::string text) {
    const size_t index = layout.folders.size();
    layout.folders.push_back({std::move(text), {}, {}});
    layout.folders[parent].children.push_back({true, index});
    layout.folders[parent].subfolderByText.emplace(layout.folders[index].text, index);
    return index;
}

void AppendMembers(StoreFolderLayout& layout, size_t folder, std::vector<StoreMember>& members) {
    for (StoreMember& member : members) {
        layout.folders[folder].children.push_back({false, layout.members.size()});
        layout.members.push_back(std::move(member));
    }
}

// The folder for a prefix: down through the folders whose text leads the
// rest of the prefix (the first made, when several do); a new folder with
// what is left where none does. Every folder text ends in '/', so only the
// leading parts of the rest that end in '/' need looking up.
size_t GraphFolderFor(StoreFolderLayout& layout, std::string_view prefix) {
    size_t current = 0;
    std::string_view rest = prefix;
    while (!rest.empty()) {
        const auto& byText = layout.folders[current].subfolderByText;
        size_t next = 0;
        bool found = false;
        for (size_t slash = rest.find('/'); slash != std::string_view::npos;
             slash = rest.find('/', slash + 1)) {
            auto it = byText.find(rest.substr(0, slash + 1));
            if (it != byText.end() && (!found || it->second < next)) {
                next = it->second;
                found = true;
            }
        }
        if (!found)
            return AppendFolder(layout, current, std::string(rest));
        rest.remove_prefix(layout.folders[next].text.size());
        current = next;
    }
    return current;
}

}  // namespace

std::vector<StoreGroup> GroupStoreSubjects(const rdf::CDOMRDFgraph& store) {
    std::map<std::string, std::vector<StoreMember>> groups;
    for (const auto& [subject, item] : store.items) {
        const size_t slash = subject.rfind('/');
        if (slash == std::string::npos || slash < kFirstCountingSlash)
            continue;
        std::string text = subject.substr(slash + 1);
        if (text.empty())
            text = subject;
        groups[subject.substr(0, slash + 1)].push_back({std::move(text), &subject});
    }
    std::vector<StoreGroup> ordered;
    ordered.reserve(groups.size());
    for (auto& [prefix, members] : groups)
        ordered.push_back({prefix, std::move(members)});
    return ordered;
}

StoreFolderLayout LayOutGraphFolders(std::vector<StoreGroup> groups) {
    StoreFolderLayout layout;
    layout.folders.push_back({});
    for (StoreGroup& group : groups)
        AppendMembers(layout, GraphFolderFor(layout, group.prefix), group.members);
    return layout;
}

StoreFolderLayout LayOutRuleFolders(std::vector<StoreGroup> groups) {
    StoreFolderLayout layout;
    layout.folders.push_back({});
    for (StoreGroup& group : groups)
        AppendMembers(layout, AppendFolder(layout, 0, group.prefix), group.members);
    return layout;
}

}  // namespace ui
