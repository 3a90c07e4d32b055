#include "document/StoreGraphLoader.h"

#include "store/CDOMRDFloader.h"

namespace document {

bool StoreGraphLoader::Load(const std::string& url, rdf::CDOMRDFgraph& graph,
                            std::string& errorText) {
    store::CDOMRDFloader loader(m_connection, graph);
    if (loader.Load(url, url))
        return true;
    errorText = loader.errorBuffer;
    return false;
}

}  // namespace document
