/*
 * Checks a SPARQL request text by recursive descent without building a tree. CheckQuery runs a
 * QueryParser over the lexer's tokens. Any error stores a message and a line in the result and
 * throws CheckFailure, which CheckQuery catches. Along the way the parser collects `$` form
 * variables, the prefixes it took from the known catalog instead of from declarations, and, for a
 * top-level SELECT, the result columns. Scope sets flow down through the pattern methods, while
 * m_use and m_aggregatesAllowed tell expression parsing where aggregates may stand and where the
 * variables it reads are reported.
 */
#include "QueryCheck.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "CheckSparql.h"
#include "FormatMessage.h"
#include "QueryLexer.h"
#include "rdf/UriReference.h"
#include "rdf/Utf8.h"

namespace sparql {

namespace {

using VarSet = std::unordered_set<std::string>;

// Fail throws this only after storing the message and the line in the result; it carries nothing
// and just unwinds the descent to CheckQuery.
struct CheckFailure {};

// Arguments a built-in function takes; `nil` functions are called with `()`.
struct Arity {
    // Fewest arguments; 0 together with a positive most lets a bare `()` stand, as in BNODE().
    int least;
    // Most arguments; -1 means any number, read as an expression list, and 0 means only `()`.
    int most;
};

// Lookups compare the token's keyword byte for byte against these upper-case names. The table is
// built once, on first use.
const std::unordered_map<std::string_view, Arity>& BuiltIns() {
    static const std::unordered_map<std::string_view, Arity> table = {
        {"STR", {1, 1}},
        {"LANG", {1, 1}},
        {"LANGMATCHES", {2, 2}},
        {"DATATYPE", {1, 1}},
        {"IRI", {1, 1}},
        {"URI", {1, 1}},
        {"BNODE", {0, 1}},
        {"RAND", {0, 0}},
        {"ABS", {1, 1}},
        {"CEIL", {1, 1}},
        {"FLOOR", {1, 1}},
        {"ROUND", {1, 1}},
        {"CONCAT", {0, -1}},
        {"STRLEN", {1, 1}},
        {"UCASE", {1, 1}},
        {"LCASE", {1, 1}},
        {"ENCODE_FOR_URI", {1, 1}},
        {"CONTAINS", {2, 2}},
        {"STRSTARTS", {2, 2}},
        {"STRENDS", {2, 2}},
        {"STRBEFORE", {2, 2}},
        {"STRAFTER", {2, 2}},
        {"YEAR", {1, 1}},
        {"MONTH", {1, 1}},
        {"DAY", {1, 1}},
        {"HOURS", {1, 1}},
        {"MINUTES", {1, 1}},
        {"SECONDS", {1, 1}},
        {"TIMEZONE", {1, 1}},
        {"TZ", {1, 1}},
        {"NOW", {0, 0}},
        {"UUID", {0, 0}},
        {"STRUUID", {0, 0}},
        {"MD5", {1, 1}},
        {"SHA1", {1, 1}},
        {"SHA256", {1, 1}},
        {"SHA384", {1, 1}},
        {"SHA512", {1, 1}},
        {"COALESCE", {0, -1}},
        {"IF", {3, 3}},
        {"STRLANG", {2, 2}},
        {"STRDT", {2, 2}},
        {"SAMETERM", {2, 2}},
        {"ISIRI", {1, 1}},
        {"ISURI", {1, 1}},
        {"ISBLANK", {1, 1}},
        {"ISLITERAL", {1, 1}},
        {"ISNUMERIC", {1, 1}},
        {"REGEX", {2, 3}},
        {"SUBSTR", {2, 3}},
        {"REPLACE", {3, 4}},
    };
    return table;
}

// Aggregates are read by Aggregate instead of through the arity table, yet IsBuiltIn counts them
// as built-ins.
bool IsAggregate(std::string_view keyword) {
    return keyword == "COUNT" || keyword == "SUM" || keyword == "MIN" || keyword == "MAX" ||
           keyword == "AVG" || keyword == "SAMPLE" || keyword == "GROUP_CONCAT";
}

// Words that start an update request; QueryBody refuses them by name before it looks for a query
// form.
bool IsUpdateKeyword(std::string_view keyword) {
    for (std::string_view update :
         {"INSERT", "DELETE", "LOAD", "CLEAR", "DROP", "CREATE", "ADD", "MOVE", "COPY", "WITH"}) {
        if (keyword == update)
            return true;
    }
    return false;
}

// A token kept for an error reported after the parser has moved on.
struct Mark {
    // Byte offsets of the token in the checked text, with the end exclusive.
    std::size_t start = 0;
    std::size_t end = 0;
    int line = 1;
    // The token's name as FoundName gave it when the mark was taken.
    std::string found;
};

// What an expression uses: whether it holds an aggregate, and the variables
// it reads outside aggregates.
struct ExpressionUse {
    // Set when an aggregate call appears anywhere in the expression.
    bool aggregate = false;
    // Variables read outside any aggregate, in reading order and possibly repeated; the grouping
    // check tests each one against the available keys.
    std::vector<std::string> variables;
};

// One projected column of a SELECT.
struct Projection {
    std::string name;
    // True for `(expr AS ?v)` columns; only these must name a new variable.
    bool expression = false;
    ExpressionUse use;
    // For an expression column this is moved to the AS variable's token, so errors point at the
    // name.
    Mark mark;
};

// Keeps a one-token lookahead in m_token. Each rule method starts with m_token at its first token
// and leaves it at the first token past what it read.
class QueryParser {
public:
    QueryParser(std::string_view text, const QueryCheckOptions& options, QueryCheckResult& result)
        : m_lexer(text), m_options(options), m_result(result) {}

    void Run() {
        // Loads the first token before any rule looks at m_token. Whatever remains after the body,
        // such as a second query, is reported as expected end of text.
        Next();
        Prologue();
        QueryBody();
        if (m_token.kind != Tok::End) {
            Fail(FormatMessage("-- atline %d: Expected <EOF>, found %s.\r\n%s.", m_token.line,
                               FoundName().c_str(), QuotedLine(Here()).c_str()));
        }
    }

private:
    // --- Tokens and errors ---

    void Next() { m_lexer.Next(m_token); }

    // Both are asked many times a token: the first byte and the length
    // decide most of them without a full comparison.
    bool IsWord(std::string_view keyword) const {
        return m_token.kind == Tok::Word && m_token.keyword.size() == keyword.size() &&
               m_token.keyword[0] == keyword[0] && m_token.keyword == keyword;
    }
    // Only the first two bytes are compared, which is enough because no punctuation asked for is
    // longer than two bytes, e.g. "<=" or "^^".
    bool IsPunct(std::string_view text) const {
        return m_token.kind == Tok::Punct && m_token.text.size() == text.size() &&
               m_token.text[0] == text[0] && (text.size() == 1 || m_token.text[1] == text[1]);
    }

    // Names the current token the way messages show it. Most kinds get a kind name such as
    // T_IRIREF, words show the keyword itself (upper-case A for `a`), and one-byte punctuation is
    // quoted. A bad token also shows the lexer's value in brackets.
    std::string FoundName() const {
        switch (m_token.kind) {
            case Tok::End:
                return "<EOF>";
            case Tok::Bad:
                return "'" + std::string(m_token.text) + "' (" + m_token.value + ")";
            case Tok::IriRef:
                return "T_IRIREF";
            case Tok::PNameNS:
            case Tok::PNameLN:
                return "T_NAME";
            case Tok::BlankLabel:
                return "T_BLANK";
            case Tok::Var:
                return "VARIABLE";
            case Tok::LangTag:
                return "T_LANGTAG";
            case Tok::Integer:
                return "T_INTEGER";
            case Tok::Decimal:
            case Tok::Double:
                return "T_DOUBLE";
            case Tok::String:
                return "STRING";
            case Tok::Nil:
                return "()";
            case Tok::Anon:
                return "[]";
            case Tok::Word:
                return m_token.keyword == "a" ? "A" : m_token.keyword;
            case Tok::Punct:
                if (m_token.text.size() == 1)
                    return "'" + std::string(m_token.text) + "'";
                return std::string(m_token.text);
        }
        return "?";
    }

    Mark Here() const {
        // The end is the start plus the length of the token text, so a mark covers exactly the
        // token's bytes.
        return {m_token.start, m_token.start + m_token.text.size(), m_token.line, FoundName()};
    }

    // The line of a token from its start up to the token's end, in quotes.
    std::string QuotedLine(const Mark& mark) const {
        const std::string_view text = m_lexer.Text();
        // Walks back to the byte after the previous LF, then stops at the first CR or LF after the
        // start if that comes before the token's end. E.g. for `x` at offset 10 of "ASK\nWHERE x",
        // begin becomes 4 and the quote is "WHERE x".
        std::size_t begin = mark.start;
        while (begin > 0 && text[begin - 1] != '\n')
            --begin;
        std::size_t end = std::max(mark.end, mark.start);
        const std::size_t lineEnd = text.find_first_of("\r\n", mark.start);
        if (lineEnd != std::string_view::npos && lineEnd < end)
            end = lineEnd;
        if (end == begin && mark.start >= text.size()) {
            // At the end of the text: the last line whole.
            const std::size_t last = text.find_last_of('\n', text.empty() ? 0 : text.size() - 1);
            if (last == std::string_view::npos || last + 1 < text.size())
                begin = last == std::string_view::npos ? 0 : last + 1;
            end = text.size();
            if (begin > end)
                begin = end;
        }
        std::string_view quoted = text.substr(begin, end - begin);
        // Trailing CRs are dropped so that CRLF line ends do not show inside the quotes.
        while (!quoted.empty() && quoted.back() == '\r')
            quoted.remove_suffix(1);
        // Long lines are cut by rdf::Utf8Prefix at kMaxQuotedLine and marked with "...".
        if (quoted.size() > kMaxQuotedLine)
            return "\"" + std::string(rdf::Utf8Prefix(quoted, kMaxQuotedLine)) + "...\"";
        return "\"" + std::string(quoted) + "\"";
    }

    // A line of 0 means the current token's line; callers reporting a remembered Mark pass its
    // line instead. The throw ends the whole check, so nothing after a Fail call runs.
    [[noreturn]] void Fail(std::string message, int line = 0) {
        m_result.errorText = std::move(message);
        m_result.errorLine = line != 0 ? line : m_token.line;
        throw CheckFailure{};
    }

    [[noreturn]] void FailAt(const Mark& mark, std::string_view expected) {
        // The format's exact spacing, " Expected %s,found %s", is part of the message text.
        // `found` comes from the mark, not from the current token.
        Fail(FormatMessage(" Expected %s,found %s\r\n%s", std::string(expected).c_str(),
                           mark.found.c_str(), QuotedLine(mark).c_str()),
             mark.line);
    }

    [[noreturn]] void FailExpected(std::string_view expected) { FailAt(Here(), expected); }

    void ExpectPunct(std::string_view text) {
        if (!IsPunct(text))
            FailExpected("'" + std::string(text) + "'");
        Next();
    }

    void ExpectWord(std::string_view keyword) {
        if (!IsWord(keyword))
            FailExpected(keyword);
        Next();
    }

    // formVariable is true only where a `$name` can later be replaced by a value: triple terms,
    // verbs, expressions, and DESCRIBE and GRAPH names. `?name` never joins formVariables. While
    // SELECT * tracking is on, the first sighting of each name is also kept in order.
    std::string ExpectVariable(bool formVariable) {
        if (m_token.kind != Tok::Var)
            FailExpected("VARIABLE");
        std::string name(m_token.text.substr(1));
        if (formVariable && m_token.text[0] == '$')
            m_result.formVariables.insert(name);
        if (m_trackAppearance && m_seen.insert(name).second)
            m_appearance.push_back(name);
        Next();
        return name;
    }

    // Counts one level of nesting for as long as it lives.
    class Nesting {
    public:
        explicit Nesting(QueryParser& p) : parser(p) {
            // One counter covers the group, blank node, path and expression levels together, so
            // deep nesting of any mix fails with a message instead of recursing further.
            if (++parser.m_depth > kMaxNestingDepth) {
                parser.FailExpected(
                    FormatMessage("at most %d levels of nesting", kMaxNestingDepth));
            }
        }
        ~Nesting() { --parser.m_depth; }
        // A copy would decrement m_depth a second time, so copying is disabled.
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        QueryParser& parser;
    };

    // --- Prologue and query forms ---

    void Prologue() {
        // BASE and PREFIX may come in any order and number. Each BASE resolves against the
        // previous base, and each PREFIX IRI against the base in force at that point, so a later
        // BASE does not change earlier prefixes. A repeated prefix keeps its last IRI.
        for (;;) {
            if (IsWord("BASE")) {
                Next();
                if (m_token.kind != Tok::IriRef)
                    FailExpected("T_IRIREF");
                m_base = rdf::ResolveReference(m_base, m_token.value);
                Next();
            } else if (IsWord("PREFIX")) {
                Next();
                if (m_token.kind != Tok::PNameNS)
                    FailExpected("T_NAME");
                std::string prefix(m_token.prefix);
                Next();
                if (m_token.kind != Tok::IriRef)
                    FailExpected("T_IRIREF");
                m_declared[prefix] = rdf::ResolveReference(m_base, m_token.value);
                Next();
            } else {
                return;
            }
        }
    }

    void QueryBody() {
        const bool constructOnly = m_options.forms == FormRule::ConstructOnly;
        const char* onlyWhat = constructOnly ? "CONSTRUCT" : "queries";
        // Update keywords are refused by name before any form is looked up; onlyWhat fits the
        // message to the option.
        if (m_token.kind == Tok::Word && IsUpdateKeyword(m_token.keyword))
            Fail(m_token.keyword + " not allowed.\nOnly " + onlyWhat + " could be used");
        static const std::pair<std::string_view, QueryForm> kForms[] = {
            {"SELECT", QueryForm::Select},
            {"CONSTRUCT", QueryForm::Construct},
            {"DESCRIBE", QueryForm::Describe},
            {"ASK", QueryForm::Ask}};
        // The loop only records which form word the token is; the matching query method then reads
        // that word itself through ExpectWord.
        for (const auto& [keyword, form] : kForms) {
            if (!IsWord(keyword))
                continue;
            // Under ConstructOnly, a SELECT, DESCRIBE or ASK is refused by name before its body is
            // read.
            if (constructOnly && form != QueryForm::Construct)
                Fail(std::string(keyword) + " not allowed.\nOnly CONSTRUCT could be used");
            m_result.form = form;
        }
        switch (m_result.form) {
            case QueryForm::Select: {
                VarSet projected;
                SelectQuery(false, projected);
                break;
            }
            case QueryForm::Construct:
                ConstructQuery();
                break;
            case QueryForm::Describe:
                DescribeQuery();
                break;
            case QueryForm::Ask:
                AskQuery();
                break;
            case QueryForm::None:
                FailExpected(constructOnly ? "CONSTRUCT" : "SELECT, CONSTRUCT, DESCRIBE or ASK");
        }
        // A VALUES block after the whole query is checked, but what it binds is not used.
        VarSet ignored;
        if (IsWord("VALUES"))
            InlineData(ignored);
    }

    void DatasetClauses() {
        // Each FROM takes one IRI, optionally after NAMED or RULES; a prefixed name here must be
        // declared or known like any other.
        while (IsWord("FROM")) {
            Next();
            // FROM RULES <set>: the bundled store's rule sets.
            if (IsWord("NAMED") || IsWord("RULES"))
                Next();
            Iri();
        }
    }

    // SELECT ... WHERE ... and its modifiers; `projected` receives the
    // variables the result has (for a subquery, what its group sees).
    void SelectQuery(bool subquery, VarSet& projected) {
        ExpectWord("SELECT");
        if (IsWord("DISTINCT") || IsWord("REDUCED"))
            Next();
        std::vector<Projection> columns;
        bool star = false;
        Mark starMark;
        if (IsPunct("*")) {
            star = true;
            starMark = Here();
            Next();
        } else {
            // Columns are read for as long as a variable or `(` follows. An expression column is
            // `(expr AS ?v)`, and its aggregates are allowed and recorded through
            // AggregateExpression.
            while (m_token.kind == Tok::Var || IsPunct("(")) {
                Projection column;
                column.mark = Here();
                if (m_token.kind == Tok::Var) {
                    column.name = ExpectVariable(false);
                } else {
                    Next();
                    column.expression = true;
                    column.use = AggregateExpression();
                    ExpectWord("AS");
                    column.mark = Here();
                    column.name = ExpectVariable(false);
                    ExpectPunct(")");
                }
                columns.push_back(std::move(column));
            }
            if (columns.empty())
                FailExpected("VARIABLE, '(' or '*'");
        }
        // A subquery neither reads dataset clauses nor changes appearance tracking. For the top
        // level, tracking starts only after the projection, so m_appearance holds variables in the
        // order the rest of the query first mentions them.
        if (!subquery) {
            DatasetClauses();
            m_trackAppearance = star;  // SELECT * takes its columns in this order
        }
        if (IsWord("WHERE"))
            Next();
        VarSet whereVars;
        GroupGraphPattern(whereVars);
        // Tells whether GROUP BY was given or HAVING or ORDER BY used an aggregate, and which
        // variables GROUP BY made keys.
        const Grouping grouping = SolutionModifier();

        // A column bound by AS names a new variable.
        VarSet named;
        // Runs after WHERE so that each AS name can be compared with what the pattern binds. `(?a
        // AS ?x)` fails when ?x is bound in WHERE or named by an earlier column; plain variable
        // columns are only recorded.
        for (const Projection& column : columns) {
            if (column.expression && (whereVars.count(column.name) || named.count(column.name)))
                FailAt(column.mark, "a variable not bound before");
            named.insert(column.name);
        }
        // A query counts as grouped when it has GROUP BY, or an aggregate in HAVING, ORDER BY or
        // any column.
        bool grouped = grouping.groupBy || grouping.aggregate;
        for (const Projection& column : columns)
            grouped = grouped || column.use.aggregate;
        if (grouped) {
            if (star)
                FailAt(starMark, "the grouped variables (no '*' with GROUP BY or aggregates)");
            // Each plain column must be a key, and each variable read outside aggregates must be a
            // key or an earlier column's name. E.g. SELECT ?g (COUNT(?x) AS ?n) ... GROUP BY ?g
            // passes, since ?x lies inside COUNT; adding a column ?y fails.
            VarSet available = grouping.keys;
            for (const Projection& column : columns) {
                if (!column.expression && !available.count(column.name))
                    FailAt(column.mark, "a variable of GROUP BY or an aggregate");
                for (const std::string& used : column.use.variables) {
                    if (!available.count(used))
                        FailAt(column.mark, "variables of GROUP BY outside aggregates");
                }
                available.insert(column.name);
            }
        }
        // `projected` tells the caller what this SELECT yields: with `*`, everything the WHERE
        // group binds, otherwise the column names.
        if (star) {
            projected.insert(whereVars.begin(), whereVars.end());
        } else {
            for (const Projection& column : columns)
                projected.insert(column.name);
        }
        if (!subquery) {
            // The columns of a top-level SELECT * follow first appearance, kept only where the
            // WHERE group binds the name. A variable seen only in a FILTER or a MINUS is therefore
            // left out.
            if (star) {
                for (const std::string& name : m_appearance) {
                    if (whereVars.count(name))
                        m_result.columns.push_back(name);
                }
            } else {
                // A repeated name is listed once, at its first position; e.g. SELECT ?a ?b ?a
                // gives the columns a and b.
                for (const Projection& column : columns) {
                    if (std::find(m_result.columns.begin(), m_result.columns.end(), column.name) ==
                        m_result.columns.end())
                        m_result.columns.push_back(column.name);
                }
            }
        }
        // A subquery's own VALUES adds its variables to what the enclosing group sees; a top-level
        // VALUES is read by QueryBody instead.
        if (subquery && IsWord("VALUES"))
            InlineData(projected);
    }

    void ConstructQuery() {
        // Has two shapes. One is a template in braces followed by a full WHERE group. The other is
        // CONSTRUCT WHERE with required braces holding one basic pattern without paths, which
        // serves as both template and pattern.
        ExpectWord("CONSTRUCT");
        if (IsPunct("{")) {
            Next();
            TemplateTriples();
            ExpectPunct("}");
            DatasetClauses();
            if (IsWord("WHERE"))
                Next();
            VarSet whereVars;
            GroupGraphPattern(whereVars);
        } else {
            DatasetClauses();
            ExpectWord("WHERE");
            ExpectPunct("{");
            VarSet vars;
            const int pattern = NewPattern();
            if (StartsTriples())
                TriplesBlock(vars, pattern, false);
            ExpectPunct("}");
        }
        SolutionModifier();
    }

    void DescribeQuery() {
        // DESCRIBE takes `*` or one or more variables or IRIs. Its WHERE group is optional and is
        // started by WHERE or by a bare `{`.
        ExpectWord("DESCRIBE");
        if (IsPunct("*")) {
            Next();
        } else {
            VarOrIri();
            while (m_token.kind == Tok::Var || StartsIri())
                VarOrIri();
        }
        DatasetClauses();
        if (IsWord("WHERE") || IsPunct("{")) {
            if (IsWord("WHERE"))
                Next();
            VarSet whereVars;
            GroupGraphPattern(whereVars);
        }
        SolutionModifier();
    }

    void AskQuery() {
        ExpectWord("ASK");
        DatasetClauses();
        if (IsWord("WHERE"))
            Next();
        VarSet whereVars;
        GroupGraphPattern(whereVars);
        SolutionModifier();
    }

    // --- Solution modifiers ---

    struct Grouping {
        // Set once a GROUP BY clause is read, even when its conditions name no key.
        bool groupBy = false;
        bool aggregate = false;  // in HAVING or ORDER BY
        VarSet keys;             // variables a group is made of
    };

    Grouping SolutionModifier() {
        // The clauses must come in the order GROUP BY, HAVING, ORDER BY, then LIMIT and OFFSET in
        // either order, each at most once. Each list repeats while the next token can start
        // another item.
        Grouping grouping;
        if (IsWord("GROUP")) {
            Next();
            ExpectWord("BY");
            grouping.groupBy = true;
            do {
                GroupCondition(grouping.keys);
            } while (m_token.kind == Tok::Var || IsPunct("(") || StartsIri() || IsBuiltIn());
        }
        if (IsWord("HAVING")) {
            Next();
            do {
                // HAVING and ORDER BY items are read with aggregates allowed; only whether an
                // aggregate appeared is kept, not the variables they read.
                grouping.aggregate |= AggregateUse([this] { Constraint(); }).aggregate;
            } while (IsPunct("(") || StartsIri() || IsBuiltIn());
        }
        if (IsWord("ORDER")) {
            Next();
            ExpectWord("BY");
            do {
                grouping.aggregate |= AggregateUse([this] { OrderCondition(); }).aggregate;
            } while (m_token.kind == Tok::Var || IsPunct("(") || StartsIri() || IsBuiltIn() ||
                     IsWord("ASC") || IsWord("DESC"));
        }
        if (IsWord("LIMIT") || IsWord("OFFSET")) {
            // E.g. OFFSET 5 LIMIT 10 reads OFFSET first and then looks for LIMIT; a second OFFSET
            // is not read here.
            const bool limitFirst = IsWord("LIMIT");
            Next();
            IntegerLiteral();
            if (IsWord(limitFirst ? "OFFSET" : "LIMIT")) {
                Next();
                IntegerLiteral();
            }
        }
        return grouping;
    }

    void IntegerLiteral() {
        // A number token carrying a sign, as in -5, is refused.
        if (m_token.kind != Tok::Integer || m_token.sign)
            FailExpected("T_INTEGER");
        Next();
    }

    void GroupCondition(VarSet& keys) {
        // Only a variable or `(expr AS ?v)` adds a group key. A bare expression, built-in or
        // function call groups without naming a variable, so no plain column can refer to it.
        if (m_token.kind == Tok::Var) {
            keys.insert(ExpectVariable(false));
            return;
        }
        if (IsPunct("(")) {
            Next();
            Expression();
            if (IsWord("AS")) {
                Next();
                keys.insert(ExpectVariable(false));
            }
            ExpectPunct(")");
            return;
        }
        if (IsBuiltIn()) {
            BuiltInCall();
            return;
        }
        // Anything else must be a function IRI followed by its arguments.
        if (!StartsIri())
            FailExpected("VARIABLE");
        Iri();
        ArgList();
    }

    void OrderCondition() {
        // ASC and DESC need a bracketed expression; a plain variable or a constraint covers the
        // rest.
        if (IsWord("ASC") || IsWord("DESC")) {
            Next();
            BrackettedExpression();
        } else if (m_token.kind == Tok::Var) {
            ExpectVariable(false);
        } else {
            Constraint();
        }
    }

    // Reads an expression where aggregates may stand (a projection, HAVING,
    // ORDER BY) and tells what it used.
    template <typename Part>
    ExpressionUse AggregateUse(Part part) {
        // Saves m_use and m_aggregatesAllowed around `part` and puts them back after it, so a
        // nested read reports to its own ExpressionUse and the outer settings return afterwards.
        ExpressionUse use;
        ExpressionUse* const outer = m_use;
        const bool allowed = m_aggregatesAllowed;
        m_use = &use;
        m_aggregatesAllowed = true;
        part();
        m_use = outer;
        m_aggregatesAllowed = allowed;
        return use;
    }

    ExpressionUse AggregateExpression() {
        return AggregateUse([this] { Expression(); });
    }

    // --- Graph patterns ---

    int NewPattern() { return m_nextPattern++; }

    void GroupGraphPattern(VarSet& scope) {
        // Every group counts one nesting level. A SELECT right after `{` is a subquery whose
        // projected variables join the enclosing scope. m_use is cleared so that variables inside
        // it are not reported to an outer projection or HAVING, and both settings are restored
        // afterwards.
        Nesting nesting(*this);
        ExpectPunct("{");
        if (IsWord("SELECT")) {
            const bool allowed = m_aggregatesAllowed;
            ExpressionUse* const outer = m_use;
            m_use = nullptr;
            SelectQuery(true, scope);
            m_use = outer;
            m_aggregatesAllowed = allowed;
        } else {
            GroupGraphPatternSub(scope);
        }
        ExpectPunct("}");
    }

    bool StartsPatternNotTriples() const {
        // True for `{`, which starts a nested group or a UNION, and for the words that begin an
        // element other than triples. FILTER is among them, though it does not split patterns.
        if (IsPunct("{"))
            return true;
        if (m_token.kind != Tok::Word)
            return false;
        for (std::string_view keyword :
             {"OPTIONAL", "MINUS", "GRAPH", "SERVICE", "FILTER", "BIND", "VALUES"}) {
            if (m_token.keyword == keyword)
                return true;
        }
        return false;
    }

    void GroupGraphPatternSub(VarSet& scope) {
        const bool allowed = m_aggregatesAllowed;
        // Aggregates are off inside patterns, so FILTER(COUNT(?x) > 1) fails.
        m_aggregatesAllowed = false;
        int pattern = NewPattern();
        if (StartsTriples())
            TriplesBlock(scope, pattern, true);
        while (StartsPatternNotTriples()) {
            // Triples before and after an OPTIONAL, MINUS, GRAPH, BIND, VALUES or nested group get
            // different pattern numbers, while FILTER keeps the current one. So a blank node label
            // can be used across a FILTER but not across an OPTIONAL.
            if (!IsWord("FILTER"))
                pattern = NewPattern();  // triples after this element make a new pattern
            PatternNotTriples(scope);
            // A dot between an element and the next triples is optional.
            if (IsPunct("."))
                Next();
            if (StartsTriples())
                TriplesBlock(scope, pattern, true);
        }
        m_aggregatesAllowed = allowed;
    }

    void PatternNotTriples(VarSet& scope) {
        if (IsPunct("{")) {
            // Each branch binds on its own; the group sees what any binds.
            VarSet branch;
            GroupGraphPattern(branch);
            scope.insert(branch.begin(), branch.end());
            while (IsWord("UNION")) {
                Next();
                branch.clear();
                GroupGraphPattern(branch);
                scope.insert(branch.begin(), branch.end());
            }
            return;
        }
        // The keyword is copied before Next replaces the token that holds it.
        const std::string keyword = m_token.keyword;
        Next();
        if (keyword == "OPTIONAL") {
            GroupGraphPattern(scope);
        } else if (keyword == "MINUS") {
            // MINUS reads its group into a set that is then discarded, so its variables do not
            // join the scope.
            VarSet removed;
            GroupGraphPattern(removed);
        } else if (keyword == "GRAPH") {
            // A GRAPH variable is added to the scope here, because VarOrIri takes no scope.
            if (m_token.kind == Tok::Var)
                scope.insert(std::string(m_token.text.substr(1)));
            VarOrIri();
            GroupGraphPattern(scope);
        } else if (keyword == "SERVICE") {
            if (IsWord("SILENT"))
                Next();
            VarOrIri();
            GroupGraphPattern(scope);
        } else if (keyword == "FILTER") {
            Constraint();
        } else if (keyword == "BIND") {
            ExpectPunct("(");
            Expression();
            ExpectWord("AS");
            const Mark mark = Here();
            const std::string name = ExpectVariable(false);
            // BIND must name a variable not yet in the group's scope; e.g. { ?s ?p ?o BIND(1 AS
            // ?o) } fails.
            if (scope.count(name))
                FailAt(mark, "a variable not bound before in the group");
            scope.insert(name);
            ExpectPunct(")");
        } else {
            // What remains is VALUES, whose word is already consumed here; InlineData skips it
            // only when it is still the current token.
            InlineData(scope);
        }
    }

    // VALUES: one variable and its values, or a list of variables and rows of
    // as many values.
    void InlineData(VarSet& scope) {
        if (IsWord("VALUES"))
            Next();
        // The short form `VALUES ?x { ... }` takes values up to `}` without row brackets.
        if (m_token.kind == Tok::Var) {
            scope.insert(ExpectVariable(false));
            ExpectPunct("{");
            while (!IsPunct("}"))
                DataBlockValue();
            Next();
            return;
        }
        // width counts the variables in brackets; `()` names none, so width 0 lets every row only
        // be `()`.
        std::size_t width = 0;
        if (m_token.kind == Tok::Nil) {
            Next();
        } else {
            ExpectPunct("(");
            while (m_token.kind == Tok::Var) {
                scope.insert(ExpectVariable(false));
                ++width;
            }
            ExpectPunct(")");
        }
        ExpectPunct("{");
        for (;;) {
            // Each row is `()` or bracketed values. With (?a ?b), the row (1) fails at its start
            // with "a row of 2 values", and (1 2 3) fails at the third value.
            const Mark row = Here();
            std::size_t values = 0;
            if (m_token.kind == Tok::Nil) {
                Next();
            } else if (IsPunct("(")) {
                Next();
                while (!IsPunct(")")) {
                    // Checked before each value, so the message points at the first value too
                    // many.
                    if (values == width)
                        FailExpected(FormatMessage("')' after %zu values", width));
                    DataBlockValue();
                    ++values;
                }
                Next();
            } else {
                // Any other token ends the rows, and the closing brace is then required.
                break;
            }
            if (values != width)
                FailAt(row, FormatMessage("a row of %zu values", width));
        }
        ExpectPunct("}");
    }

    void DataBlockValue() {
        // UNDEF, TRUE, FALSE and numbers are single tokens; literals and IRIs go through their own
        // rules, so their prefixes and datatype IRIs are checked.
        if (IsWord("UNDEF") || IsWord("TRUE") || IsWord("FALSE") || IsNumber()) {
            Next();
        } else if (m_token.kind == Tok::String) {
            RdfLiteral();
        } else if (StartsIri()) {
            Iri();
        } else {
            FailExpected("a value or UNDEF");
        }
    }

    // --- Triples ---

    bool IsNumber() const {
        return m_token.kind == Tok::Integer || m_token.kind == Tok::Decimal ||
               m_token.kind == Tok::Double;
    }

    bool StartsIri() const {
        // Both prefixed-name kinds, `ex:` and `ex:item`, count as IRIs.
        return m_token.kind == Tok::IriRef || m_token.kind == Tok::PNameLN ||
               m_token.kind == Tok::PNameNS;
    }

    bool StartsTerm() const {
        // Tokens that can stand alone as a subject or object; `[]` and `()` come as single Anon
        // and Nil tokens.
        return m_token.kind == Tok::Var || StartsIri() || m_token.kind == Tok::String ||
               IsNumber() || IsWord("TRUE") || IsWord("FALSE") || m_token.kind == Tok::BlankLabel ||
               m_token.kind == Tok::Anon || m_token.kind == Tok::Nil;
    }

    // `[` and `(` start a blank node property list or a collection.
    bool StartsTriples() const { return StartsTerm() || IsPunct("[") || IsPunct("("); }

    // Triples separated by dots, a final dot allowed; `paths` where property
    // paths may stand (a pattern, not a template).
    void TriplesBlock(VarSet& scope, int pattern, bool paths) {
        // A dot ends one subject's triples. If no triples follow the dot, the block ends with the
        // dot consumed.
        for (;;) {
            TriplesSameSubject(scope, pattern, paths);
            if (!IsPunct("."))
                return;
            Next();
            if (!StartsTriples())
                return;
        }
    }

    void TemplateTriples() {
        // Template triples take kTemplate as their pattern, so their blank labels are exempt from
        // the per-pattern rule, and paths are not allowed. Their variables go into a local set and
        // join no scope.
        VarSet vars;
        if (StartsTriples())
            TriplesBlock(vars, kTemplate, false);
    }

    void TriplesSameSubject(VarSet& scope, int pattern, bool paths) {
        // A term subject needs a property list, while a `[...]` or `(...)` subject may stand
        // alone, so `[ :p 1 ] .` is a complete triple.
        if (StartsTerm()) {
            GraphTerm(scope, pattern);
            PropertyList(scope, pattern, paths);
            return;
        }
        if (!IsPunct("[") && !IsPunct("("))
            FailExpected("VARIABLE");
        TriplesNode(scope, pattern, paths);
        if (StartsVerb(paths))
            PropertyList(scope, pattern, paths);
    }

    bool StartsVerb(bool paths) const {
        // When paths are allowed, `!`, `^`, `(` and `()` can also begin a predicate.
        if (m_token.kind == Tok::Var || StartsIri() || IsWord("a"))
            return true;
        return paths && (IsPunct("!") || IsPunct("^") || IsPunct("(") || m_token.kind == Tok::Nil);
    }

    void PropertyList(VarSet& scope, int pattern, bool paths) {
        Verb(scope, paths);
        ObjectList(scope, pattern, paths);
        // After `;` a verb is optional, so a trailing `;` before `.` or `}` is accepted.
        while (IsPunct(";")) {
            Next();
            if (StartsVerb(paths)) {
                Verb(scope, paths);
                ObjectList(scope, pattern, paths);
            }
        }
    }

    void Verb(VarSet& scope, bool paths) {
        // A predicate variable joins the scope like any term. In patterns any other verb is read
        // as a path, which covers `a` and plain IRIs; in templates only `a` or an IRI may stand.
        if (m_token.kind == Tok::Var) {
            VariableTerm(scope);
        } else if (paths) {
            Path();
        } else if (IsWord("a")) {
            Next();
        } else if (StartsIri()) {
            Iri();
        } else {
            FailExpected("VARIABLE");
        }
    }

    void ObjectList(VarSet& scope, int pattern, bool paths) {
        GraphNode(scope, pattern, paths);
        while (IsPunct(",")) {
            Next();
            GraphNode(scope, pattern, paths);
        }
    }

    void GraphNode(VarSet& scope, int pattern, bool paths) {
        if (IsPunct("[") || IsPunct("(")) {
            TriplesNode(scope, pattern, paths);
            return;
        }
        if (!StartsTerm())
            FailExpected("VARIABLE");
        GraphTerm(scope, pattern);
    }

    void TriplesNode(VarSet& scope, int pattern, bool paths) {
        // Each bracket level counts toward the nesting limit. A collection needs at least one
        // member, because an empty `()` arrives as a Nil token and is read as a term.
        Nesting nesting(*this);
        if (IsPunct("[")) {
            Next();
            PropertyList(scope, pattern, paths);
            ExpectPunct("]");
            return;
        }
        ExpectPunct("(");
        GraphNode(scope, pattern, paths);
        while (!IsPunct(")"))
            GraphNode(scope, pattern, paths);
        Next();
    }

    void VariableTerm(VarSet& scope) { scope.insert(ExpectVariable(true)); }

    void GraphTerm(VarSet& scope, int pattern) {
        switch (m_token.kind) {
            case Tok::Var:
                VariableTerm(scope);
                return;
            case Tok::String:
                RdfLiteral();
                return;
            case Tok::BlankLabel:
                BlankLabel(pattern);
                return;
            default:
                break;
        }
        if (StartsIri()) {
            Iri();
            return;
        }
        if (!StartsTerm())
            FailExpected("VARIABLE");
        Next();  // a number, true, false, [] or ()
    }

    // A blank node label belongs to one basic graph pattern: the same label
    // in two patterns would silently name two nodes.
    void BlankLabel(int pattern) {
        // Template labels are exempt. The first pattern to use a label keeps it for the whole
        // query, nested groups and subqueries included; e.g. _:b in the main pattern and again
        // inside OPTIONAL fails.
        if (pattern != kTemplate) {
            const auto [at, added] = m_labels.emplace(std::string(m_token.text), pattern);
            if (!added && at->second != pattern)
                FailExpected("a blank node label not used by another pattern");
        }
        Next();
    }

    void VarOrIri() {
        // A variable here counts as a form variable but is not added to any scope.
        if (m_token.kind == Tok::Var) {
            ExpectVariable(true);
            return;
        }
        if (!StartsIri())
            FailExpected("VARIABLE");
        Iri();
    }

    // --- Property paths ---

    void Path() {
        // Alternatives with `|` bind loosest, then sequences with `/`, then an optional `^` and
        // one of `?`, `*`, `+` per element.
        Nesting nesting(*this);
        PathSequence();
        while (IsPunct("|")) {
            Next();
            PathSequence();
        }
    }

    void PathSequence() {
        PathEltOrInverse();
        while (IsPunct("/")) {
            Next();
            PathEltOrInverse();
        }
    }

    void PathEltOrInverse() {
        if (IsPunct("^"))
            Next();
        PathPrimary();
        if (IsPunct("?") || IsPunct("*") || IsPunct("+"))
            Next();
    }

    void PathPrimary() {
        if (IsWord("a")) {
            Next();
        } else if (StartsIri()) {
            Iri();
        } else if (IsPunct("!")) {
            Next();
            NegatedPropertySet();
        } else if (IsPunct("(")) {
            Next();
            Path();
            ExpectPunct(")");
        } else {
            FailExpected("a property path");
        }
    }

    void NegatedPropertySet() {
        // After `!` comes `()`, a single IRI or `a` that may be inverted, or a bracketed `|` list
        // of them.
        if (m_token.kind == Tok::Nil) {
            Next();
            return;
        }
        if (!IsPunct("(")) {
            PathOneInPropertySet();
            return;
        }
        Next();
        PathOneInPropertySet();
        while (IsPunct("|")) {
            Next();
            PathOneInPropertySet();
        }
        ExpectPunct(")");
    }

    void PathOneInPropertySet() {
        if (IsPunct("^"))
            Next();
        if (IsWord("a")) {
            Next();
            return;
        }
        if (!StartsIri())
            FailExpected("T_IRIREF");
        Iri();
    }

    // --- Expressions ---

    void Constraint() {
        // A FILTER or HAVING item must be bracketed, a built-in call or a function call; e.g.
        // FILTER ?x fails, expecting '('.
        if (IsPunct("(")) {
            BrackettedExpression();
        } else if (IsBuiltIn()) {
            BuiltInCall();
        } else if (StartsIri()) {
            Iri();
            ArgList();
        } else {
            FailExpected("'('");
        }
    }

    void BrackettedExpression() {
        ExpectPunct("(");
        Expression();
        ExpectPunct(")");
    }

    void Expression() {
        // Precedence from loosest to tightest: ||, &&, one comparison or IN, + and -, * and /,
        // unary, primary.
        Nesting nesting(*this);
        AndExpression();
        while (IsPunct("||")) {
            Next();
            AndExpression();
        }
    }

    void AndExpression() {
        RelationalExpression();
        while (IsPunct("&&")) {
            Next();
            RelationalExpression();
        }
    }

    void RelationalExpression() {
        AdditiveExpression();
        // At most one comparison is read, so in `?a = ?b = ?c` the second `=` is left to the
        // caller.
        for (std::string_view op : {"=", "!=", "<", ">", "<=", ">="}) {
            if (IsPunct(op)) {
                Next();
                AdditiveExpression();
                return;
            }
        }
        // NOT here only starts NOT IN; NOT EXISTS comes in through PrimaryExpression as a
        // built-in.
        if (IsWord("NOT")) {
            Next();
            ExpectWord("IN");
            ExpressionList();
        } else if (IsWord("IN")) {
            Next();
            ExpressionList();
        }
    }

    void AdditiveExpression() {
        MultiplicativeExpression();
        for (;;) {
            if (IsPunct("+") || IsPunct("-")) {
                Next();
                MultiplicativeExpression();
            } else if (IsNumber() && m_token.sign) {
                // `?x -1`: the number's sign is the operator.
                Next();
                // The signed number is already the first factor of the right operand, so only
                // further * and / follow; e.g. ?x -1 * 2 reads -1 and then * 2.
                while (IsPunct("*") || IsPunct("/")) {
                    Next();
                    UnaryExpression();
                }
            } else {
                return;
            }
        }
    }

    void MultiplicativeExpression() {
        UnaryExpression();
        while (IsPunct("*") || IsPunct("/")) {
            Next();
            UnaryExpression();
        }
    }

    void UnaryExpression() {
        // One unary operator applies before the primary expression; a second, as in `!!?x`,
        // reaches PrimaryExpression and fails there.
        if (IsPunct("!") || IsPunct("+") || IsPunct("-"))
            Next();
        PrimaryExpression();
    }

    void PrimaryExpression() {
        if (IsPunct("(")) {
            BrackettedExpression();
        } else if (IsBuiltIn()) {
            BuiltInCall();
        } else if (StartsIri()) {
            Iri();
            // An IRI is a function call only when `(` or `()` follows; otherwise it is a constant.
            if (m_token.kind == Tok::Nil || IsPunct("("))
                ArgList();
        } else if (m_token.kind == Tok::String) {
            RdfLiteral();
        } else if (IsNumber() || IsWord("TRUE") || IsWord("FALSE")) {
            Next();
        } else if (m_token.kind == Tok::Var) {
            // A variable is reported only where an ExpressionUse is active and outside any
            // aggregate's arguments; e.g. in (SUM(?x) + ?y AS ?t) only ?y is recorded.
            if (m_use != nullptr && m_aggregateDepth == 0)
                m_use->variables.emplace_back(m_token.text.substr(1));
            ExpectVariable(true);
        } else {
            FailExpected("an expression");
        }
    }

    bool IsBuiltIn() const {
        if (m_token.kind != Tok::Word)
            return false;
        const std::string& keyword = m_token.keyword;
        // NOT counts as a built-in so that NOT EXISTS can begin a primary expression or a
        // constraint.
        return BuiltIns().count(keyword) || IsAggregate(keyword) || keyword == "BOUND" ||
               keyword == "EXISTS" || keyword == "NOT";
    }

    void BuiltInCall() {
        // Aggregate reads its own keyword token, so it is not consumed here; every other built-in
        // has its name consumed first.
        const std::string keyword = m_token.keyword;
        if (IsAggregate(keyword)) {
            Aggregate();
            return;
        }
        Next();
        if (keyword == "BOUND") {
            ExpectPunct("(");
            ExpectVariable(false);
            ExpectPunct(")");
            return;
        }
        if (keyword == "NOT" || keyword == "EXISTS") {
            if (keyword == "NOT")
                ExpectWord("EXISTS");
            VarSet inner;  // what EXISTS binds stays inside it
            // EXISTS patterns get the same save and restore as subqueries, so variables inside
            // them are not reported to an outer ExpressionUse.
            const bool allowed = m_aggregatesAllowed;
            ExpressionUse* const outer = m_use;
            m_use = nullptr;
            GroupGraphPattern(inner);
            m_use = outer;
            m_aggregatesAllowed = allowed;
            return;
        }
        const Arity arity = BuiltIns().at(keyword);
        // Functions taking no arguments need the Nil token, as in NOW(), and optional-argument
        // ones accept it, as in BNODE().
        if (arity.most == 0 || (arity.least == 0 && m_token.kind == Tok::Nil)) {
            if (m_token.kind != Tok::Nil)
                FailExpected("()");
            Next();
            return;
        }
        // Functions taking any number, such as CONCAT and COALESCE, read a list that may be `()`.
        if (arity.most < 0) {
            ExpressionList();
            return;
        }
        Arguments(arity);
    }

    void Arguments(Arity arity) {
        // Reads from least to most comma-separated expressions: commas are required up to least
        // and optional after it. E.g. for REGEX, with {2, 3}, the second argument is required and
        // the third is read only if a comma follows.
        ExpectPunct("(");
        Expression();
        for (int n = 2; n <= arity.most; ++n) {
            if (n > arity.least && !IsPunct(","))
                break;
            ExpectPunct(",");
            Expression();
        }
        ExpectPunct(")");
    }

    void ExpressionList() {
        if (m_token.kind == Tok::Nil) {
            Next();
            return;
        }
        ExpectPunct("(");
        Expression();
        while (IsPunct(",")) {
            Next();
            Expression();
        }
        ExpectPunct(")");
    }

    void ArgList() {
        // Arguments of a call to a function IRI; DISTINCT may open the list.
        if (m_token.kind == Tok::Nil) {
            Next();
            return;
        }
        ExpectPunct("(");
        if (IsWord("DISTINCT"))
            Next();
        Expression();
        while (IsPunct(",")) {
            Next();
            Expression();
        }
        ExpectPunct(")");
    }

    void Aggregate() {
        // Refused inside patterns, where m_aggregatesAllowed is off, and inside another aggregate.
        // The depth also stops PrimaryExpression from reporting the variables in the arguments.
        if (!m_aggregatesAllowed || m_aggregateDepth > 0)
            FailExpected("an expression without aggregates");
        const std::string keyword = m_token.keyword;
        if (m_use != nullptr)
            m_use->aggregate = true;
        ++m_aggregateDepth;
        Next();
        ExpectPunct("(");
        if (IsWord("DISTINCT"))
            Next();
        // Only COUNT may take `*`, and only GROUP_CONCAT a `; SEPARATOR = "..."` part.
        if (keyword == "COUNT" && IsPunct("*")) {
            Next();
        } else {
            Expression();
        }
        if (keyword == "GROUP_CONCAT" && IsPunct(";")) {
            Next();
            ExpectWord("SEPARATOR");
            ExpectPunct("=");
            if (m_token.kind != Tok::String)
                FailExpected("STRING");
            Next();
        }
        ExpectPunct(")");
        // The depth comes back down only on success; a failure has already ended the check.
        --m_aggregateDepth;
    }

    void RdfLiteral() {
        // A string followed, optionally, by a language tag or by `^^` and a datatype IRI, whose
        // prefix is checked like any other.
        if (m_token.kind != Tok::String)
            FailExpected("STRING");
        Next();
        if (m_token.kind == Tok::LangTag) {
            Next();
        } else if (IsPunct("^^")) {
            Next();
            Iri();
        }
    }

    // An IRI in brackets or a prefixed name whose prefix is declared or
    // known to the catalog.
    void Iri() {
        // Bracketed IRIs pass as they are. A prefixed name's prefix must be declared in the
        // prologue or else found in the known catalog; a catalog prefix is recorded so the caller
        // can add its PREFIX line.
        if (m_token.kind == Tok::IriRef) {
            Next();
            return;
        }
        if (m_token.kind != Tok::PNameLN && m_token.kind != Tok::PNameNS)
            FailExpected("T_IRIREF");
        if (!m_declared.count(m_token.prefix)) {
            const auto known = m_options.knownPrefixes.find(std::string(m_token.prefix));
            if (known == m_options.knownPrefixes.end()) {
                Fail("prefix '" + std::string(m_token.prefix) + "' not declared\r\n" +
                     QuotedLine(Here()));
            }
            m_result.undeclaredKnownPrefixes.insert(known->first);
        }
        Next();
    }

    static constexpr int kTemplate = -1;  // the pattern number of CONSTRUCT templates

    QueryLexer m_lexer;
    QueryToken m_token;
    const QueryCheckOptions& m_options;
    QueryCheckResult& m_result;
    std::string m_base;
    // std::less<> allows lookups with key types other than std::string.
    std::map<std::string, std::string, std::less<>> m_declared;
    std::unordered_map<std::string, int> m_labels;  // blank node label to its pattern
    bool m_trackAppearance = false;                 // keep m_seen and its order (SELECT *)
    VarSet m_seen;                                  // every variable read so far
    std::vector<std::string> m_appearance;          // the same, in the order they came
    // Handed out by NewPattern, one per basic graph pattern, counting from 0, so it never collides
    // with kTemplate.
    int m_nextPattern = 0;
    // The current nesting level, kept by Nesting.
    int m_depth = 0;
    ExpressionUse* m_use = nullptr;  // where the expression being read reports
    // Starts false, so aggregates are refused until a projection, HAVING or ORDER BY turns them
    // on.
    bool m_aggregatesAllowed = false;
    // Above 0 while the parser is inside an aggregate's parentheses.
    int m_aggregateDepth = 0;
};

}  // namespace

QueryCheckResult CheckQuery(std::string_view text, const QueryCheckOptions& options) {
    // Runs the parser once. On failure the message and the line stay in the result, while the form
    // variables and undeclared known prefixes gathered before the error are cleared, so callers
    // see those only for accepted texts.
    QueryCheckResult result;
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);  // a NUL byte ends the text, as in the editor
    QueryParser parser(text, options, result);
    try {
        parser.Run();
        result.accepted = true;
    } catch (const CheckFailure&) {
        result.accepted = false;
        result.formVariables.clear();
        result.undeclaredKnownPrefixes.clear();
    }
    return result;
}

std::string WithPrefixDeclarations(std::string_view text, const std::set<std::string>& prefixes,
                                   const std::map<std::string, std::string>& known) {
    std::string out;
    for (const std::string& prefix : prefixes) {
        const auto iri = known.find(prefix);
        if (iri != known.end() && rdf::IsPlausibleIri(iri->second))
            out += "PREFIX " + prefix + ": <" + iri->second + ">\n";
    }
    out += text;
    return out;
}

}  // namespace sparql
