/*
 * Holds the two URL tests that form values must pass: IsUrl checks the scheme and the allowed
 * bytes, and IsSafeIri defers to the rdf scheme and IRI checks.
 */
#include "IsUrl.h"

#include <cstring>

#include "NameRule.h"
#include "rdf/UriReference.h"

namespace sparql {

bool IsUrl(std::string_view text) {
    if (text.size() < 8)
        return false;
    if (!text.starts_with("http://") && !text.starts_with("file:///") &&
        !text.starts_with("https://") && !text.starts_with("ftp://")) {
        return false;
    }
    for (std::size_t i = 7; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (IsAsciiLetter(byte) || IsDigit(byte))
            continue;
        // strchr matches the terminating NUL when given byte 0, hence the explicit test.
        if (byte == 0 || std::strchr("/:#@_.~%?&+-=", byte) == nullptr)
            return false;
    }
    return true;
}

bool IsSafeIri(std::string_view text) {
    return rdf::HasScheme(text) && rdf::IsPlausibleIri(text);
}

}  // namespace sparql
