/*
 * Builds the whole catalog file as one string: the XML header, one nspace element per prefix, one
 * element per stored request through AppendEntry, and one style element per named draw style
 * through WriteDrawStyle. The XmlText helpers escape or wrap every text piece.
 */
#include "catalog/CatalogWriter.h"

#include "catalog/StyleXml.h"
#include "catalog/XmlText.h"

#include <set>
#include <string_view>

namespace catalog {
namespace {

// Any of these five characters sends the comment into a CDATA section. The plain path therefore
// only sees text with no markup characters.
bool NeedsCdata(std::string_view comment) {
    return comment.find_first_of("<>&'\"") != std::string_view::npos;
}

void AppendEntry(std::string& out, const CSparqlStruct& entry) {
    const char* tag = entry.kind == kRequestKind ? "request" : "sparql";
    out += '<';
    out += tag;
    out += " name=\"";
    AppendAttribute(out, entry.name);
    if (entry.kind == kRequestKind) {
        out += "\" category=\"";
        // An entry of the request kind that is not a CSparqlRequest still gets a category
        // attribute, left empty.
        if (const auto* request = dynamic_cast<const CSparqlRequest*>(&entry)) {
            AppendAttribute(out, request->category);
        }
    }
    out += "\">\n";
    if (!entry.comment.empty()) {
        out += "<comment>";
        if (NeedsCdata(entry.comment)) {
            out += '\n';
            // This line feed puts the CDATA opening on its own line. The comment then reads
            // <comment>, <![CDATA[, the text, ]]> and </comment> on separate lines.
            AppendCdata(out, entry.comment);
        } else {
            out += IsXmlSafe(entry.comment) ? entry.comment : XmlSafe(entry.comment);
        }
        out += "</comment>\n";
    }
    for (const auto& [var, form] : entry.formVars) {
        out += "<form var=\"";
        AppendAttribute(out, var);
        out += "\" label=\"";
        AppendAttribute(out, form.label);
        out += "\" datatype=\"";
        AppendAttribute(out, form.datatype);
        out += "\" />\n";
    }
    entry.WriteFromGraphs(out);
    if (!entry.sparql.empty())
        AppendCdata(out, entry.sparql);
    out += "</";
    out += tag;
    out += ">\n";
}

}  // namespace

std::string CatalogText(const CatalogContent& content) {
    std::string out;
    out.reserve(4096);
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarnClient version=\"2\">\n";
    const auto appendPrefix = [&out](const std::string& uri, const std::string& prefix) {
        out += "<nspace prefix=\"";
        AppendAttribute(out, prefix);
        out += "\" uri=\"";
        AppendAttribute(out, uri);
        out += "\"/>\n";
    };
    // The declared order first; prefixes added since, and the standard ones, follow.
    std::set<std::string_view> written;
    // A URI listed twice in m_prefixOrder is written once, and one no longer in g_globalPrefixes
    // is skipped. The views in written point into m_prefixOrder, which outlives this loop.
    for (const std::string& uri : content.m_prefixOrder) {
        const auto found = content.g_globalPrefixes.find(uri);
        if (found != content.g_globalPrefixes.end() && written.insert(uri).second)
            appendPrefix(found->first, found->second);
    }
    for (const auto& [uri, prefix] : content.g_globalPrefixes) {
        if (!written.contains(uri))
            appendPrefix(uri, prefix);
    }
    for (const auto& entry : content.g_catalogRequests)
        AppendEntry(out, *entry);
    for (const auto& [name, style] : content.g_drawStyles) {
        // A style stored under a key other than its own name is written with the key as its name,
        // using a copy so the content is not touched.
        if (style.name == name) {
            WriteDrawStyle(out, style);
        } else {  // the key is the name the style is known by
            style::CDrawStyle named = style;
            named.name = name;
            WriteDrawStyle(out, named);
        }
    }
    out += "</tarnClient>\n";
    return out;
}

}  // namespace catalog
