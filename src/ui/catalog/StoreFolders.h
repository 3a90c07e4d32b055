#pragma once
// How the store's graph and rule set names are sorted into folders of the
// catalog tree. A name is split at its last '/': the part up to and including
// it is the folder prefix, the rest the item's text. Names without a '/' after
// the scheme's two slashes (position 6 or earlier) are not shown.
//
// Under GRAPHS, folders nest: a prefix that continues an existing folder's
// text goes into that folder, so "http://g/a/" and "http://g/a/c/" give the
// folder "http://g/a/" holding the folder "c/". Under RULES each prefix is a
// folder of its own.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rdf/CDOMRDFgraph.h"

namespace ui {

struct StoreMember {
    std::string text;            // after the last '/', or the whole name when that is empty
    const std::string* subject;  // the name, inside the list store
};

struct StoreGroup {
    std::string prefix;                // up to and including the last '/'
    std::vector<StoreMember> members;  // in byte order of the names
};

// The groups of a list store, in byte order of their prefixes.
std::vector<StoreGroup> GroupStoreSubjects(const rdf::CDOMRDFgraph& store);

// The folders and items to create below a root, in creation order.
struct StoreFolderLayout {
    struct Child {
        bool folder;  // a folder (index into folders) or an item (index into members)
        size_t index;
    };
    struct Folder {
        std::string text;
        std::vector<Child> children;  // folders and items in the order they were appended
        std::map<std::string, size_t, std::less<>> subfolderByText;  // first made wins
    };
    std::vector<Folder> folders;  // folders[0] stands for the root itself
    std::vector<StoreMember> members;
};

// GRAPHS: folders nest by leading text.
StoreFolderLayout LayOutGraphFolders(std::vector<StoreGroup> groups);
// RULES: one folder per prefix, right under the root.
StoreFolderLayout LayOutRuleFolders(std::vector<StoreGroup> groups);

}  // namespace ui
