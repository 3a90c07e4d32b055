// Checks generated CONSTRUCT requests of about 10 KB, 100 KB and 1 MB and
// prints the throughput of each size. The cost of a check grows linearly, so
// the figures per byte stay close to each other.
#include <chrono>
#include <cstdio>
#include <string>

#include "sparql/CheckSparql.h"

namespace {

// A request with a template and a WHERE part that use most of the grammar,
// grown to at least `bytes` bytes.
std::string GenerateRequest(std::size_t bytes) {
    std::string text =
        "PREFIX ex: <http://example.org/ns#>\n"
        "PREFIX foaf: <http://xmlns.com/foaf/0.1/>\n"
        "CONSTRUCT {\n";
    std::string where = "} WHERE {\n";
    for (int i = 0; bytes > text.size() + where.size(); ++i) {
        const std::string n = std::to_string(i);
        text += "  ?s" + n + " ex:p" + n + " ?o" + n + " ; a foaf:Person , $type .\n";
        where += "  ?s" + n + " ex:p" + n + " ?o" + n + " . OPTIONAL { ?o" + n +
                 " foaf:name \"n\\\"" + n + "\"@en } FILTER (?o" + n + " > " + n +
                 ".5 && regex(str(?s" + n + "), \"^http\", \"i\"))\n";
    }
    return text + where + "} ORDER BY ?s0 LIMIT 100";
}

}  // namespace

int main() {
    std::printf("%-10s %12s %10s %10s\n", "size", "bytes", "ms/check", "MB/s");
    double firstRate = 0;
    for (const std::size_t size : {10u * 1024, 100u * 1024, 1024u * 1024}) {
        const std::string request = GenerateRequest(size);
        if (!sparql::CheckRequest(request).accepted) {
            std::printf("generated request refused: %s\n",
                        sparql::CheckRequest(request).errorText.c_str());
            return 1;
        }
        // Repeat so that each size checks about 20 MB in all.
        const int rounds = static_cast<int>(20.0 * 1024 * 1024 / request.size()) + 1;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            if (!sparql::CheckRequest(request).accepted)
                return 1;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double rate = request.size() * static_cast<double>(rounds) / seconds / 1e6;
        if (firstRate == 0)
            firstRate = rate;
        std::printf("%-10s %12zu %10.3f %10.1f\n",
                    size == 10u * 1024    ? "10 KB"
                    : size == 100u * 1024 ? "100 KB"
                                          : "1 MB",
                    request.size(), seconds * 1000 / rounds, rate);
    }
    return 0;
}
