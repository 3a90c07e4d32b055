#pragma once
// The transfer alone, as a floor for Orb's figures: one GET made with libcurl
// (the given Accept header, compression), the body counted and thrown away.
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Seconds the request took; the body's size in `bytes`. Ends the program when
// the request fails.
inline double CurlSeconds(const std::string& url, std::string_view acceptHeader, size_t& bytes) {
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, std::string(acceptHeader).c_str());
    bytes = 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bytes);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void* context) {
            *static_cast<size_t*>(context) += size * count;
            return size * count;
        });
    const auto start = std::chrono::steady_clock::now();
    const CURLcode code = curl_easy_perform(curl);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        std::fprintf(stderr, "curl failed on %s: %s\n", url.c_str(), curl_easy_strerror(code));
        std::exit(1);
    }
    // A store's error page is quick: timing it would flatter the floor.
    if (status != 200 && url.starts_with("http")) {
        std::fprintf(stderr, "the store answered %ld to %s\n", status, url.c_str());
        std::exit(1);
    }
    return seconds;
}
