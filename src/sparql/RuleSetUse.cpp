#include "sparql/RuleSetUse.h"

#include <cctype>
#include <string>

#include "sparql/CSparqlScanner.h"
#include "sparql/TokenCodes.h"

namespace sparql {

namespace {

// The keyword, or a name spelled as it in any case (endpoints read keywords
// without regard to case, whatever the checker accepts).
bool IsWord(int token, const std::string& tokenText, int keyword, std::string_view word) {
    if (token == keyword)
        return true;
    if (token != T_NAME || tokenText.size() != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(tokenText[i])) != word[i])
            return false;
    }
    return true;
}

}  // namespace

bool UsesRuleSets(std::string_view text) {
    CSparqlScanner scanner;
    scanner.SetText(text.data(), static_cast<int>(text.size()));
    bool afterFrom = false;
    for (int token = scanner.NextToken(); token != T_EOF; token = scanner.NextToken()) {
        if (afterFrom && IsWord(token, scanner.tokenText, K_RULES, "RULES"))
            return true;
        afterFrom = IsWord(token, scanner.tokenText, K_FROM, "FROM");
    }
    return false;
}

}  // namespace sparql
