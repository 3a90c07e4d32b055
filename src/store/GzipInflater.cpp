/*
 * Inflates compressed input fed in pieces through one zlib stream, passes each inflated chunk to
 * the caller's output function, and counts the total against a byte limit. Inflate may be called
 * any number of times; Finish is called once after the last piece. Finish tells a complete stream
 * from a cut one. Any failure sets m_failed, after which Inflate and Finish both return false.
 */
#include "store/GzipInflater.h"

#include <zlib.h>

namespace store {

bool IsGzipStart(const char* data, size_t size) {
    return size >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

GzipInflater::GzipInflater(uint64_t outputLimit, Output output)
    : m_zlib(std::make_unique<z_stream>()), m_output(std::move(output)), m_limit(outputLimit) {
    // 15 + 32: the window of any stream, gzip or zlib header told apart by zlib.
    if (inflateInit2(m_zlib.get(), 15 + 32) != Z_OK) {
        m_failed = true;
        m_error = "the decompressor could not be started";
    }
}

GzipInflater::~GzipInflater() {
    inflateEnd(m_zlib.get());
}

bool GzipInflater::Inflate(const char* data, size_t size) {
    z_stream& stream = *m_zlib;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(size);
    // Inflated bytes go through this 64 KiB stack buffer and are handed on before the next inflate
    // call reuses it.
    char buffer[64 * 1024];
    while (!m_failed && stream.avail_in > 0) {
        if (m_ended) {
            // Files joined with cat hold several members, each a gzip stream.
            if (!IsGzipStart(reinterpret_cast<const char*>(stream.next_in), stream.avail_in))
                return true;  // trailing bytes after the stream are left alone, as gzip does
            // inflateReset keeps the 15 + 32 window setting, so the next member's header is again
            // detected automatically.
            inflateReset(m_zlib.get());
            m_ended = false;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int status = inflate(m_zlib.get(), Z_NO_FLUSH);
        // Z_BUF_ERROR only means inflate could make no progress this call, so it is not treated as
        // damage.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            m_failed = true;
            m_error = std::string("the compressed data is damaged: ") +
                      (stream.msg ? stream.msg : "bad gzip stream");
            return false;
        }
        const size_t produced = sizeof buffer - stream.avail_out;
        m_produced += produced;
        // The limit is checked before the output sees the chunk, so bytes past the limit are never
        // handed on. With a limit of 100, a first chunk of 64 KiB already fails.
        if (m_produced > m_limit) {
            m_failed = true;
            m_pastLimit = true;
            return false;
        }
        if (produced > 0 && !m_output(buffer, produced)) {
            m_failed = true;
            return false;
        }
        if (status == Z_STREAM_END)
            m_ended = true;
        else if (status == Z_BUF_ERROR && stream.avail_out > 0)
            break;  // needs more input
    }
    return !m_failed;
}

bool GzipInflater::Finish() {
    if (m_failed)
        return false;
    // m_ended stays true after trailing non-gzip bytes were skipped, so such input still finishes
    // as complete.
    if (!m_ended) {
        m_failed = true;
        m_error = "the compressed data ends too early";
        return false;
    }
    return true;
}

}  // namespace store
