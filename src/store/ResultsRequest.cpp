/*
 * Sends a SPARQL query to an endpoint and streams the reply body into a ResultsReader while it
 * arrives. The request URL is built first and sent as a GET, or as a form POST when AsFormPost
 * returns one. The reader is created on the first chunk and takes the reply's content type. Errors
 * are checked in a fixed order: the reader's own error comes first, then a failed transfer, then
 * an incomplete document at Finish. Only after all three pass is the result moved out.
 */
#include "store/ResultsRequest.h"

#include "store/EndpointRequests.h"
#include "store/ResultsReader.h"
#include "store/StoreErrorText.h"
#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace store {

std::string StoreSparqlUrl(std::string_view storeUrl) {
    while (!storeUrl.empty() && storeUrl.back() == '/')
        storeUrl.remove_suffix(1);
    return std::string(storeUrl) + "/sparql";
}

ResultsReply FetchResults(StoreConnection& connection, std::string_view endpointUrl,
                          std::string_view queryText, const std::vector<std::string>& graphs) {
    ResultsReply reply;
    std::string url = QueryUrl(endpointUrl, queryText, graphs);
    const std::optional<FormPost> post = AsFormPost(url);
    UrlParts parts;
    // Decoding is off so that the query's percent escapes reach the request as they are.
    if (!CrackUrl(post ? post->url : url, parts,
                  CrackOptions{.decode = false, .defaultScheme = "http"})) {
        reply.error = "Bad URL: " + std::string(endpointUrl);
        return reply;
    }
    std::unique_ptr<ResultsReader> reader;
    // The reader is made only once data arrives, because the content type is known only then.
    // Returning Feed's result lets the transfer stop on a bad document.
    const ChunkSink sink = [&](const char* data, std::size_t size) {
        if (!reader)
            reader = std::make_unique<ResultsReader>(reply.transfer.contentType);
        return reader->Feed(data, size);
    };
    std::string errorBody;
    const bool completed =
        post ? HttpPostForm(sink, &errorBody, connection, parts, post->body, &reply.transfer,
                            Reply::ResultSet)
             : HttpGet(sink, &errorBody, connection, parts, &reply.transfer, Reply::ResultSet);
    // The document's fault is reported in preference to the transfer's own failure.
    if (reader && !reader->Error().empty()) {
        reply.error = reader->Error();
        return reply;
    }
    if (!completed) {
        if (reply.transfer.outcome == TransferOutcome::HttpStatus) {
            reply.error = CleanStoreError(reply.transfer.status, errorBody);
        } else {
            reply.error = errorBody;  // empty when the connection has shown why already
        }
        return reply;
    }
    // An empty body never called the sink, so a reader is made here so that Finish can judge the
    // empty reply.
    if (!reader)
        reader = std::make_unique<ResultsReader>(reply.transfer.contentType);
    if (!reader->Finish()) {
        reply.error = reader->Error();
        return reply;
    }
    reply.result = std::move(reader->Result());
    reply.ok = true;
    return reply;
}

}  // namespace store
