// orb select (--store URL | --endpoint URL) (--query FILE | -) [--format csv|tsv]
// [--timeout SECONDS]: sends a SELECT or an ASK to the bundled store's query
// service (STORE/sparql) or to a SPARQL endpoint and prints the result in
// the W3C CSV (the default) or TSV format; an ASK prints true or false. The
// request is checked first, so a mistake is reported without asking the
// store. Exit code 0 on success, 1 when the request or the store failed, 2
// for a wrong command line or an unreadable file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "StderrMessageSink.h"
#include "Subcommands.h"
#include "TimeoutOption.h"
#include "sparql/QueryCheck.h"
#include "store/ResultsRequest.h"
#include "store/ResultsText.h"
#include "store/StoreConnection.h"
#include "store/UserSettingsFile.h"

const char kSelectUsage[] =
    "usage: orb select (--store URL | --endpoint URL) (--query FILE | -) [--format csv|tsv] "
    "[--timeout SECONDS]\n";

namespace {

bool ReadRequest(const std::string& source, std::string& text) {
    std::stringstream content;
    if (source == "-") {
        content << std::cin.rdbuf();
    } else {
        std::ifstream in(source, std::ios::binary);
        if (!in)
            return false;
        content << in.rdbuf();
        if (in.bad())
            return false;
    }
    for (char c : content.str()) {
        if (c != '\r')
            text += c;  // sent with LF line ends, as the request pane sends it
    }
    return true;
}

}  // namespace

int RunSelectCommand(int argc, char** argv) {
    std::string storeUrl;
    std::string endpointUrl;
    std::string source;
    std::string format = "csv";
    // The settings file the window keeps; --timeout wins over its deadline.
    store::InternetSettings settings = store::LoadUserSettings().internetSettings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--store" && hasValue) {
            storeUrl = argv[++i];
        } else if (argument == "--endpoint" && hasValue) {
            endpointUrl = argv[++i];
        } else if (argument == "--query" && hasValue) {
            source = argv[++i];
        } else if (argument == "-" && source.empty()) {
            source = "-";
        } else if (argument == "--format" && hasValue) {
            format = argv[++i];
        } else if (argument == "--timeout" && hasValue) {
            if (!ParseTimeout(argv[++i], settings.timeoutSeconds)) {
                std::fprintf(stderr, "bad timeout: %s (expected whole seconds, 1 or more)\n%s",
                             argv[i], kSelectUsage);
                return 2;
            }
        } else {
            std::fputs(kSelectUsage, stderr);
            return 2;
        }
    }
    if (storeUrl.empty() == endpointUrl.empty() || source.empty() ||
        (format != "csv" && format != "tsv")) {
        std::fputs(kSelectUsage, stderr);
        return 2;
    }
    std::string text;
    if (!ReadRequest(source, text)) {
        std::fprintf(stderr, "orb select: cannot read %s\n", source.c_str());
        return 2;
    }
    const sparql::QueryCheckResult check = sparql::CheckQuery(text);
    if (!check.accepted) {
        std::fprintf(stderr, "%s\n", check.errorText.c_str());
        return 1;
    }
    if (check.form != sparql::QueryForm::Select && check.form != sparql::QueryForm::Ask) {
        std::fputs(
            "orb select: a CONSTRUCT or DESCRIBE request gives a graph, not a table "
            "(orb triples --endpoint URL --query FILE prints it)\n",
            stderr);
        return 1;
    }
    StderrMessageSink messages;
    store::StoreConnection connection(settings, messages);
    connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    const std::string target = endpointUrl.empty() ? store::StoreSparqlUrl(storeUrl) : endpointUrl;
    store::ResultsReply reply = store::FetchResults(connection, target, text);
    if (!reply.ok) {
        if (!reply.error.empty())
            std::fprintf(stderr, "%s\n", reply.error.c_str());
        return 1;
    }
    store::OrderColumns(reply.result, check.columns);
    const std::string out =
        format == "csv" ? store::ResultsAsCsv(reply.result) : store::ResultsAsTsv(reply.result);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
