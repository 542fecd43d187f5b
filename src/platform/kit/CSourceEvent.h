#pragma once

#include "platform/kit/TListenerList.h"

#include <vector>

namespace krt {

// A source of change events: changes are made inside BeginEvent / EndEvent brackets, which nest. Listeners
// hear OnBegin when the outermost bracket opens and OnEnd when it closes, so a batch of changes is announced
// once. Listeners may register or unregister (themselves or others) during a notification; one registered
// during a notification is first heard at the next one. Derived sources (the document's) gather what changed
// and clear it in OnOutermostEnd.
class CSourceEvent
{
public:
    class IEvent
    {
    public:
        IEvent() = default;
        IEvent(const IEvent&) : IEvent() {}
        IEvent& operator=(const IEvent&) { return *this; }
        // A listener that goes leaves every source it listens to.
        virtual ~IEvent();

        virtual void OnBegin(CSourceEvent* source) = 0;
        virtual void OnEnd(CSourceEvent* source) = 0;

    private:
        friend class CSourceEvent;
        std::vector<CSourceEvent*> m_sources;
    };

    CSourceEvent() = default;
    CSourceEvent(const CSourceEvent&) = delete;
    CSourceEvent& operator=(const CSourceEvent&) = delete;
    virtual ~CSourceEvent();

    // Registering twice is registering once.
    void Register(IEvent* listener);
    void Unregister(IEvent* listener);
    bool IsRegistered(const IEvent* listener) const;

    void BeginEvent();
    // Closing a bracket that was never opened is ignored.
    void EndEvent();
    // Brackets open now (0 outside any change).
    int GetNesting() const noexcept { return m_nesting; }
    bool IsInEvent() const noexcept { return m_nesting > 0; }
    // True while the listeners hear OnEnd; brackets opened then are nested in the closing one and not
    // announced again.
    bool IsEnding() const noexcept { return m_ending; }

protected:
    // Hooks for derived sources, around the listeners' notifications of the outermost bracket.
    virtual void OnOutermostBegin() {}
    virtual void OnOutermostEnd() {}

private:
    TListenerList<IEvent> m_listeners;
    int m_nesting = 0;
    bool m_ending = false;
};

// One change bracket for the lifetime of a scope: no path out, an exception included, forgets to close it.
class CEventBracket
{
public:
    explicit CEventBracket(CSourceEvent& source) : m_source(&source) { m_source->BeginEvent(); }
    // A bracket on no source (a table without one) does nothing.
    explicit CEventBracket(CSourceEvent* source) : m_source(source)
    {
        if (m_source)
            m_source->BeginEvent();
    }
    CEventBracket(const CEventBracket&) = delete;
    CEventBracket& operator=(const CEventBracket&) = delete;
    ~CEventBracket()
    {
        if (m_source)
            m_source->EndEvent();
    }

private:
    CSourceEvent* m_source;
};

} // namespace krt
