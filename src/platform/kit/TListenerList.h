#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace krt {

// The listeners of a notification, in the order they registered. A listener may register or unregister
// (itself or another) while a notification walks the list: one that leaves is not called again, one that joins
// is first called by the next notification. Walks may nest.
template <class Listener>
class TListenerList
{
public:
    // Adding twice is adding once.
    void Add(Listener* listener)
    {
        if (listener && !Contains(listener))
            m_listeners.push_back(listener);
    }
    void Remove(Listener* listener)
    {
        const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (!listener || found == m_listeners.end())
            return;
        if (m_walks > 0) {
            *found = nullptr; // closed when the walks are over
            m_hasGaps = true;
        } else {
            m_listeners.erase(found);
        }
    }
    bool Contains(const Listener* listener) const
    {
        return listener && std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }
    bool IsEmpty() const
    {
        return std::none_of(m_listeners.begin(), m_listeners.end(), [](Listener* l) { return l != nullptr; });
    }

    template <class Call>
    void ForEach(Call call)
    {
        Walk walk(*this);
        const std::size_t count = m_listeners.size();
        for (std::size_t i = 0; i < count; ++i)
            if (Listener* listener = m_listeners[i])
                call(*listener);
    }

    // For a source that goes: every listener still registered, so that it can be told.
    std::vector<Listener*> Snapshot() const
    {
        std::vector<Listener*> listeners;
        std::copy_if(m_listeners.begin(), m_listeners.end(), std::back_inserter(listeners),
                     [](Listener* l) { return l != nullptr; });
        return listeners;
    }

private:
    struct Walk
    {
        TListenerList& list;
        explicit Walk(TListenerList& l) : list(l) { ++list.m_walks; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk()
        {
            if (--list.m_walks == 0 && list.m_hasGaps) {
                std::erase(list.m_listeners, nullptr);
                list.m_hasGaps = false;
            }
        }
    };

    std::vector<Listener*> m_listeners;
    int m_walks = 0;
    bool m_hasGaps = false;
};

} // namespace krt
