#pragma once
// A process-wide cache of drawing objects: one object per distinct key, shared by
// every document and style that asks for the same parameters. Entries are
// reference counted by their users (shared_ptr); an entry nobody uses any more
// is dropped the next time the cache is asked for anything.
#include <map>
#include <memory>
#include <mutex>

namespace render {

template <typename Key, typename Value>
class SharedCache {
public:
    // The object for `key`, made by `make(key)` when no user holds one.
    template <typename Make>
    std::shared_ptr<const Value> Get(const Key& key, Make&& make) {
        std::lock_guard lock(m_mutex);
        if (++m_requests % 64 == 0)
            Prune();
        auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            if (auto alive = it->second.lock())
                return alive;
        }
        auto made = std::make_shared<const Value>(make(key));
        m_entries[key] = made;
        return made;
    }

    // Number of objects some user still holds.
    size_t LiveCount() const {
        std::lock_guard lock(m_mutex);
        size_t count = 0;
        for (const auto& [key, weak] : m_entries)
            count += weak.expired() ? 0 : 1;
        return count;
    }

private:
    void Prune() {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            it = it->second.expired() ? m_entries.erase(it) : std::next(it);
        }
    }

    mutable std::mutex m_mutex;
    std::map<Key, std::weak_ptr<const Value>> m_entries;
    unsigned m_requests = 0;
};

}  // namespace render
