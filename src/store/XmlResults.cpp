// The XML result format, read with Expat as the pieces come. Elements are
// matched by their local names, so a document in another namespace prefix
// (or none) reads the same.
#include <expat.h>

#include <cstring>

#include "store/ResultsBuilder.h"

namespace store {

namespace {

// The parser is created with ' ' as namespace separator, so a namespaced name arrives as
// "namespace local". The text after the last space is the local name, and a name without a
// namespace has no space.
std::string_view LocalName(const XML_Char* name) {
    const char* space = std::strrchr(name, ' ');
    return space ? std::string_view(space + 1) : std::string_view(name);
}

// Expat passes a null-terminated array of name/value pairs, so the value sits at i + 1. The first
// attribute whose local name matches wins, and null means absent.
const XML_Char* Attribute(const XML_Char** attributes, std::string_view local) {
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (LocalName(attributes[i]) == local)
            return attributes[i + 1];
    }
    return nullptr;
}

// Streams the XML result format into a ResultsBuilder. Expat callbacks route to Start and End,
// which track element depth and pass head variables, rows, bound terms and the boolean answer to
// m_builder. An error found inside a handler is kept in m_error and stops the parser, so the next
// Feed or Finish reports it.
class XmlResults : public ResultsFormat {
public:
    // The ' ' separator here is the one LocalName splits on.
    XmlResults() : m_parser(XML_ParserCreateNS(nullptr, ' ')) {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &XmlResults::OnStart, &XmlResults::OnEnd);
        XML_SetCharacterDataHandler(m_parser, &XmlResults::OnText);
    }
    ~XmlResults() override { XML_ParserFree(m_parser); }
    XmlResults(const XmlResults&) = delete;
    XmlResults& operator=(const XmlResults&) = delete;

    bool Feed(const char* data, std::size_t size, std::string& error) override {
        while (size > 0) {
            // XML_Parse takes an int length, so large buffers go in pieces of at most 2^30 bytes.
            const int piece = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
            if (XML_Parse(m_parser, data, piece, 0) != XML_STATUS_OK)
                return Failed(error);
            data += piece;
            size -= static_cast<std::size_t>(piece);
        }
        return true;
    }

    bool Finish(std::string& error) override {
        // The final call, with no data, tells Expat the document is complete.
        if (XML_Parse(m_parser, nullptr, 0, 1) != XML_STATUS_OK) {
            const XML_Error code = XML_GetErrorCode(m_parser);
            // Truncation is reported only when no handler stopped the parse and an element is
            // still open.
            if (m_error.empty() && m_depth > 0 &&
                (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                 code == XML_ERROR_UNCLOSED_CDATA_SECTION || code == XML_ERROR_PARTIAL_CHAR)) {
                error = "the result is cut short: its XML ends before the document does";
                return false;
            }
            return Failed(error);
        }
        if (!m_sawRoot) {
            error = "the result is empty";
            return false;
        }
        // The builder is asked to finish only after a well-formed document with a root element.
        return m_builder.Complete(error);
    }

private:
    // A handler's message takes precedence over Expat's own error text.
    bool Failed(std::string& error) {
        if (!m_error.empty()) {
            error = m_error;
            return false;
        }
        error = std::string("the result is not well-formed XML (") +
                XML_ErrorString(XML_GetErrorCode(m_parser)) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(m_parser)) + ")";
        return false;
    }

    // Only the first message is kept. A non-resumable stop makes the running XML_Parse call fail,
    // so Feed goes to Failed.
    void Stop(std::string message) {
        if (m_error.empty())
            m_error = std::move(message);
        XML_StopParser(m_parser, XML_FALSE);
    }

    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<XmlResults*>(self)->Start(LocalName(name), attributes);
    }
    static void OnEnd(void* self, const XML_Char* name) {
        static_cast<XmlResults*>(self)->End(LocalName(name));
    }
    // Character data may come in several pieces for one element, so it is appended while a term or
    // answer is open.
    static void OnText(void* self, const XML_Char* text, int length) {
        auto& reader = *static_cast<XmlResults*>(self);
        if (reader.m_collecting)
            reader.m_text.append(text, static_cast<std::size_t>(length));
    }

    // The root counts as depth 1, head as 2 and its variables as 3, so only <variable> directly
    // inside <head> names a column.
    void Start(std::string_view local, const XML_Char** attributes) {
        ++m_depth;
        if (!m_sawRoot) {
            m_sawRoot = true;
            if (local != "sparql")
                Stop("the result is XML but no result set (its root is <" + std::string(local) +
                     ">)");
            // The root itself carries no data, so handling stops here whether or not it was
            // <sparql>.
            return;
        }
        if (local == "variable" && m_depth == 3) {
            if (const XML_Char* name = Attribute(attributes, "name"))
                m_builder.AddHeadVariable(name);
        } else if (local == "result") {
            m_builder.StartRow();
        } else if (local == "binding") {
            const XML_Char* name = Attribute(attributes, "name");
            // A binding without a name attribute is passed to the builder with an empty name.
            m_bindingName = name ? name : "";
        } else if (local == "uri" || local == "bnode" || local == "literal") {
            // Resetting the term keeps a language or datatype from an earlier term from carrying
            // over.
            m_term = ResultTerm{};
            m_term.kind = local == "uri"     ? TermKind::Iri
                          : local == "bnode" ? TermKind::Blank
                                             : TermKind::Literal;
            if (const XML_Char* language = Attribute(attributes, "lang"))
                m_term.language = language;
            if (const XML_Char* datatype = Attribute(attributes, "datatype"))
                m_term.datatype = datatype;
            m_text.clear();
            m_collecting = true;
        } else if (local == "boolean") {
            m_text.clear();
            m_collecting = true;
        }
    }

    void End(std::string_view local) {
        --m_depth;
        // After the decrement, the <head> that sat at depth 2 reads as depth 1.
        if (local == "head" && m_depth == 1) {
            m_builder.EndHead();
        } else if (local == "uri" || local == "bnode" || local == "literal") {
            m_collecting = false;
            m_term.value = std::move(m_text);
            // The moved-from text is cleared so the next term starts from an empty string.
            m_text.clear();
            std::string error;
            if (!m_builder.Bind(m_bindingName, std::move(m_term), error))
                Stop(error);
        } else if (local == "boolean") {
            m_collecting = false;
            // Only exactly "true" or "false" is accepted; surrounding whitespace makes the answer
            // fail.
            if (m_text == "true" || m_text == "false") {
                m_builder.SetBoolean(m_text == "true");
            } else {
                Stop("the result's answer is '" + m_text + "', neither true nor false");
            }
        }
    }

    XML_Parser m_parser;
    int m_depth = 0;
    bool m_sawRoot = false;
    bool m_collecting = false;
    std::string m_text;
    std::string m_bindingName;
    ResultTerm m_term;
    std::string m_error;
};

}  // namespace

std::unique_ptr<ResultsFormat> MakeXmlResults() {
    return std::make_unique<XmlResults>();
}

}  // namespace store
