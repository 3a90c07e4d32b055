/*
 * Builds a byte-to-character table for a named single-byte encoding by having iconv convert each
 * of the 256 bytes on its own into UTF-32LE. A byte that yields exactly one character up to 0xFFFF
 * gets that character, and any other byte gets -1. The whole table is refused when some byte
 * begins a longer sequence or an XML markup byte changes its value.
 */
#include "rdf/SingleByteEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace rdf {

namespace {

// The printable ASCII characters and the blanks: XML markup is made of them,
// so Expat needs each at its own byte.
bool MustMapToItself(int byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x7f);
}

}  // namespace

bool SingleByteTable(std::string_view name, ByteTable& table, std::string& reason) {
    const std::string encoding(name);
    iconv_t converter = iconv_open("UTF-32LE", encoding.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        reason = "not known";
        return false;
    }
    bool usable = true;
    for (int byte = 0; byte < 256 && usable; ++byte) {
        // Resetting before each byte stops a shift state left by the byte before from changing how
        // this one converts.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char in = static_cast<char>(byte);
        unsigned char out[16] = {};
        char* inPointer = &in;
        size_t inLeft = 1;
        char* outPointer = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        const size_t done = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
        // EINVAL means iconv took the lone byte as the start of an unfinished sequence, so
        // characters may span bytes.
        if (done == static_cast<size_t>(-1) && errno == EINVAL) {
            reason = "not a single-byte encoding";  // the byte begins a longer sequence
            usable = false;
            break;
        }
        const size_t written = sizeof out - outLeft;
        // An invalid byte, or output that is not exactly one 4-byte unit, leaves only this byte
        // unmapped instead of failing the table.
        if (done == static_cast<size_t>(-1) || written != 4) {
            table[byte] = -1;
            continue;
        }
        const uint32_t character =
            out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
        table[byte] = character > 0xFFFF ? -1 : static_cast<int>(character);
        if (MustMapToItself(byte) && table[byte] != byte) {
            reason = "does not keep ASCII at its bytes";
            usable = false;
        }
    }
    iconv_close(converter);
    return usable;
}

}  // namespace rdf
