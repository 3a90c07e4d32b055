/*
 * Holds back input while Expat's parse position stays put, so a long unfinished token is rescanned
 * only at hand-overs that double in size. ParseAndWatch checks the position after each parse and
 * sets the next threshold.
 */
#include "rdf/ExpatFeed.h"

#include <algorithm>

namespace rdf {

bool ExpatFeed::Feed(XML_Parser parser, const char* data, size_t size, bool isFinal,
                     const ParseBytes& parse) {
    // With nothing held and the threshold reached (always, while it is 0), the chunk goes straight
    // to the parser without a copy.
    if (m_held.empty() && (size >= m_holdUntil || isFinal))
        return ParseAndWatch(parser, data, size, isFinal, parse);
    m_held.append(data, size);
    if (m_held.size() < m_holdUntil && !isFinal)
        return true;
    const bool ok = ParseAndWatch(parser, m_held.data(), m_held.size(), isFinal, parse);
    if (m_held.capacity() > 4 * kFirstHold)
        std::string().swap(m_held);  // a long token's room is not kept for the rest
    m_held.clear();
    return ok;
}

void ExpatFeed::Reset() {
    std::string().swap(m_held);
    m_holdUntil = 0;
    m_lastPosition = {};
}

bool ExpatFeed::ParseAndWatch(XML_Parser parser, const char* data, size_t size, bool isFinal,
                              const ParseBytes& parse) {
    if (!parse(data, size, isFinal))
        return false;
    const Position now{XML_GetCurrentByteIndex(parser), XML_GetCurrentLineNumber(parser),
                       XML_GetCurrentColumnNumber(parser)};
    // An unmoved position doubles the threshold from kFirstHold (64, 128, 256 KiB…), and any
    // progress resets it to 0.
    m_holdUntil = now == m_lastPosition ? std::max<size_t>(kFirstHold, 2 * m_holdUntil) : 0;
    m_lastPosition = now;
    return true;
}

}  // namespace rdf
