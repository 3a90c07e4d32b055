/*
 * Picks the JSON or XML results format from the Content-Type, or from the first non-blank byte
 * when the type names neither, and forwards each chunk to that format. The first error is kept in
 * m_error, and after that every Feed and Finish returns false at once.
 */
#include "store/ResultsReader.h"

#include "store/ResultsBuilder.h"

namespace store {

namespace {

std::string MediaType(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    // Only trailing spaces are trimmed and only ASCII letters are lowered: "Application/JSON ;
    // q=1" gives "application/json".
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    for (char& c : type)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return type;
}

}  // namespace

ResultsReader::ResultsReader(std::string_view contentType)
    : m_contentType(MediaType(contentType)) {}

ResultsReader::~ResultsReader() = default;

bool ResultsReader::Feed(const char* data, std::size_t size) {
    if (!m_error.empty())
        return false;
    if (!m_format) {
        // The type decides; a vague one (or none) leaves it to the first byte.
        std::size_t first = 0;
        while (first < size && (data[first] == ' ' || data[first] == '\t' || data[first] == '\r' ||
                                data[first] == '\n'))
            ++first;
        const bool json = m_contentType.find("json") != std::string::npos;
        const bool xml = m_contentType.find("xml") != std::string::npos;
        // A type containing "json" wins even when the body starts with '<'. A type containing only
        // "xml" leads to the XML format whatever the first byte is.
        if (json || (!xml && first < size && (data[first] == '{' || data[first] == '['))) {
            m_format = MakeJsonResults();
        } else if (xml || (first < size && data[first] == '<')) {
            m_format = MakeXmlResults();
        } else if (first < size) {
            m_error = "the result is neither JSON nor XML" +
                      (m_contentType.empty() ? std::string() : " (" + m_contentType + ")");
            return false;
        } else {
            // A chunk holding only blanks is not passed on, so the choice waits for the next
            // chunk.
            return true;  // only blanks so far
        }
    }
    return m_format->Feed(data, size, m_error);
}

bool ResultsReader::Finish() {
    if (!m_error.empty())
        return false;
    if (!m_format) {
        // Reached when every chunk was blank or no chunk came at all.
        m_error = "the result is empty";
        return false;
    }
    return m_format->Finish(m_error);
}

const std::string& ResultsReader::Error() const {
    return m_error;
}

ResultSet& ResultsReader::Result() {
    // Before a format has been chosen, this is an empty table.
    return m_format ? m_format->Builder().Result() : m_empty;
}

}  // namespace store
