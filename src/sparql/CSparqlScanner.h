#pragma once
// The request lexer: cuts a request text into tokens (codes in TokenCodes.h),
// counts lines and collects the names of form variables (`$name`) when the
// checker asks. It never fails: every byte string yields tokens, and the
// first NUL byte ends the text.
#include <set>
#include <string>

namespace sparql {

struct CSparqlScanner {
    int pos = 0;                 // index of the next unread byte
    int length = 0;              // bytes in the text (no terminating byte counted)
    const char* text = nullptr;  // not owned
    std::string tokenText;       // text of the last token (names, variables, IRIs, ...)
    int line = 1;                // current line, from 1
    std::set<std::string>* formVarSet = nullptr;  // owned by the caller; may be null
    int errorCount = 0;
    std::string errorText;
    int tokenStart = 0;  // index of the first byte of the last token

    // Points the scanner at a text; the text ends at its first NUL byte.
    void SetText(const char* data, int size);

    // Scans and returns the next token code.
    int NextToken();

    // After a VARIABLE written with `$` was accepted: records its name.
    void RecordFormVariable();

private:
    bool AtEnd() const { return pos >= length; }
    unsigned char Peek() const { return static_cast<unsigned char>(text[pos]); }
    void ScanName(char first);
    int ScanNumber(char first);
    void ScanString();
};

}  // namespace sparql
