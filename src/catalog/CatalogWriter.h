#pragma once
// The text of a catalog file (UTF-8, every line ended by a line feed):
//   <?xml version="1.0" encoding="utf-8"?>
//   <tarnClient version="2">
//   <nspace prefix=".." uri=".."/>            one per namespace, by URI
//   <sparql name=".."> or <request name=".." category="..">
//   <comment>..</comment>                    (in a CDATA section when it holds < > & ' ")
//   <form var=".." label=".." datatype=".." />
//   <from uri=".." />                        (requests only)
//   <![CDATA[
//   request text
//   ]]>
//   </sparql> or </request>
//   <style ..> .. </style>                   one per named style, by name
//   </tarnClient>
// Texts are written as held; version="2" tells the reader that comments and
// request texts are exact (files without it follow the older trimming rule).
#include <string>

#include "catalog/CatalogContent.h"

namespace catalog {

std::string CatalogText(const CatalogContent& content);

}  // namespace catalog
