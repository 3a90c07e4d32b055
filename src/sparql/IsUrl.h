#pragma once
// The system's URL test and the stricter IRI rule under form values.
#include <string_view>

namespace sparql {

// True if the text has at least 8 bytes, begins with "http://", "file:///",
// "https://" or "ftp://", and every byte from the eighth on is an ASCII
// letter, a digit or one of "/:#@_.~%?&+-=".
bool IsUrl(std::string_view text);

// True if the text can stand between `<` and `>` in a request without ending
// the IRI: a scheme (a letter, then letters, digits, `+`, `-`, `.`), a colon,
// and no space, control byte or any of <>"{}|^`\ anywhere.
bool IsSafeIri(std::string_view text);

}  // namespace sparql
