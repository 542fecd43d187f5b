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
    for (IEvent* listener : m_listeners.Snapshot())
        std::erase(listener->m_sources, this);
}

void CSourceEvent::Register(IEvent* listener)
{
    if (!listener || IsRegistered(listener))
        return;
    m_listeners.Add(listener);
    listener->m_sources.push_back(this);
}

void CSourceEvent::Unregister(IEvent* listener)
{
    if (!IsRegistered(listener))
        return;
    std::erase(listener->m_sources, this);
    m_listeners.Remove(listener);
}

bool CSourceEvent::IsRegistered(const IEvent* listener) const
{
    return m_listeners.Contains(listener);
}

void CSourceEvent::BeginEvent()
{
    if (m_nesting++ > 0 || m_ending)
        return;
    try {
        OnOutermostBegin();
        m_listeners.ForEach([this](IEvent& listener) { listener.OnBegin(this); });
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
        m_listeners.ForEach([this](IEvent& listener) { listener.OnEnd(this); });
    } catch (...) {
        OnOutermostEnd();
        throw;
    }
    OnOutermostEnd();
}

} // namespace krt
