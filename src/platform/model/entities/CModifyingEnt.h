#pragma once

#include "platform/kit/Ref.h"

namespace qor {

class CEnt;
class CQuorSourceEvent;

// A scope in which an entity is changed: it opens a bracket on the document's event and announces
// "modifying" when it starts and "modified" when it ends. Scopes on one entity nest: only the outermost
// announces. Every setter opens one by itself; callers open one around a series of writes so that undo
// takes one memento. On an entity outside the model it does nothing.
class CModifyingEnt
{
public:
    explicit CModifyingEnt(CEnt& ent);
    explicit CModifyingEnt(CEnt* ent);
    CModifyingEnt(const CModifyingEnt&) = delete;
    CModifyingEnt& operator=(const CModifyingEnt&) = delete;
    ~CModifyingEnt();

    CEnt* GetEnt() const noexcept { return m_ent; }

private:
    CEnt* m_ent = nullptr;                  // the announcing entity (an attribute's insert)
    krt::Ref<CQuorSourceEvent> m_announcer; // null when nothing is announced
};

} // namespace qor
