/*
 * Checks and mends text so it can sit in an XML 1.0 file as UTF-8, writes it as attribute values
 * or CDATA sections, and parses and bounds the integers of the style element. IsXmlSafe walks the
 * text with a fast path for printable ASCII and falls back to ValidCharLength, which decodes one
 * UTF-8 sequence and rejects what XML cannot carry. XmlSafe uses the same decoder to copy valid
 * sequences and to drop or replace the rest.
 */
#include "catalog/XmlText.h"

#include <climits>
#include <cmath>

#include "rdf/XmlEscape.h"

namespace catalog {
namespace {

// Length of the valid XML character encoded at the start of `text`, or 0.
size_t ValidCharLength(std::string_view text) {
    // The text must not be empty: byte(0) is read before any length check, and both callers only
    // call with at least one byte left.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        return (b0 >= 0x20 || b0 == '\t' || b0 == '\n' || b0 == '\r') ? 1 : 0;
    }
    size_t length = 0;
    unsigned code = 0;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above never start a sequence, and neither do continuation
    // bytes 0x80 to 0xBF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 decodes to 0 with length 3, which is below 0x800, so it is refused as overlong.
    const unsigned minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < minimum || code > 0x10FFFF)
        return 0;  // overlong or too large
    if (code >= 0xD800 && code <= 0xDFFF)
        return 0;  // surrogate
    if (code == 0xFFFE || code == 0xFFFF)
        return 0;  // not characters
    return length;
}

}  // namespace

bool IsXmlSafe(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Carriage return, the other control bytes and every byte from 0x80 go to ValidCharLength,
        // which accepts carriage return.
        if ((c >= 0x20 && c < 0x80) || c == '\n' || c == '\t') {  // the common case
            ++i;
            continue;
        }
        const size_t length = ValidCharLength(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string XmlSafe(std::string_view text) {
    if (IsXmlSafe(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = ValidCharLength(text.substr(i));
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // An invalid byte at 0x80 or above becomes one U+FFFD per byte, and an invalid byte below
        // 0x80 is dropped. For example, "a\x01\xFFb" gives a, U+FFFD, b.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            out += "\xEF\xBF\xBD";
        ++i;
    }
    return out;
}

void AppendAttribute(std::string& out, std::string_view value) {
    rdf::AppendXmlEscaped(out, XmlSafe(value), true);
}

void AppendCdata(std::string& out, std::string_view text) {
    // mended owns the repaired copy, so text can keep pointing at it for the rest of the function.
    std::string mended;
    if (!IsXmlSafe(text)) {
        mended = XmlSafe(text);
        text = mended;
    }
    std::string_view rest = text;
    out += "<![CDATA[\n";
    // Each "]]>" is cut after its "]]": "a]]>b" becomes a]] then ]]><![CDATA[ then >b, which a
    // reader joins back into a]]>b.
    for (size_t end; (end = rest.find("]]>")) != std::string_view::npos;) {
        out.append(rest.substr(0, end + 2));
        out += "]]><![CDATA[";
        rest.remove_prefix(end + 2);
    }
    out.append(rest);
    out += "\n]]>\n";
}

int LeadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Accumulation stops at INT_MAX + 1, so long digit runs cannot overflow and "-2147483648"
    // still negates to INT_MIN. "99999999999" gives INT_MAX.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

int TruncatedInt(float value) {
    if (std::isnan(value))
        return 0;
    // 2147483647.0f rounds to 2^31, so every float past the int range is caught here. Inside the
    // range, 12.9 gives 12 and -3.7 gives -3.
    if (value >= 2147483647.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace catalog
