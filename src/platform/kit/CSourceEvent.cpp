#include "platform/kit/CSourceEvent.h"

#include <algorithm>

namespace krt {

CSourceEvent::IEvent::~IEvent()
{
    // Unregister edits m_sources; walk a copy.
    const std::vector<CSourceEvent*> sources = m_sources;
    for (CSourceEvent* source : sources)
        source->Unregister(this);
}

CSourceEvent::~CSourceEvent()
{
    for (IEvent* listener : m_listeners)
        if (listener)
            std::erase(listener->m_sources, this);
}

void CSourceEvent::Register(IEvent* listener)
{
    if (!listener || IsRegistered(listener))
        return;
    m_listeners.push_back(listener);
    listener->m_sources.push_back(this);
}

void CSourceEvent::Unregister(IEvent* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (!listener || found == m_listeners.end())
        return;
    std::erase(listener->m_sources, this);
    if (m_notifying > 0) {
        // A notification is walking the list: leave a gap, closed when the walk is over.
        *found = nullptr;
        m_hasGaps = true;
    } else {
        m_listeners.erase(found);
    }
}

bool CSourceEvent::IsRegistered(const IEvent* listener) const
{
    return listener && std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

template <class Call>
void CSourceEvent::Notify(Call call)
{
    struct Walk
    {
        CSourceEvent& source;
        explicit Walk(CSourceEvent& s) : source(s) { ++source.m_notifying; }
        ~Walk()
        {
            if (--source.m_notifying == 0)
                source.Compact();
        }
    } walk(*this);
    // Listeners added during the walk are past `count` and first hear the next notification.
    const std::size_t count = m_listeners.size();
    for (std::size_t i = 0; i < count; ++i)
        if (IEvent* listener = m_listeners[i])
            call(*listener);
}

void CSourceEvent::Compact()
{
    if (m_hasGaps) {
        std::erase(m_listeners, nullptr);
        m_hasGaps = false;
    }
}

void CSourceEvent::BeginEvent()
{
    if (m_nesting++ > 0 || m_ending)
        return;
    try {
        OnOutermostBegin();
        Notify([this](IEvent& listener) { listener.OnBegin(this); });
    } catch (...) {
        // The caller's bracket never opened: close it, so that those who heard the begin hear the end.
        EndEvent();
        throw;
    }
}

void CSourceEvent::EndEvent()
{
    if (m_nesting == 0)
        return;
    if (m_nesting > 1 || m_ending) {
        --m_nesting;
        return;
    }
    // The outermost bracket stays open while the listeners hear its end, so that what they change
    // belongs to it and is not announced a second time.
    m_ending = true;
    struct Close
    {
        CSourceEvent& source;
        ~Close()
        {
            source.m_ending = false;
            source.m_nesting = 0;
        }
    } close{*this};
    try {
        Notify([this](IEvent& listener) { listener.OnEnd(this); });
    } catch (...) {
        OnOutermostEnd();
        throw;
    }
    OnOutermostEnd();
}

} // namespace krt
