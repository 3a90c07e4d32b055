#pragma once
// The open graph documents, by URL: the headless half of OpenGraphDocument.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/COrbDoc.h"

namespace document {

class GraphDocuments {
public:
    using Factory = std::function<std::unique_ptr<COrbDoc>()>;
    explicit GraphDocuments(Factory factory) : m_factory(std::move(factory)) {}

    // The open document with this URL if there is one (nothing is fetched);
    // otherwise a new document loaded from it, or null when the load failed
    // (then `errorText` holds why, and no title number was used).
    COrbDoc* OpenGraphDocument(const std::string& url, std::string* errorText = nullptr,
                               bool* existed = nullptr);
    // Always a new document, even when one with this URL is open (running a request again).
    COrbDoc* OpenNewDocument(const std::string& url, std::string* errorText = nullptr);
    COrbDoc* Find(const std::string& url) const;
    void Close(COrbDoc* doc);
    const std::vector<std::unique_ptr<COrbDoc>>& Documents() const { return m_documents; }

private:
    Factory m_factory;
    std::vector<std::unique_ptr<COrbDoc>> m_documents;
};

}  // namespace document
