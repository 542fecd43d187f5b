#pragma once
#include "platform/kit/ISingleton.h"

#include <map>

class CQUOR;

// A window that lives outside any document (property palette, command line, dynamic input) and follows the
// document the user works in.
class INotifierCadChange
{
public:
    virtual ~INotifierCadChange() = default;
    virtual void OnCurrentCadChange(CQUOR* document, bool active, bool closing) = 0;
    virtual void OnCurrentOperationChange(CQUOR* document) = 0;
};

// The process-wide registry of the current document (the one with an active view) and its listeners.
// Listeners may unregister themselves or others inside a notification: they are flagged, not called again in
// that pass, and erased after it.
class CQUORMetaClass : public krt::TSingleton<CQUORMetaClass>
{
public:
    static CQUORMetaClass* GetInstancePtr() { return &GetInstance(); }

    void Register(INotifierCadChange* listener);
    void Unregister(INotifierCadChange* listener);

    // The controller reports its active view (active true), a view that went inactive (false) or a document
    // that is closing; only a change of the current document is passed on.
    void NotifyCurrentCadChange(CQUOR* document, bool active, bool closing);
    // Every change of a document's current operation, passed on whichever document it is.
    void NotifyCurrentOperationChange(CQUOR* document);

    static CQUOR* GetCurrentDocument() noexcept { return s_current; }

private:
    friend class krt::TSingleton<CQUORMetaClass>;
    CQUORMetaClass() = default;

    template <class Call>
    void Tell(Call call);

    std::map<INotifierCadChange*, bool> m_listeners; // listener -> still registered
    int m_passes = 0;
    static inline CQUOR* s_current = nullptr;
};
