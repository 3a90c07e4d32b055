/*
 * Reads a Turtle test manifest into ManifestEntry values. Tokens splits the text into IRIs, short
 * and long strings, punctuation and bare words, skipping comments. ReadManifest walks those tokens
 * statement by statement, filling one entry per subject in a map. It then returns the entries
 * named in the mf:entries list, in that list's order. Prefix lines are skipped rather than
 * expanded, so predicates are matched as written, e.g. "mf:name". Malformed input throws
 * std::runtime_error.
 */
#include "TestManifest.h"

#include <map>
#include <stdexcept>

namespace rdf::test {

namespace {

// Turtle is split into raw tokens; strings and IRIs keep their delimiters so that Unwrap can strip
// them later.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (text.substr(i).starts_with("\"\"\"")) {
            // Long strings are tested before short ones, so a token starting with three quotes
            // ends only at the next three quotes.
            const size_t end = text.find("\"\"\"", i + 3);
            if (end == std::string_view::npos)
                throw std::runtime_error("manifest: open string");
            tokens.emplace_back(text.substr(i, end + 3 - i));
            i = end + 3;
        } else if (c == '"') {
            size_t end = i + 1;
            // A backslash skips the character after it, so an escaped \" does not end the string.
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            tokens.emplace_back(text.substr(i, end + 1 - i));
            i = end + 1;
        } else if (c == '<') {
            const size_t end = text.find('>', i);
            tokens.emplace_back(text.substr(i, end + 1 - i));
            i = end + 1;
        } else if (c == ';' || c == ',' || c == '(' || c == ')' || c == '[' || c == ']') {
            tokens.emplace_back(1, c);
            ++i;
        } else {
            // A bare word ends at whitespace, ';', ',' or ')', so the last member of a list may
            // touch its closing parenthesis.
            size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' &&
                   text[end] != '\n' && text[end] != '\r' && text[end] != ';' && text[end] != ',' &&
                   text[end] != ')')
                ++end;
            // A final "." ends the statement unless it is inside a name.
            if (end > i + 1 && text[end - 1] == '.')
                --end;
            tokens.emplace_back(text.substr(i, end - i));
            i = end;
        }
    }
    return tokens;
}

std::string Unwrap(const std::string& token) {
    if (token.starts_with("\"\"\""))
        return token.substr(3, token.size() - 6);
    if (token.starts_with("\"") || token.starts_with("<"))
        return token.substr(1, token.size() - 2);
    return token;
}

}  // namespace

std::vector<ManifestEntry> ReadManifest(std::string_view turtle) {
    const std::vector<std::string> tokens = Tokens(turtle);
    std::map<std::string, ManifestEntry> bySubject;
    std::vector<std::string> order;
    size_t i = 0;
    // Every read goes through next, so a statement cut off at the end of the text throws instead
    // of reading past the tokens.
    const auto next = [&]() -> const std::string& {
        if (i >= tokens.size())
            throw std::runtime_error("manifest: unexpected end");
        return tokens[i++];
    };
    while (i < tokens.size()) {
        const std::string subject = next();
        // "@prefix p: <iri> ." is consumed as four tokens and otherwise ignored.
        if (subject == "@prefix") {
            next();
            next();
            if (next() != ".")
                throw std::runtime_error("manifest: bad prefix line");
            continue;
        }
        // operator[] creates the entry on first use. Statements about a subject that appears again
        // are merged into the same entry, and later values overwrite earlier ones.
        ManifestEntry& entry = bySubject[subject];
        for (;;) {
            const std::string predicate = next();
            for (;;) {
                const std::string object = next();
                // Members of mf:entries are stored as raw tokens, so they must match the subject
                // tokens exactly, including the same prefixed or <iri> form. Lists under other
                // predicates are consumed and dropped.
                if (object == "(") {
                    for (std::string member = next(); member != ")"; member = next())
                        if (predicate == "mf:entries")
                            order.push_back(member);
                } else if (predicate == "a" || predicate == "rdf:type") {
                    // Keeps the text after the first ':', e.g. "mf:TestXMLEval" gives
                    // "TestXMLEval". Without a colon, find returns npos and npos + 1 wraps to 0,
                    // so the whole token is kept.
                    entry.type = object.substr(object.find(':') + 1);
                } else if (predicate == "mf:name") {
                    entry.name = Unwrap(object);
                } else if (predicate == "mf:action") {
                    entry.action = Unwrap(object);
                } else if (predicate == "mf:result") {
                    entry.result = Unwrap(object);
                }
                // A ',' repeats the same predicate with another object.
                if (i < tokens.size() && tokens[i] == ",") {
                    ++i;
                    continue;
                }
                break;
            }
            const std::string& separator = next();
            if (separator == ".")
                break;
            if (separator != ";")
                throw std::runtime_error("manifest: expected ; or . got " + separator);
            // Accepts a trailing ";" directly before the closing ".".
            if (i < tokens.size() && tokens[i] == ".") {
                ++i;
                break;
            }
        }
    }
    std::vector<ManifestEntry> entries;
    // Only subjects listed in mf:entries are returned. A listed subject that was never described
    // throws.
    for (const std::string& subject : order) {
        const auto it = bySubject.find(subject);
        if (it == bySubject.end())
            throw std::runtime_error("manifest: no entry " + subject);
        entries.push_back(it->second);
    }
    return entries;
}

}  // namespace rdf::test
