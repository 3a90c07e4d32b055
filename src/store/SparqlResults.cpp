#include "store/SparqlResults.h"

#include <expat.h>

#include <cstring>

namespace store {
namespace {

constexpr const char* kResultsNs = "http://www.w3.org/2005/sparql-results#";
constexpr const char* kXsdString = "http://www.w3.org/2001/XMLSchema#string";
constexpr const char* kLangString = "http://www.w3.org/1999/02/22-rdf-syntax-ns#langString";
constexpr const char* kXmlLang = "http://www.w3.org/XML/1998/namespace lang";

// Reading state: which element the text belongs to.
struct Reader {
    SparqlResults* results = nullptr;
    bool sawRoot = false;
    std::string binding;  // the variable of the open <binding>
    enum class Text { None, Uri, Literal, Blank, Boolean } text = Text::None;
    rdf::StringObj term;
    std::string characters;
};

// The local name of an element in the results namespace; empty for others.
std::string_view LocalName(const XML_Char* name) {
    const size_t nsLength = std::strlen(kResultsNs);
    if (std::strncmp(name, kResultsNs, nsLength) != 0 || name[nsLength] != ' ')
        return {};
    return std::string_view(name + nsLength + 1);
}

const XML_Char* Attribute(const XML_Char** attributes, const char* name) {
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], name) == 0)
            return attributes[i + 1];
    }
    return nullptr;
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& reader = *static_cast<Reader*>(data);
    const std::string_view local = LocalName(name);
    reader.characters.clear();
    if (local == "sparql") {
        reader.sawRoot = true;
    } else if (local == "variable") {
        if (const XML_Char* variable = Attribute(attributes, "name"))
            reader.results->variables.emplace_back(variable);
    } else if (local == "result") {
        reader.results->rows.emplace_back();
    } else if (local == "binding") {
        const XML_Char* variable = Attribute(attributes, "name");
        reader.binding = variable != nullptr ? variable : "";
    } else if (local == "uri") {
        reader.text = Reader::Text::Uri;
    } else if (local == "bnode") {
        reader.text = Reader::Text::Blank;
    } else if (local == "literal") {
        reader.text = Reader::Text::Literal;
        const XML_Char* datatype = Attribute(attributes, "datatype");
        const XML_Char* lang = Attribute(attributes, kXmlLang);
        reader.term = rdf::StringObj::Literal(
            {}, datatype != nullptr ? datatype : (lang != nullptr ? kLangString : kXsdString),
            lang != nullptr ? lang : "");
    } else if (local == "boolean") {
        reader.text = Reader::Text::Boolean;
    }
}

void XMLCALL EndElement(void* data, const XML_Char* name) {
    auto& reader = *static_cast<Reader*>(data);
    const std::string_view local = LocalName(name);
    auto bind = [&](rdf::StringObj term) {
        if (!reader.results->rows.empty() && !reader.binding.empty())
            reader.results->rows.back()[reader.binding] = std::move(term);
    };
    if (local == "uri") {
        bind(rdf::StringObj::Resource(reader.characters));
    } else if (local == "bnode") {
        bind(rdf::StringObj::Resource("_:" + reader.characters));
    } else if (local == "literal") {
        reader.term.value = reader.characters;
        bind(reader.term);
    } else if (local == "boolean") {
        reader.results->boolean = reader.characters == "true";
    } else if (local == "binding") {
        reader.binding.clear();
    }
    if (local == "uri" || local == "bnode" || local == "literal" || local == "boolean")
        reader.text = Reader::Text::None;
}

void XMLCALL Characters(void* data, const XML_Char* text, int length) {
    auto& reader = *static_cast<Reader*>(data);
    if (reader.text != Reader::Text::None)
        reader.characters.append(text, static_cast<size_t>(length));
}

}  // namespace

const rdf::StringObj* SparqlResults::Find(size_t row, const std::string& variable) const {
    if (row >= rows.size())
        return nullptr;
    const auto found = rows[row].find(variable);
    return found == rows[row].end() ? nullptr : &found->second;
}

bool ReadSparqlXmlResults(std::string_view xml, SparqlResults& results, std::string& error) {
    results = SparqlResults{};
    Reader reader;
    reader.results = &results;
    XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
    if (parser == nullptr) {
        error = "out of memory reading the results";
        return false;
    }
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, StartElement, EndElement);
    XML_SetCharacterDataHandler(parser, Characters);
    const bool parsed =
        XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    if (!parsed) {
        error = "the results are not well-formed XML: " +
                std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    } else if (!reader.sawRoot) {
        error = "the reply is not a SPARQL results document";
    }
    XML_ParserFree(parser);
    return parsed && reader.sawRoot;
}

}  // namespace store
