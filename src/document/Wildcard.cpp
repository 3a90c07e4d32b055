#include "document/Wildcard.h"

namespace document {

namespace {

constexpr size_t kNoMatch = std::string_view::npos;

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The end of the character that starts at `at`: one byte and the continuation
// bytes after it.
size_t CharacterEnd(std::string_view text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && IsContinuation(text[end]))
        ++end;
    return end;
}

// The start of the character that ends at `end`, not below `floor`.
size_t CharacterStart(std::string_view text, size_t end, size_t floor) {
    size_t start = end - 1;
    while (start > floor && IsContinuation(text[start]))
        --start;
    return start;
}

}  // namespace

bool IsWildcardPattern(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

struct WildcardPattern::Run {
    const char* bytes;
    const char* any;
    const int* border;
    size_t size;
    bool hasAny;
};

WildcardPattern::WildcardPattern(std::string_view pattern) {
    m_bytes.reserve(pattern.size());
    m_any.reserve(pattern.size());
    m_segments.emplace_back();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '*') {
            // A run of stars is one star: no empty run between them.
            if (!m_hasStar || m_segments.back().size > 0)
                m_segments.push_back({m_bytes.size(), 0, false});
            m_hasStar = true;
            continue;
        }
        Segment& segment = m_segments.back();
        if (c == '?') {
            m_bytes.push_back('\0');
            m_any.push_back(1);
            segment.hasAny = true;
        } else {
            // A backslash takes the byte after it as it stands; at the end it is itself.
            m_bytes.push_back((c == '\\' && i + 1 < pattern.size()) ? pattern[++i] : c);
            m_any.push_back(0);
        }
        ++segment.size;
    }
    m_border.assign(m_bytes.size(), 0);
    for (const Segment& segment : m_segments) {
        if (segment.hasAny)
            continue;
        const char* p = m_bytes.data() + segment.begin;
        int* border = m_border.data() + segment.begin;
        size_t k = 0;
        for (size_t i = 1; i < segment.size; ++i) {
            while (k > 0 && p[i] != p[k])
                k = static_cast<size_t>(border[k - 1]);
            if (p[i] == p[k])
                ++k;
            border[i] = static_cast<int>(k);
        }
    }
}

WildcardPattern::Run WildcardPattern::RunOf(const Segment& segment) const {
    return {m_bytes.data() + segment.begin, m_any.data() + segment.begin,
            m_border.data() + segment.begin, segment.size, segment.hasAny};
}

size_t WildcardPattern::MatchForward(const Run& run, std::string_view text, size_t start) {
    if (!run.hasAny) {
        if (text.size() - start < run.size || text.compare(start, run.size, run.bytes, run.size))
            return kNoMatch;
        return start + run.size;
    }
    size_t at = start;
    for (size_t k = 0; k < run.size; ++k) {
        if (at >= text.size())
            return kNoMatch;
        if (run.any[k])
            at = CharacterEnd(text, at);
        else if (text[at] == run.bytes[k])
            ++at;
        else
            return kNoMatch;
    }
    return at;
}

size_t WildcardPattern::MatchBackward(const Run& run, std::string_view text, size_t begin,
                                      size_t end) {
    size_t at = end;
    for (size_t k = run.size; k-- > 0;) {
        if (at <= begin)
            return kNoMatch;
        if (run.any[k])
            at = CharacterStart(text, at, begin);
        else if (text[at - 1] == run.bytes[k])
            --at;
        else
            return kNoMatch;
    }
    return at;
}

size_t WildcardPattern::Find(const Run& run, std::string_view text, size_t from, size_t limit) {
    if (run.size == 0)
        return from;
    if (limit < from || limit - from < run.size)
        return kNoMatch;
    if (!run.hasAny) {
        size_t k = 0;
        for (size_t i = from; i < limit; ++i) {
            while (k > 0 && text[i] != run.bytes[k])
                k = static_cast<size_t>(run.border[k - 1]);
            if (text[i] == run.bytes[k])
                ++k;
            if (k == run.size)
                return i + 1;
        }
        return kNoMatch;
    }
    // Runs with "?" are tried at each start; a "?" first starts only on a character.
    const std::string_view window = text.substr(0, limit);
    for (size_t start = from; limit - start >= run.size; ++start) {
        if (run.any[0] ? (start > 0 && IsContinuation(text[start])) : text[start] != run.bytes[0])
            continue;
        const size_t end = MatchForward(run, window, start);
        if (end != kNoMatch)
            return end;
    }
    return kNoMatch;
}

bool WildcardPattern::Matches(std::string_view text) const {
    if (!m_hasStar)
        return MatchForward(RunOf(m_segments.front()), text, 0) == text.size();
    // The first run sits at the start, the last at the end; the runs between are
    // taken leftmost in between, which is what any star arrangement can reach.
    size_t at = MatchForward(RunOf(m_segments.front()), text, 0);
    if (at == kNoMatch)
        return false;
    const size_t limit = MatchBackward(RunOf(m_segments.back()), text, at, text.size());
    if (limit == kNoMatch)
        return false;
    for (size_t i = 1; i + 1 < m_segments.size(); ++i) {
        at = Find(RunOf(m_segments[i]), text, at, limit);
        if (at == kNoMatch)
            return false;
    }
    return true;
}

bool Match(std::string_view pattern, std::string_view text) {
    return WildcardPattern(pattern).Matches(text);
}

}  // namespace document
