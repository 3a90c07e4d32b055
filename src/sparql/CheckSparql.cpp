/*
 * Checks a request text by recursive descent over the token codes its scanner returns, accepting
 * only CONSTRUCT queries and stopping at the first error. Each grammar rule is a member function,
 * and Choose, Optional, Before, Enclosed and SeparatedList combine the rules by testing the
 * current token against constant FIRST sets of terminals. Position objects on the call stack raise
 * per-terminal counts for the tokens their rule can take next. That lets TestUnexpected tell a
 * token no pending rule wants from one a rule merely passed over. Fail stores each error on the
 * scanner and throws CheckError, which CheckSparql catches; CheckRequest wraps that with its own
 * scanner and result.
 */
#include "CheckSparql.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "FormatMessage.h"
#include "TokenCodes.h"
#include "rdf/Utf8.h"

namespace sparql {

namespace {

// Grammar terminals: 0 is the end of the text, 1 to 56 the codes 257 to 312,
// 57 to 73 the punctuation below.
constexpr int kTerminalCount = 74;

// Numbers the punctuation terminals after the 56 named codes, so the terminals fit one bit each in
// Terminals and one slot each in tokenCount.
enum Terminal : int {
    tEOF = 0,
    tColon = 57,
    tStar,
    tOpenBrace,
    tDot,
    tCloseBrace,
    tOpenParen,
    tComma,
    tCloseParen,
    tSemicolon,
    tOpenBracket,
    tCloseBracket,
    tEquals,
    tLess,
    tGreater,
    tPlus,
    tMinus,
    tSlash,
};

// Used to write constant FIRST sets with named codes; for example, code 300 gives terminal 44.
constexpr int T(int code) {
    return code - 256;
}  // terminal of a token code 257..312

// Maps a scanner code to its terminal. Code 0 and T_EOF become tEOF, codes above T_EOF up to
// K_RULES lose 256, and the listed punctuation bytes map to the enum. Anything else becomes -1,
// which no set holds, so TestUnexpected rejects it.
constexpr int TerminalOf(int code) {
    if (code == 0 || code == T_EOF)
        return tEOF;
    if (code > T_EOF && code <= K_RULES)
        return code - 256;
    switch (code) {
        case ':':
            return tColon;
        case '*':
            return tStar;
        case '{':
            return tOpenBrace;
        case '.':
            return tDot;
        case '}':
            return tCloseBrace;
        case '(':
            return tOpenParen;
        case ',':
            return tComma;
        case ')':
            return tCloseParen;
        case ';':
            return tSemicolon;
        case '[':
            return tOpenBracket;
        case ']':
            return tCloseBracket;
        case '=':
            return tEquals;
        case '<':
            return tLess;
        case '>':
            return tGreater;
        case '+':
            return tPlus;
        case '-':
            return tMinus;
        case '/':
            return tSlash;
        default:
            return -1;
    }
}

// A set of terminals, as bits.
struct Terminals {
    // Bits 0 to 63 stand for terminals 0 to 63, and high holds 64 and up, so tCloseParen (64) is
    // bit 0 of high.
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    constexpr Terminals() = default;
    // Builds a set by OR-ing singletons; for the constexpr sets below this is evaluated at compile
    // time.
    constexpr Terminals(std::initializer_list<int> terminals) {
        for (int t : terminals)
            *this = *this | Single(t);
    }
    static constexpr Terminals Single(int t) {
        Terminals s;
        if (t < 64) {
            s.low = std::uint64_t{1} << t;
        } else {
            s.high = std::uint64_t{1} << (t - 64);
        }
        return s;
    }
    // A negative terminal, such as the -1 of an unmapped code, is in no set.
    constexpr bool Has(int t) const {
        if (t < 0)
            return false;
        return t < 64 ? (low >> t) & 1 : (high >> (t - 64)) & 1;
    }
    friend constexpr Terminals operator|(Terminals a, Terminals b) {
        // Parentheses, not braces, select the private two-word constructor; braces would prefer
        // the initializer-list constructor.
        return Terminals(a.low | b.low, a.high | b.high);
    }

private:
    constexpr Terminals(std::uint64_t l, std::uint64_t h) : low(l), high(h) {}
};

// FIRST sets of the rules.
constexpr Terminals kIRIref{T(T_IRIREF), T(T_NAME), tColon};
// These sets are built from one another with |, so changing a base set such as kIRIref changes
// every set that includes it.
constexpr Terminals kVarOrIRIref = kIRIref | Terminals{T(T_VARIABLE), T(T_BLANK)};
constexpr Terminals kVerb = kVarOrIRIref | Terminals{T(T_A)};
constexpr Terminals kTriplesNode{tOpenBracket, tOpenParen};
constexpr Terminals kTriplesSameSubject = kVarOrIRIref | kTriplesNode;
constexpr Terminals kNumericPositive{T(T_INTEGER_POSITIVE), T(T_DOUBLE_POSITIVE)};
constexpr Terminals kNumericNegative{T(T_INTEGER_NEGATIVE), T(T_DOUBLE_NEGATIVE)};
constexpr Terminals kNumeric =
    Terminals{T(T_INTEGER), T(T_DOUBLE)} | kNumericPositive | kNumericNegative;
constexpr Terminals kBoolean{T(K_TRUE), T(K_FALSE)};
constexpr Terminals kVarOrTerm =
    Terminals{T(T_VARIABLE), T(T_STRING), T(T_BLANK), T(T_NIL)} | kIRIref | kNumeric | kBoolean;
constexpr Terminals kGraphNode = kVarOrTerm | kTriplesNode;
constexpr Terminals kBuiltInCall{T(K_STR),     T(K_LANG),      T(K_LANGMATCHES), T(K_DATATYPE),
                                 T(K_BOUND),   T(K_SAMETERM),  T(K_ISIRI),       T(K_ISURI),
                                 T(K_ISBLANK), T(K_ISLITERAL), T(K_REGEX)};
constexpr Terminals kConstraint = Terminals{tOpenParen} | kBuiltInCall | kIRIref;
constexpr Terminals kOrderCondition = Terminals{T(K_ASC), T(K_DESC), T(T_VARIABLE)} | kConstraint;
constexpr Terminals kPatternOrFilter{T(K_OPTIONAL), T(K_GRAPH), tOpenBrace, T(K_FILTER)};
constexpr Terminals kArgList{T(T_NIL), tOpenParen};
constexpr Terminals kRelationalOperators{tEquals,  T(T_NOT_EQUAL),  tLess,
                                         tGreater, T(T_LESS_EQUAL), T(T_GREATER_EQUAL)};
// Tokens that may continue a sum: an operator, or a signed number that AdditiveExpression takes on
// its own as the next term.
constexpr Terminals kAdditiveContinuation =
    Terminals{tPlus, tMinus} | kNumericPositive | kNumericNegative;
// Tokens that may follow the prologue or open a query; Query keeps them live while Prologue runs,
// so the end-of-prologue test lets them through.
constexpr Terminals kQuery{T(T_IRIREF), T(T_VARIABLE),  T(T_BLANK),    T(T_NAME),
                           T(K_SELECT), T(K_CONSTRUCT), T(K_DESCRIBE), T(K_ASK),
                           T(K_FROM),   T(K_WHERE),     T(K_ORDER),    T(K_LIMIT),
                           T(K_OFFSET), tColon,         tStar,         tOpenBrace};

// Appended to the name of a refused query form.
constexpr const char* kOnlyConstruct = " not allowed.\nOnly CONSTRUCT could be used";

// Thrown by Fail to unwind the parse at once; the message is also left on the scanner.
struct CheckError {
    std::string message;
};

class CSparqlParser {
public:
    explicit CSparqlParser(CSparqlScanner& s) : scanner(&s) {}

    // The start rule: reads the first token, parses one query, then requires the end of the text.
    void Run() {
        tokenCount[tEOF] = 1;  // the end of the text is always acceptable
        Next();
        Query();
        if (terminal != tEOF) {
            Fail(FormatMessage("-- atline %d: Expected %s, found %s.\r\n%s.", scanner->line,
                               DisplayName(0), FoundName().c_str(), QuotedLine().c_str()));
        }
    }

private:
    // What the rule at one stack level expects next; its terminals stay live
    // until the position changes or the rule returns.
    class Position {
    public:
        explicit Position(CSparqlParser& p) : parser(p) {}
        Position(CSparqlParser& p, Terminals s) : parser(p) { Expecting(s); }
        // The destructor also runs while Fail's exception unwinds, so the counts stay balanced.
        ~Position() { parser.Raise(live, -1); }
        Position(const Position&) = delete;
        Position& operator=(const Position&) = delete;
        // Swaps the live set; the old terminals are lowered before the new ones are raised, so a
        // terminal in both keeps its count.
        void Expecting(Terminals s) {
            parser.Raise(live, -1);
            live = s;
            parser.Raise(live, +1);
        }

    private:
        CSparqlParser& parser;
        // Empty until Expecting is called, so destroying a position that never expected anything
        // changes no count.
        Terminals live;
    };

    // Counts one level of nesting for as long as it lives.
    class Nesting {
    public:
        // GroupGraphPattern, TriplesNode, ArgList and Expression each hold one, so depth counts
        // those open constructs; at depth 201 the check fails before reading further.
        explicit Nesting(CSparqlParser& p) : parser(p) {
            if (++parser.depth > kMaxNestingDepth) {
                parser.Fail(FormatMessage(
                    "-- atline %d: Nesting deeper than %d levels is not supported.\r\n%s.",
                    parser.scanner->line, kMaxNestingDepth, parser.QuotedLine().c_str()));
            }
        }
        ~Nesting() { --parser.depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        CSparqlParser& parser;
    };

    // Walks only the set bits: bits &= bits - 1 clears the lowest bit and countr_zero gives its
    // index, so low 0b1010 touches terminals 1 and 3.
    void Raise(Terminals s, int delta) {
        for (std::uint64_t bits = s.low; bits != 0; bits &= bits - 1) {
            tokenCount[std::countr_zero(bits)] += delta;
        }
        for (std::uint64_t bits = s.high; bits != 0; bits &= bits - 1) {
            tokenCount[64 + std::countr_zero(bits)] += delta;
        }
    }

    // Every failure passes here: one error is counted, its text is kept on the scanner for the
    // caller, and CheckError unwinds the parse.
    [[noreturn]] void Fail(std::string message) {
        ++scanner->errorCount;
        scanner->errorText = message;
        throw CheckError{std::move(message)};
    }

    // Keeps the raw code for switches and messages, and its terminal for set tests.
    void Next() {
        token = scanner->NextToken();
        terminal = TerminalOf(token);
    }

    bool Is(Terminals s) const { return s.Has(terminal); }

    // Name of the current token as messages print it.
    std::string FoundName() const {
        // Keywords in this range print as the scanner spelled them and bytes 128 to 255 as their
        // text in quotes; other codes use DisplayName, or "?" when it has no name.
        if (token >= K_MODIFY && token <= K_SILENT)
            return scanner->tokenText;
        if (token >= 128 && token <= 255)
            return "'" + scanner->tokenText + "'";
        const char* name = DisplayName(token);
        return name ? name : "?";
    }

    // The text of the scanner's current line between double quotes, or empty
    // when the text has no such line.
    std::string QuotedLine() const {
        const char* text = scanner->text;
        const int length = scanner->length;
        int start = 0;
        for (int line = 1; line < scanner->line; ++line) {
            while (start < length && text[start] != '\n')
                ++start;
            if (start >= length)
                return {};
            ++start;
        }
        if (start >= length)
            return {};
        int end = start;
        // A carriage return also ends the line, so CRLF text is quoted without it.
        while (end < length && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::string_view quoted(text + start, static_cast<std::size_t>(end - start));
        // Longer lines are cut with rdf::Utf8Prefix to kMaxQuotedLine and marked with an ellipsis.
        if (quoted.size() > kMaxQuotedLine) {
            return "\"" + std::string(rdf::Utf8Prefix(quoted, kMaxQuotedLine)) + "...\"";
        }
        return "\"" + std::string(quoted) + "\"";
    }

    // The unexpected-token test: the current token must be expected by a live
    // rule position somewhere on the stack.
    void TestUnexpected() {
        // A count of zero means no live position takes this terminal; tEOF starts at 1 in Run, so
        // the end of the text passes.
        if (terminal < 0 || tokenCount[terminal] <= 0) [[unlikely]]
            FailExpected(0);
    }

    // `required` is a raw code such as '{' or T_IRIREF, compared through TerminalOf.
    void Expect(int required) {
        if (terminal == TerminalOf(required)) [[likely]] {
            Next();
            return;
        }
        FailMissing(required);
    }

    // A token the rule required is not there: a token that nothing expects
    // is reported as such first.
    [[noreturn]] void FailMissing(int required) {
        // The required terminal is counted only for this test and then uncounted. A token expected
        // nowhere is reported as unexpected; otherwise the message names `required`.
        const int requiredTerminal = TerminalOf(required);
        ++tokenCount[requiredTerminal];
        TestUnexpected();
        --tokenCount[requiredTerminal];
        FailExpected(required);
    }

    // "Expected <what>,found <token>" with the quoted line; `code` 0 names no
    // particular token.
    [[noreturn]] void FailExpected(int code) {
        Fail(FormatMessage(" Expected %s,found %s\r\n%s", DisplayName(code), FoundName().c_str(),
                           QuotedLine().c_str()));
    }

    // Accepts a VARIABLE in a place where `$` variables belong to the form.
    void RecordedVariable() {
        // Recorded before Expect moves on, while the scanner is still at the variable.
        if (token == T_VARIABLE)
            scanner->RecordFormVariable();
        Expect(T_VARIABLE);
    }

    // A variable that is not a form variable wherever it stands.
    void PlainVariable() { Expect(T_VARIABLE); }

    // --- Shapes the rules are built of ---

    using Self = CSparqlParser;
    using Rule = void (Self::*)();

    struct Alternative {
        Terminals first;  // the tokens that choose this alternative
        Rule rule;
    };

    static constexpr Alternative When(Terminals first, Rule rule) { return {first, rule}; }

    // Takes the first alternative whose first tokens hold the current token.
    // When none does, the token must be expected by a live position; the last
    // alternative then reports what it needed.
    template <typename... More>
    void Choose(const Alternative& alternative, const More&... more) {
        // With one alternative left, it runs even when its FIRST set misses, after the
        // unexpected-token test, and then fails in its own Expect. In VarOrTerm an unmatched but
        // expected token is thus reported as a missing VARIABLE. Earlier alternatives win when
        // sets overlap.
        if constexpr (sizeof...(more) == 0) {
            if (!Is(alternative.first))
                TestUnexpected();
        } else if (!Is(alternative.first)) {
            Choose(more...);
            return;
        }
        (this->*alternative.rule)();
    }

    // A part that may be left out: read when the current token can start it,
    // otherwise the token must be expected by a live position.
    template <typename Part>
    void Optional(Terminals first, Part part) {
        if (Is(first)) {
            part();
        } else {
            TestUnexpected();
        }
    }

    void OptionalToken(int code) {
        // Takes one token when it is there.
        Optional({TerminalOf(code)}, [this] { Next(); });
    }

    // Reads a part while `follow` counts as expected after it.
    template <typename Part>
    void Before(Terminals follow, Part part) {
        // The follow set is live only while `part` runs; the Position lowers it when Before
        // returns.
        Position at(*this, follow);
        part();
    }

    // `open` part `close`.
    template <typename Part>
    void Enclosed(int open, int close, Part part) {
        // The closing token is live while the inside is read, so an inner part that may end there
        // lets it through.
        Expect(open);
        Before({TerminalOf(close)}, part);
        Expect(close);
    }

    // item (separator item)*: the separators stay expected while the list runs.
    template <typename Item>
    void SeparatedList(Terminals separators, Item item) {
        // Once no separator follows, the list's own set is dropped and the token must be expected
        // further out, such as the ')' that Enclosed keeps live around arguments.
        Position at(*this, separators);
        item();
        while (Is(separators)) {
            Next();
            item();
        }
        at.Expecting({});
        TestUnexpected();
    }

    // --- Query and its clauses ---

    void Query() {
        Position at(*this, kQuery);
        Prologue();
        // Only CONSTRUCT goes on; the other query forms are refused by name.
        switch (token) {
            case K_CONSTRUCT:
                ConstructQuery();
                return;
            case K_SELECT:
                Fail(std::string("SELECT") + kOnlyConstruct);
            case K_DESCRIBE:
                Fail(std::string("DESCRIBE") + kOnlyConstruct);
            case K_ASK:
                Fail(std::string("ASK") + kOnlyConstruct);
            default:
                // A token nothing expects is reported as such before the refusal message.
                TestUnexpected();
                Fail(std::string("DESCRIBE") + kOnlyConstruct);
        }
    }

    void Prologue() {
        // PREFIX stays live after BASE, and the kQuery set from Query covers what may follow the
        // prologue.
        Position at(*this, {T(K_PREFIX)});
        Optional({T(K_BASE)}, [this] {
            Next();
            Expect(T_IRIREF);
        });
        while (token == K_PREFIX)
            PrefixDecl();
        TestUnexpected();
    }

    void PrefixDecl() {
        Expect(K_PREFIX);
        // The prefix name may be left out, as in PREFIX : <iri>; the colon is live while that is
        // decided.
        Before({tColon}, [this] { OptionalToken(T_NAME); });
        Expect(':');
        Expect(T_IRIREF);
    }

    void ConstructQuery() {
        // The live set moves with the clauses. It holds FROM, WHERE or '{' after the template,
        // then ORDER, LIMIT or OFFSET through the WHERE pattern, then LIMIT or OFFSET through
        // ORDER BY. Each optional-part test thus accepts the clauses that may still come.
        Position at(*this, {T(K_FROM), T(K_WHERE), tOpenBrace});
        Expect(K_CONSTRUCT);
        ConstructTemplate();
        while (token == K_FROM)
            DatasetClause();
        TestUnexpected();
        at.Expecting({T(K_ORDER), T(K_LIMIT), T(K_OFFSET)});
        WhereClause();
        Optional({T(K_ORDER)}, [&] {
            at.Expecting({T(K_LIMIT), T(K_OFFSET)});
            OrderClause();
        });
        at.Expecting({});
        Optional({T(K_LIMIT), T(K_OFFSET)}, [this] { LimitOffsetClauses(); });
    }

    void DatasetClause() {
        Expect(K_FROM);
        // FROM may carry NAMED or RULES before its IRI; a token that is neither is tested, and
        // IRIref then reports the missing IRI.
        if (token == K_NAMED || token == K_RULES) {
            Next();
        } else if (!Is(kIRIref)) {
            TestUnexpected();
        }
        IRIref();
    }

    void WhereClause() {
        // WHERE is optional, with '{' live so its absence passes.
        Before({tOpenBrace}, [this] { OptionalToken(K_WHERE); });
        GroupGraphPattern();
    }

    void OrderClause() {
        Expect(K_ORDER);
        Expect(K_BY);
        // At least one condition is required, and conditions repeat while the next token can start
        // one.
        Position at(*this, kOrderCondition);
        do {
            OrderCondition();
        } while (Is(kOrderCondition));
        TestUnexpected();
    }

    void OrderCondition() {
        // ASC and DESC are tried first; a bare variable comes last and is not recorded as a form
        // variable.
        Choose(When({T(K_ASC), T(K_DESC)}, &Self::DirectedOrder),
               When(kConstraint, &Self::Constraint), When({T(T_VARIABLE)}, &Self::PlainVariable));
    }

    void DirectedOrder() {
        Next();
        BrackettedExpression();
    }

    // LIMIT n OFFSET m, in either order.
    void LimitOffsetClauses() {
        // LIMIT and OFFSET each appear at most once, in either order; a token that is neither is
        // tested, then ClausePair reports the missing LIMIT.
        if (token == K_OFFSET) {
            ClausePair(K_OFFSET, K_LIMIT);
            return;
        }
        if (token != K_LIMIT)
            TestUnexpected();
        ClausePair(K_LIMIT, K_OFFSET);
    }

    // `first` n, then `second` m; while `first` is read, `second` counts as
    // expected next.
    void ClausePair(int first, int second) {
        // For OFFSET 5 LIMIT 10, `first` is OFFSET and LIMIT stays live until the number 5 is
        // read.
        Position at(*this, {T(second)});
        Expect(first);
        Expect(T_INTEGER);
        at.Expecting({});
        Optional({T(second)}, [&] {
            Expect(second);
            Expect(T_INTEGER);
        });
    }

    // --- Graph patterns ---

    void GroupGraphPattern() {
        // The nesting level is counted before '{' is read.
        Nesting nesting(*this);
        const Terminals loopOrClose = kPatternOrFilter | Terminals{tCloseBrace};
        Expect('{');
        Position at(*this, loopOrClose);
        Optional(kTriplesSameSubject, [this] { TriplesBlock(); });
        while (Is(kPatternOrFilter)) {
            // While a filter or inner pattern is read, a dot, the start of triples, another
            // pattern or the closing brace may follow it.
            at.Expecting(Terminals{tDot} | kTriplesSameSubject | loopOrClose);
            if (token == K_FILTER) {
                Filter();
            } else {
                GraphPatternNotTriples();
            }
            at.Expecting(kTriplesSameSubject | loopOrClose);
            OptionalToken('.');
            at.Expecting(loopOrClose);
            Optional(kTriplesSameSubject, [this] { TriplesBlock(); });
        }
        // Only '}' is left, so a stray token is reported as unexpected before Expect('}') would
        // report it as missing.
        at.Expecting({tCloseBrace});
        TestUnexpected();
        Expect('}');
    }

    // Triples separated by dots; a final dot is allowed. Iterative, so long
    // requests do not deepen the stack.
    void TriplesBlock() {
        Position at(*this);
        for (;;) {
            // A dot is live while each triple is read; after a dot, a token that cannot start a
            // triple ends the block, which is how a final dot is allowed.
            at.Expecting({tDot});
            TriplesSameSubject();
            at.Expecting({});
            if (token != '.') {
                TestUnexpected();
                return;
            }
            Next();
            if (!Is(kTriplesSameSubject)) {
                TestUnexpected();
                return;
            }
        }
    }

    void GraphPatternNotTriples() {
        Choose(When({T(K_OPTIONAL)}, &Self::OptionalGraphPattern),
               When({T(K_GRAPH)}, &Self::GraphGraphPattern),
               When({tOpenBrace}, &Self::GroupOrUnionGraphPattern));
    }

    void OptionalGraphPattern() {
        Next();
        GroupGraphPattern();
    }

    void GraphGraphPattern() {
        Next();
        // The graph name is read with '{' live after it.
        Before({tOpenBrace}, [this] { VarOrIRIref(); });
        GroupGraphPattern();
    }

    void GroupOrUnionGraphPattern() {
        // Groups joined by UNION, as in { ... } UNION { ... } UNION { ... }.
        SeparatedList({T(K_UNION)}, [this] { GroupGraphPattern(); });
    }

    void Filter() {
        Expect(K_FILTER);
        Constraint();
    }

    void Constraint() {
        // A function call comes last, so an expected token that starts no constraint is reported
        // as a missing IRI.
        Choose(When({tOpenParen}, &Self::BrackettedExpression),
               When(kBuiltInCall, &Self::BuiltInCall), When(kIRIref, &Self::FunctionCall));
    }

    void FunctionCall() {
        // The IRI is read with '(' and NIL live, so the argument list that follows passes the
        // IRI's own tests.
        Before(kArgList, [this] { IRIref(); });
        ArgList();
    }

    void ArgList() {
        if (token == '(') {
            Nesting nesting(*this);
            Enclosed('(', ')', [this] { SeparatedList({tComma}, [this] { Expression(); }); });
            return;
        }
        // Without '(', NIL is required; a token that is neither is tested first, then Expect
        // reports NIL.
        if (token != T_NIL)
            TestUnexpected();
        Expect(T_NIL);
    }

    // --- Triples ---

    void ConstructTemplate() {
        // The template's triples may be left out, giving an empty template.
        Enclosed('{', '}',
                 [this] { Optional(kTriplesSameSubject, [this] { ConstructTriples(); }); });
    }

    void ConstructTriples() { TriplesBlock(); }  // the same shape in the template

    void TriplesSameSubject() {
        // A verb is live while the subject is read. A variable or IRI subject needs a property
        // list, while a '[' or '(' node may stand alone with its property list optional.
        Position at(*this, kVerb);
        if (Is(kVarOrIRIref)) {
            VarOrIRIref();
            at.Expecting({});
            PropertyListNotEmpty();
            return;
        }
        if (!Is(kTriplesNode))
            TestUnexpected();
        TriplesNode();
        Optional(kVerb, [&] {
            at.Expecting({});
            PropertyListNotEmpty();
        });
    }

    void PropertyListNotEmpty() {
        Position at(*this);
        // Graph nodes are live while the verb is read and ';' while its objects are. After each
        // ';' a verb or another ';' may come, so repeated and trailing semicolons pass.
        auto verbAndObjects = [&] {
            at.Expecting(kGraphNode);
            Verb();
            at.Expecting({tSemicolon});
            ObjectList();
        };
        verbAndObjects();
        while (token == ';') {
            Next();
            at.Expecting(kVerb | Terminals{tSemicolon});
            Optional(kVerb, verbAndObjects);
        }
        at.Expecting({});
        TestUnexpected();
    }

    void ObjectList() {
        SeparatedList({tComma}, [this] { GraphNode(); });
    }

    // 'a' is taken by Next; otherwise the verb is a variable, blank node or IRI.
    void Verb() { Choose(When({T(T_A)}, &Self::Next), When(kVarOrIRIref, &Self::VarOrIRIref)); }

    void TriplesNode() {
        Nesting nesting(*this);
        Choose(When({tOpenBracket}, &Self::BlankNodePropertyList),
               When({tOpenParen}, &Self::Collection));
    }

    void BlankNodePropertyList() {
        // An empty [] is allowed.
        Enclosed('[', ']', [this] { Optional(kVerb, [this] { PropertyListNotEmpty(); }); });
    }

    void Collection() {
        Enclosed('(', ')', [this] {
            // Graph nodes repeat until the closing parenthesis, and an empty collection is also
            // accepted.
            Position at(*this, kGraphNode);
            while (Is(kGraphNode))
                GraphNode();
            at.Expecting({});
            TestUnexpected();
        });
    }

    void GraphNode() {
        Choose(When(kTriplesNode, &Self::TriplesNode), When(kVarOrTerm, &Self::VarOrTerm));
    }

    void VarOrTerm() {
        // Booleans, blank nodes and NIL are single tokens; variables here are recorded as form
        // variables.
        Choose(When(kIRIref, &Self::IRIref), When({T(T_STRING)}, &Self::RDFLiteral),
               When(kNumeric, &Self::NumericLiteral),
               When(kBoolean | Terminals{T(T_BLANK), T(T_NIL)}, &Self::Next),
               When({T(T_VARIABLE)}, &Self::RecordedVariable));
    }

    void VarOrIRIref() {
        Choose(When(kIRIref, &Self::IRIref), When({T(T_BLANK)}, &Self::Next),
               When({T(T_VARIABLE)}, &Self::RecordedVariable));
    }

    // --- Expressions ---

    void Expression() {
        // Each expression counts one nesting level, so deeply parenthesized expressions reach the
        // limit too. Precedence runs OR, AND, relational, additive, multiplicative, unary,
        // primary.
        Nesting nesting(*this);
        SeparatedList({T(T_OR)}, [this] { ConditionalAndExpression(); });
    }

    void ConditionalAndExpression() {
        SeparatedList({T(T_AND)}, [this] { RelationalExpression(); });
    }

    void RelationalExpression() {
        // At most one relational operator is read at this level.
        Position at(*this, kRelationalOperators);
        AdditiveExpression();
        at.Expecting({});
        Optional(kRelationalOperators, [this] {
            Next();
            AdditiveExpression();
        });
    }

    void AdditiveExpression() {
        // A signed number right after a term is a further term. If the scanner hands ?a +2 as a
        // variable and a T_INTEGER_POSITIVE, the loop consumes the number with Next.
        Position at(*this, kAdditiveContinuation);
        MultiplicativeExpression();
        for (;;) {
            if (token == '+' || token == '-') {
                Next();
                MultiplicativeExpression();
            } else if (Is(kNumericPositive) || Is(kNumericNegative)) {
                Next();
            } else {
                break;
            }
        }
        at.Expecting({});
        TestUnexpected();
    }

    void MultiplicativeExpression() {
        SeparatedList({tStar, tSlash}, [this] { UnaryExpression(); });
    }

    void UnaryExpression() {
        // At most one prefix operator is taken before the primary expression.
        if (token == T_NOT || token == '+' || token == '-')
            Next();
        PrimaryExpression();
    }

    void PrimaryExpression() {
        // Alternatives are tried in order; an IRI comes last and may be a function call, so an
        // expected token that starts nothing is reported as a missing IRI.
        Choose(When({tOpenParen}, &Self::BrackettedExpression),
               When(kBuiltInCall, &Self::BuiltInCall), When({T(T_STRING)}, &Self::RDFLiteral),
               When(kNumeric, &Self::NumericLiteral), When(kBoolean, &Self::Next),
               When({T(T_VARIABLE)}, &Self::RecordedVariable),
               When(kIRIref, &Self::IRIrefOrFunction));
    }

    void BrackettedExpression() {
        Enclosed('(', ')', [this] { Expression(); });
    }

    void BuiltInCall() {
        // The keyword is saved before any token is consumed. STR, and any token that is not a
        // built-in, reach the default branch, where Expect takes STR or reports it missing.
        const int keyword = token;
        if (!Is(kBuiltInCall))
            TestUnexpected();
        switch (keyword) {
            case K_LANGMATCHES:
            case K_SAMETERM:
                Next();
                Arguments(2, 2);
                return;
            case K_REGEX:
                Next();
                Arguments(2, 3);
                return;
            // BOUND takes one variable, not an expression, and does not record it as a form
            // variable.
            case K_BOUND:
                Next();
                Expect('(');
                PlainVariable();
                Expect(')');
                return;
            case K_LANG:
            case K_DATATYPE:
            case K_ISIRI:
            case K_ISURI:
            case K_ISBLANK:
            case K_ISLITERAL:
                Next();
                Arguments(1, 1);
                return;
            default:
                Expect(K_STR);
                Arguments(1, 1);
                return;
        }
    }

    // `(` Expression (`,` Expression)... `)` with `least` to `most` expressions.
    void Arguments(int least, int most) {
        // For REGEX (2, 3), argument 1 is read with ',' live, and argument 2 after a required ','
        // with ',' or ')' live. Argument 3 is read only if a ',' follows, with ')' live, and then
        // ')' is required.
        Expect('(');
        Position at(*this);
        for (int n = 1; n <= most; ++n) {
            // Past the required count an argument is optional and a comma introduces it; any other
            // token ends the list after the unexpected-token test.
            if (n > least) {
                at.Expecting({tComma, tCloseParen});
                if (token != ',') {
                    TestUnexpected();
                    break;
                }
                Next();
            } else if (n > 1) {
                Expect(',');
            }
            Terminals next;
            if (n < least) {
                next = {tComma};
            } else if (n < most) {
                next = {tComma, tCloseParen};
            } else {
                next = {tCloseParen};
            }
            at.Expecting(next);
            Expression();
        }
        at.Expecting({});
        Expect(')');
    }

    void IRIrefOrFunction() {
        Before(kArgList, [this] { IRIref(); });
        Optional(kArgList, [this] { ArgList(); });
    }

    void RDFLiteral() {
        Expect(T_STRING);
        // A string may carry a language tag, or ^^ and a datatype IRI; otherwise the next token is
        // tested.
        if (token == T_LANGTAG) {
            Next();
        } else if (token == T_DATATYPE_MARK) {
            Next();
            IRIref();
        } else {
            TestUnexpected();
        }
    }

    void NumericLiteral() {
        // Any of the six numeric kinds is one token; a non-number is tested, then reported as a
        // missing integer.
        if (Is(kNumeric)) {
            Next();
            return;
        }
        TestUnexpected();
        Expect(T_INTEGER);
    }

    void IRIref() {
        // Three spellings are read: an IRIREF token, NAME ':' NAME, or ':' NAME. Anything else is
        // tested, then reported as a missing IRIREF.
        if (token == T_IRIREF) {
            Next();
            return;
        }
        if (token == T_NAME) {
            Next();
            Expect(':');
            Expect(T_NAME);
            return;
        }
        if (token == ':') {
            Next();
            Expect(T_NAME);
            return;
        }
        TestUnexpected();
        Expect(T_IRIREF);
    }

    int tokenCount[kTerminalCount] = {};  // live rule positions expecting each terminal
    // -1 until the first Next, and for any code TerminalOf cannot map.
    int terminal = -1;
    // Raw scanner code of the current token, used by switches and messages.
    int token = 0;
    CSparqlScanner* scanner;
    // Open nesting levels, kept by Nesting.
    int depth = 0;
};

}  // namespace

// Swallows CheckError and reads acceptance from the scanner's error count, which Fail raises
// before throwing.
bool CheckSparql(const char* text, int length, CSparqlScanner& scanner) {
    scanner.SetText(text, length);
    CSparqlParser parser(scanner);
    try {
        parser.Run();
    } catch (const CheckError&) {
    }
    return scanner.errorCount == 0;
}

CheckResult CheckRequest(std::string_view text) {
    CheckResult result;
    // The scanner takes an int length, so longer texts are refused before the cast.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        result.errorText = "The request is too long to be checked.";
        return result;
    }
    CSparqlScanner scanner;
    // The scanner records form variables straight into the result's set.
    scanner.formVarSet = &result.formVariables;
    result.accepted = CheckSparql(text.data(), static_cast<int>(text.size()), scanner);
    if (!result.accepted)
        result.errorText = scanner.errorText;
    return result;
}

}  // namespace sparql
