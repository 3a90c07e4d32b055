#pragma once
// Catalog entries: named SPARQL CONSTRUCT texts with their comment and form.
//   kind 1, CFullSparqlStruct (file element `sparql`): a complete request text
//           that names its own graphs;
//   kind 3, CSparqlRequest (file element `request`): a request filed under a
//           category, with the graphs to ask kept apart in `fromGraphs`.
#include <memory>
#include <set>
#include <string>

#include "sparql/FormVariable.h"

namespace catalog {

inline constexpr int kFullSparqlKind = 1;
inline constexpr int kRequestKind = 3;

class CSparqlStruct {
public:
    virtual ~CSparqlStruct() = default;

    // The request text: unchanged here and for requests; a full SPARQL entry
    // gives it with CR LF line ends, ready for a multi-line edit control (a
    // CR LF already there stays as it is).
    virtual std::string GetSparql() const { return sparql; }
    // Accepts the entry (error untouched) or refuses it with `error` set. The
    // catalog reader asks once per entry read.
    virtual bool Check(std::string& error) const {
        (void)error;
        return true;
    }
    // Appends the `from` lines of the entry to the catalog text.
    virtual void WriteFromGraphs(std::string& out) const = 0;
    // A copy of the whole entry, of its own class.
    virtual std::unique_ptr<CSparqlStruct> Clone() const = 0;

    int kind;
    std::string name;     // never empty once read from a file
    std::string comment;  // lines separated by line feeds
    std::string sparql;   // lines separated by line feeds (the editor may store CR LF)
    sparql::FormVariables formVars;

protected:
    explicit CSparqlStruct(int entryKind) : kind(entryKind) {}
    CSparqlStruct(const CSparqlStruct&) = default;
    CSparqlStruct& operator=(const CSparqlStruct&) = default;
};

class CFullSparqlStruct : public CSparqlStruct {
public:
    CFullSparqlStruct() : CSparqlStruct(kFullSparqlKind) {}
    std::string GetSparql() const override;
    void WriteFromGraphs(std::string& out) const override { (void)out; }
    std::unique_ptr<CSparqlStruct> Clone() const override;
};

class CSparqlRequest : public CSparqlStruct {
public:
    CSparqlRequest() : CSparqlStruct(kRequestKind) {}
    void WriteFromGraphs(std::string& out) const override;
    std::unique_ptr<CSparqlStruct> Clone() const override;

    std::set<std::string> fromGraphs;  // default graphs sent with the request
    std::string category;              // folder in the catalog tree; may be empty
};

// Copies kind, name, comment and sparql from `source` to `target`, and the
// form variables when they are two different entries. fromGraphs and category
// are not copied. The SPARQL editor works on such a copy.
void CopyEntry(const CSparqlStruct& source, CSparqlStruct& target);

// True when name, comment or sparql differ (byte comparison); the form
// variables are not compared.
bool EntryDiffers(const CSparqlStruct& a, const CSparqlStruct& b);

}  // namespace catalog
