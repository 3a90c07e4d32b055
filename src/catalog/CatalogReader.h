#pragma once
// Reads the bytes of a catalog file, block by block, into a CatalogContent:
// entries are appended, namespaces added to the prefix table, styles added or
// replaced by name. The reader never touches the file system and never loads
// external entities. Element and attribute names are compared byte for byte.
//
// A file whose root carries version="2" holds exact texts: a CDATA section
// gives its text without the line end after "<![CDATA[" and before "]]>", and
// a comment without CDATA is taken as it stands. In older files every line of
// a comment or request text loses its leading and trailing blanks (tabs stay)
// and empty lines are dropped.
#include <memory>
#include <string>
#include <string_view>

#include "catalog/CatalogContent.h"

namespace catalog {

class CCatalogReader {
public:
    enum class Failure {
        None,
        Syntax,      // the XML itself: ErrorText() is the parser's text
        Definition,  // a catalog rule: ErrorText() is the catalog's message
    };

    explicit CCatalogReader(CatalogContent& into);
    ~CCatalogReader();
    CCatalogReader(const CCatalogReader&) = delete;
    CCatalogReader& operator=(const CCatalogReader&) = delete;

    // Hands one block to the parser; `final` marks the last one. Returns false
    // once an error stopped the reading (later calls do nothing).
    bool Parse(std::string_view block, bool final);

    Failure failure() const { return m_failure; }
    int ErrorLine() const { return m_errorLine; }
    const std::string& ErrorText() const { return m_errorText; }

    struct State;  // the parser and what it has read so far

private:
    std::unique_ptr<State> m_state;
    Failure m_failure = Failure::None;
    int m_errorLine = 0;
    std::string m_errorText;
};

// Reads a whole text; convenience for tests and tools.
inline bool ReadCatalogText(std::string_view text, CatalogContent& into,
                            CCatalogReader::Failure* failure = nullptr,
                            std::string* message = nullptr, int* line = nullptr) {
    CCatalogReader reader(into);
    const bool ok = reader.Parse(text, true);
    if (failure)
        *failure = reader.failure();
    if (message)
        *message = reader.ErrorText();
    if (line)
        *line = reader.ErrorLine();
    return ok;
}

}  // namespace catalog
