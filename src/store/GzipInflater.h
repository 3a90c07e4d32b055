#pragma once
// Inflates a gzip (or zlib) stream given piece by piece, handing the inflated
// bytes on as they come. Inflating stops with an error once the output
// passes a limit, so a small compressed file cannot fill the memory.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct z_stream_s;

namespace store {

// True when `data` starts with the two bytes of a gzip header.
bool IsGzipStart(const char* data, size_t size);

class GzipInflater {
public:
    // Gets inflated bytes; returns false to stop.
    using Output = std::function<bool(const char* data, size_t size)>;

    GzipInflater(uint64_t outputLimit, Output output);
    ~GzipInflater();
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    // False once the stream is in error, past the limit, or the output asked to stop.
    bool Inflate(const char* data, size_t size);
    // True when the stream ended where it should (not cut short).
    bool Finish();

    bool PastLimit() const { return m_pastLimit; }
    // Why inflating failed ("the compressed data is damaged: ..."); empty when it
    // did not, or when the output stopped it.
    const std::string& ErrorText() const { return m_error; }

private:
    std::unique_ptr<z_stream_s> m_zlib;
    Output m_output;
    uint64_t m_limit;
    uint64_t m_produced = 0;
    bool m_ended = false;  // the last member's end was read
    bool m_failed = false;
    bool m_pastLimit = false;
    std::string m_error;
};

}  // namespace store
