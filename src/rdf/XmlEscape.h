#pragma once
// Escaping of text written into XML: the one rule shared by the RDF/XML writer
// and the catalog file.
#include <string>
#include <string_view>

namespace rdf {

// Appends `text` as an attribute value (`attribute`) or as element content.
// The five markup characters become entities; in attribute values tab, line
// feed and carriage return become character references, so attribute
// normalisation cannot turn them into blanks; in content a carriage return
// does, so the reader's line-end normalisation cannot turn it into a line feed.
// Characters XML cannot hold at all are the caller's to refuse or mend.
void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute);

}  // namespace rdf
