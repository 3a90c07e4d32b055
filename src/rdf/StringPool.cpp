// The string pool of InternedString.h.
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "rdf/InternedString.h"

namespace rdf {

namespace {

constexpr size_t kBlockBytes = size_t{1} << 18;
constexpr size_t kLengthBytes = sizeof(uint32_t);
constexpr size_t kFirstSlots = 1024;

uint32_t HashOf(std::string_view text) {
    const size_t hash = std::hash<std::string_view>{}(text);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

struct StringPool::Records {
    // The text of a slot (null: free) beside 32 bits of its hash, which place
    // it (the low bits) and are compared before the text is; one cache line
    // read per slot looked at.
    struct Slot {
        const char* text = nullptr;
        uint32_t hash = 0;
    };
    std::vector<Slot> slots;  // a power of two long, at most three quarters used
    size_t count = 0;
    std::vector<std::unique_ptr<char[]>> blocks;
    char* free = nullptr;  // the unused end of the current block
    size_t freeBytes = 0;
    size_t blockBytes = 0;  // of all blocks

    // The text of `text` as stored, found or added.
    const char* Find(std::string_view text) {
        if ((count + 1) * 4 > slots.size() * 3)
            Rehash(slots.empty() ? kFirstSlots : slots.size() * 2);
        const uint32_t hash = HashOf(text);
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.text == nullptr) {
                slot.text = Store(text);
                slot.hash = hash;
                ++count;
                return slot.text;
            }
            if (slot.hash == hash && Length(slot.text) == text.size() &&
                std::memcmp(slot.text, text.data(), text.size()) == 0)
                return slot.text;
        }
    }

    static size_t Length(const char* text) {
        uint32_t length;
        std::memcpy(&length, text - kLengthBytes, kLengthBytes);
        return length;
    }

    void Rehash(size_t size) {
        const std::vector<Slot> old = std::exchange(slots, std::vector<Slot>(size));
        const size_t mask = size - 1;
        for (const Slot& slot : old) {
            if (slot.text == nullptr)
                continue;
            size_t i = slot.hash & mask;
            while (slots[i].text != nullptr)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
    }

    char* NewBlock(size_t bytes) {
        blocks.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        blockBytes += bytes;
        return blocks.back().get();
    }

    // A record: the length (4 bytes, native order), the bytes, a NUL.
    const char* Store(std::string_view text) {
        if (text.size() > UINT32_MAX)
            throw std::length_error("a term longer than 4 GB");
        const size_t bytes = kLengthBytes + text.size() + 1;
        char* record;
        if (bytes > kBlockBytes / 4) {
            // A long text gets a block of its own; the current block stays
            // for the short ones that follow.
            record = NewBlock(bytes);
        } else {
            if (bytes > freeBytes) {
                free = NewBlock(kBlockBytes);
                freeBytes = kBlockBytes;
            }
            record = free;
            free += bytes;
            freeBytes -= bytes;
        }
        const auto length = static_cast<uint32_t>(text.size());
        std::memcpy(record, &length, kLengthBytes);
        std::memcpy(record + kLengthBytes, text.data(), text.size());
        record[kLengthBytes + text.size()] = '\0';
        return record + kLengthBytes;
    }
};

StringPool::StringPool() : m_records(std::make_unique<Records>()) {}

StringPool::~StringPool() = default;

InternedString StringPool::Intern(std::string_view text) {
    if (text.empty())
        return {};
    return InternedString(m_records->Find(text));
}

size_t StringPool::size() const {
    return m_records->count;
}

size_t StringPool::BytesHeld() const {
    return m_records->blockBytes + m_records->slots.capacity() * sizeof(Records::Slot);
}

}  // namespace rdf
