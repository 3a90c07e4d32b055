#pragma once
// Byte tables for the single-byte encodings Expat does not know itself
// (windows-1252, iso-8859-15, iso-8859-2, koi8-r, ... and aliases such as
// "latin1"), built from the C library's iconv. Expat reads UTF-8, UTF-16,
// ISO-8859-1 and US-ASCII on its own; anything else a document declares comes
// here.
#include <array>
#include <string>
#include <string_view>

namespace rdf {

// The Unicode character of each byte (-1: the byte stands for nothing).
using ByteTable = std::array<int, 256>;

// Fills `table` for the encoding `name` (any spelling iconv accepts). False,
// with `reason` set, when iconv does not know the name, when the encoding
// needs more than one byte per character, or when it does not keep the ASCII
// characters of XML markup at their ASCII bytes.
bool SingleByteTable(std::string_view name, ByteTable& table, std::string& reason);

}  // namespace rdf
