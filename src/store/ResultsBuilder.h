#pragma once
// What the JSON and the XML result readers share: the table they fill, with
// columns in the head's order whether the head comes before the rows or after
// them, and the checks that every bound variable is in the head.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/ResultSet.h"

namespace store {

class ResultsBuilder {
public:
    void AddHeadVariable(std::string_view name);
    void EndHead() { m_headDone = true; }
    void StartRow();
    // False (with the reason in `error`) when the head, read already, does
    // not list the variable, or the row binds it twice.
    bool Bind(std::string_view name, ResultTerm term, std::string& error);
    void SetBoolean(bool value);
    // After the last row: columns put in the head's order; false (with the
    // reason) when a row bound a variable that the head does not list, or
    // the document held neither a head nor an answer.
    bool Complete(std::string& error);

    ResultSet& Result() { return m_result; }

private:
    int Column(std::string_view name);

    ResultSet m_result;
    std::unordered_map<std::string, int> m_columns;  // name to column of the rows
    std::vector<std::string> m_rowColumns;           // names in the rows' column order
    std::vector<std::string> m_head;                 // names as the head lists them
    bool m_headSeen = false;
    bool m_headDone = false;
};

// One result format, fed piece by piece.
class ResultsFormat {
public:
    virtual ~ResultsFormat() = default;
    virtual bool Feed(const char* data, std::size_t size, std::string& error) = 0;
    virtual bool Finish(std::string& error) = 0;
    ResultsBuilder& Builder() { return m_builder; }

protected:
    ResultsBuilder m_builder;
};

std::unique_ptr<ResultsFormat> MakeJsonResults();
std::unique_ptr<ResultsFormat> MakeXmlResults();

}  // namespace store
