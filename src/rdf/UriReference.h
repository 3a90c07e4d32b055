#pragma once
// URI references resolved against a base the way RFC 3986 (section 5) says:
// an absolute reference is kept (dot segments removed), any other one is
// merged with the base. Works on the bytes as written (UTF-8 IRIs included);
// nothing is percent-encoded or case-folded.
#include <string>
#include <string_view>

namespace rdf {

// True when `text` begins with a scheme: a letter, then letters, digits,
// "+", "-" or ".", then ":".
bool HasScheme(std::string_view text);

// `reference` resolved against `base`. An empty base leaves relative
// references as they are (only their dot segments go).
std::string ResolveReference(std::string_view base, std::string_view reference);

// `uri` without its fragment ("#..." and what follows).
std::string_view WithoutFragment(std::string_view uri);

// True when `uri` holds none of the characters that can never appear in an
// IRI (spaces, controls, <, >, ", {, }, |, \, ^, `).
bool IsPlausibleIri(std::string_view uri);

}  // namespace rdf
