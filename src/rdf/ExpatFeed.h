#pragma once
// Hands input to an Expat parser piece by piece without quadratic cost.
// Expat scans an unfinished token again from its start at every call, so a
// token that arrives in many pieces (a long comment, text or attribute) would
// cost time quadratic in its length. While a call leaves the parse position
// where it was, input is held back and handed over in pieces that double in
// size: every byte is then scanned a bounded number of times.
#include <expat.h>

#include <cstddef>
#include <functional>
#include <string>

namespace rdf {

class ExpatFeed {
public:
    // Hands bytes to the parser; false when the parser failed.
    using ParseBytes = std::function<bool(const char* data, size_t size, bool isFinal)>;

    // Gives `data` (or holds it back) through `parse`, which feeds `parser`.
    bool Feed(XML_Parser parser, const char* data, size_t size, bool isFinal,
              const ParseBytes& parse);
    // Forgets what was held, for a new document.
    void Reset();

private:
    struct Position {
        XML_Index byte = 0;
        XML_Size line = 0;
        XML_Size column = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };
    bool ParseAndWatch(XML_Parser parser, const char* data, size_t size, bool isFinal,
                       const ParseBytes& parse);

    static constexpr size_t kFirstHold = 64 * 1024;
    std::string m_held;      // input held back while a long token is unfinished
    size_t m_holdUntil = 0;  // hand input over once this much is held (0: at once)
    Position m_lastPosition;
};

}  // namespace rdf
