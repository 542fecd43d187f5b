/*
 * Tracks the current document and passes its changes, and changes of operation, to the registered
 * listeners. NotifyCurrentCadChange settles s_current before Tell runs, so a listener that calls
 * GetCurrentDocument sees the new state. Passes can nest when a listener sets off another
 * notification; m_passes counts them, and flagged entries stay in the map until the outermost one
 * ends.
 */
#include "core/CQUORMetaClass.h"

#include <iterator>
#include <vector>

void CQUORMetaClass::Register(INotifierCadChange* listener)
{
    if (listener)
        m_listeners[listener] = true;
}

void CQUORMetaClass::Unregister(INotifierCadChange* listener)
{
    const auto found = m_listeners.find(listener);
    if (found == m_listeners.end())
        return;
    if (m_passes > 0)
        found->second = false; // erased when the pass is over
    else
        m_listeners.erase(found);
}

template <class Call>
void CQUORMetaClass::Tell(Call call)
{
    ++m_passes;
    // A listener registered during the pass is first told by the next one.
    std::vector<INotifierCadChange*> keys;
    keys.reserve(m_listeners.size());
    for (const auto& [listener, registered] : m_listeners)
        keys.push_back(listener);
    try {
        for (INotifierCadChange* listener : keys) {
            // The flag is read just before the call, so a listener dropped by an earlier one in
            // this pass is skipped.
            const auto found = m_listeners.find(listener);
            if (found != m_listeners.end() && found->second)
                call(*listener);
        }
    } catch (...) {
        // Without this, m_passes would stay above zero after an exception and Unregister would go
        // on flagging entries instead of erasing them.
        --m_passes;
        throw;
    }
    if (--m_passes == 0)
        std::erase_if(m_listeners, [](const auto& entry) { return !entry.second; });
}

void CQUORMetaClass::NotifyCurrentCadChange(CQUOR* document, bool active, bool closing)
{
    if (active) {
        if (document == s_current)
            return;
        if (!closing)
            s_current = document;
    } else if (document != s_current) {
        return;
    }
    if (!active || closing)
        s_current = nullptr;
    Tell([&](INotifierCadChange& listener) { listener.OnCurrentCadChange(document, active, closing); });
}

void CQUORMetaClass::NotifyCurrentOperationChange(CQUOR* document)
{
    Tell([&](INotifierCadChange& listener) { listener.OnCurrentOperationChange(document); });
}
