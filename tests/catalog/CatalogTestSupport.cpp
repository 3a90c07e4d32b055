/*
 * Supplies the file helpers for the catalog tests: a fresh temporary directory, whole-file reads
 * and writes in binary mode, and wrappers that put a body inside the catalog root element, with
 * the version attribute (NewFile) or without it (OldFile).
 */
#include "CatalogTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace catalog::testing {

std::string MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR counts only when it is set and non-empty; mkdtemp replaces the trailing XXXXXX inside
    // this buffer, so the edited string is the created path.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/orb-catalog-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string OldFile(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarnClient>\n" + std::string(body) +
           "</tarnClient>\n";
}

std::string NewFile(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarnClient version=\"2\">\n" +
           std::string(body) + "</tarnClient>\n";
}

}  // namespace catalog::testing
