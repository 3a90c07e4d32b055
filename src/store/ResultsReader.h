#pragma once
// Reads a SPARQL result set (the JSON or the XML result format) piece by piece
// as the reply comes in, so a large result is never held twice. The format
// comes from the reply's content type, or from its first byte when the type
// says nothing useful. A document that is cut short, is not JSON or XML, or
// binds a variable its head does not list gives one message and no table:
// the caller shows a table only after Finish returned true.
#include <memory>
#include <string>
#include <string_view>

#include "store/ResultSet.h"

namespace store {

class ResultsFormat;

class ResultsReader {
public:
    explicit ResultsReader(std::string_view contentType);
    ~ResultsReader();
    ResultsReader(const ResultsReader&) = delete;
    ResultsReader& operator=(const ResultsReader&) = delete;

    // One piece of the reply; false once the document is known to be bad
    // (the reason in Error()).
    bool Feed(const char* data, std::size_t size);
    // The end of the reply; true when a whole result set was read.
    bool Finish();

    const std::string& Error() const;
    ResultSet& Result();

private:
    std::string m_contentType;
    std::unique_ptr<ResultsFormat> m_format;
    std::string m_error;
    ResultSet m_empty;  // what Result() gives before the first byte
};

}  // namespace store
