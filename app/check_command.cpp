// orb check [--any-form] FILE|-: runs the request checker on a request text
// (a file, or standard input for "-") and prints "OK" followed by the sorted
// form variable names, one a line, or the checker's error text. Without
// --any-form the CONSTRUCT checker runs; with it, the full-query checker takes
// every query form. The exit code is 0 when the request is accepted, 1 when
// it is refused, 2 for a wrong command line or an unreadable file.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "Subcommands.h"
#include "sparql/CheckSparql.h"
#include "sparql/QueryCheck.h"

const char kCheckUsage[] = "usage: orb check [--any-form] FILE|-\n";

namespace {

bool ReadAll(std::istream& in, std::string& text) {
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// A file that opens but cannot be read (a folder, an I/O error) is refused
// too, rather than checked as an empty request.
bool ReadFile(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char block[65536];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, n);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

}  // namespace

int RunCheckCommand(int argc, char** argv) {
    const bool anyForm = argc == 3 && std::string(argv[1]) == "--any-form";
    const bool option = argc == 2 && std::string(argv[1]).rfind("--", 0) == 0;
    if ((argc != 2 && !anyForm) || option) {
        std::fputs(kCheckUsage, stderr);
        return 2;
    }
    const std::string path = argv[argc - 1];
    std::string text;
    if (path == "-") {
        if (!ReadAll(std::cin, text)) {
            std::fprintf(stderr, "orb check: cannot read standard input\n");
            return 2;
        }
    } else {
        if (!ReadFile(path, text)) {
            std::fprintf(stderr, "orb check: cannot read %s\n", path.c_str());
            return 2;
        }
    }
    sparql::CheckResult result;
    if (anyForm) {
        sparql::QueryCheckResult full = sparql::CheckQuery(text);
        result.accepted = full.accepted;
        result.errorText = std::move(full.errorText);
        result.formVariables = std::move(full.formVariables);
    } else {
        result = sparql::CheckRequest(text);
    }
    if (!result.accepted) {
        std::fwrite(result.errorText.data(), 1, result.errorText.size(), stdout);
        std::fputc('\n', stdout);
        return 1;
    }
    std::fputs("OK\n", stdout);
    for (const std::string& name : result.formVariables) {
        std::fwrite(name.data(), 1, name.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
