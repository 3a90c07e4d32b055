/*
 * Owns the open graph documents and finds them by the path they were opened from, using a linear
 * search. OpenGraphDocument reuses a match, while OpenNewDocument always loads a new one.
 */
#include "document/GraphDocuments.h"

#include <algorithm>

namespace document {

COrbDoc* GraphDocuments::Find(const std::string& url) const {
    for (const auto& doc : m_documents)
        if (doc->PathName() == url)
            return doc.get();
    return nullptr;
}

COrbDoc* GraphDocuments::OpenGraphDocument(const std::string& url, std::string* errorText,
                                           bool* existed) {
    if (COrbDoc* open = Find(url)) {
        if (existed)
            *existed = true;
        return open;
    }
    if (existed)
        *existed = false;
    return OpenNewDocument(url, errorText);
}

COrbDoc* GraphDocuments::OpenNewDocument(const std::string& url, std::string* errorText) {
    // A document whose load fails is destroyed on return and never joins the list. Pointers
    // already handed out stay valid as the vector grows, and each lasts until Close erases its
    // document.
    std::unique_ptr<COrbDoc> doc = m_factory();
    if (!doc->OnOpenDocument(url)) {
        if (errorText)
            *errorText = doc->LastError();
        return nullptr;
    }
    doc->SetPathName(url);
    m_documents.push_back(std::move(doc));
    return m_documents.back().get();
}

void GraphDocuments::Close(COrbDoc* doc) {
    std::erase_if(m_documents, [&](const std::unique_ptr<COrbDoc>& d) { return d.get() == doc; });
}

}  // namespace document
