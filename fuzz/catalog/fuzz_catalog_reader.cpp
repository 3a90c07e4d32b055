// Feeds arbitrary bytes to the catalog reader, in two blocks split where the
// first byte says. Whatever reads must write a text that reads back to the
// same entries and namespaces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalog/CatalogReader.h"
#include "catalog/CatalogWriter.h"
#include "catalog/StyleXml.h"

namespace {

// Compares two catalog contents entry by entry, in order: the same count, then for each pair the
// same kind, no difference by EntryDiffers and the same form variables. Request entries must also
// match in category and FROM graphs. Last, the global prefixes must match.
bool SameEntries(const catalog::CatalogContent& a, const catalog::CatalogContent& b) {
    if (a.g_catalogRequests.size() != b.g_catalogRequests.size())
        return false;
    for (size_t i = 0; i < a.g_catalogRequests.size(); ++i) {
        const catalog::CSparqlStruct& x = *a.g_catalogRequests[i];
        const catalog::CSparqlStruct& y = *b.g_catalogRequests[i];
        if (x.kind != y.kind || catalog::EntryDiffers(x, y) || x.formVars != y.formVars) {
            return false;
        }
        // The dynamic_cast tells request entries apart, so a request paired with a non-request
        // counts as a difference.
        const auto* rx = dynamic_cast<const catalog::CSparqlRequest*>(&x);
        const auto* ry = dynamic_cast<const catalog::CSparqlRequest*>(&y);
        if ((rx == nullptr) != (ry == nullptr))
            return false;
        if (rx && (rx->category != ry->category || rx->fromGraphs != ry->fromGraphs))
            return false;
    }
    return a.g_globalPrefixes == b.g_globalPrefixes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks a split in 0..size. With size 10 and data[0] 27, the first block is 27
    // % 11 = 5 bytes, that byte included.
    const size_t split = size == 0 ? 0 : data[0] % (size + 1);

    catalog::CatalogContent content;
    catalog::CCatalogReader reader(content);
    // Input the reader refuses is no finding; only accepted text must read back the same.
    if (!reader.Parse(bytes.substr(0, split), false))
        return 0;
    if (!reader.Parse(bytes.substr(split), true))
        return 0;

    const std::string text = catalog::CatalogText(content);
    catalog::CatalogContent again;
    // A text that fails to read back, or reads back to other entries, stops the process with a
    // trap so the fuzzer keeps the input.
    if (!catalog::ReadCatalogText(text, again) || !SameEntries(content, again))
        __builtin_trap();
    return 0;
}
