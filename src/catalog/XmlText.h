#pragma once
// Text pieces of the catalog file: attribute values, CDATA sections and the
// numbers of the style element.
#include <string>
#include <string_view>

namespace catalog {

// Appends `value` for use between double quotes: & < > " ' as the five
// predefined entities, tab, line feed and carriage return as character
// references (so attribute-value normalisation cannot turn them into blanks).
// Bytes an XML file cannot carry are mended first (see XmlSafe).
void AppendAttribute(std::string& out, std::string_view value);

// Appends "<![CDATA[" + `text` + "]]>" with the line ends of the file format:
// a line end after the opening and before the closing marker. A "]]>" inside
// the text is split over two adjacent sections, which read back as one text.
void AppendCdata(std::string& out, std::string_view text);

// `text` with what XML 1.0 cannot hold replaced: control characters other
// than tab, line feed and carriage return are dropped, and bytes that are not
// UTF-8 (and the non-characters U+FFFE, U+FFFF) become U+FFFD. Text that an
// XML file can hold comes back unchanged.
std::string XmlSafe(std::string_view text);
bool IsXmlSafe(std::string_view text);

// Leading integer of `text` as atoi reads it (blanks, a sign, digits; 0 when
// there are none), saturated to the int range instead of overflowing.
int LeadingInt(std::string_view text);

// A float truncated toward zero, clamped to the int range (NaN gives 0).
int TruncatedInt(float value);

}  // namespace catalog
