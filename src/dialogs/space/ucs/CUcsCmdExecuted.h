#pragma once

#include "core/undo/ICADCmdExecuted.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

#include <utility>
#include <vector>

namespace qor {
class CUcs;
}

// The undo step of one confirmed run of the UCS manager: the UCSs it removed, the renamed ones with their former
// state, the one it added, and the current UCS from the other side of the step. The record holds a reference on
// every UCS it names, so a removed one lives on for undo.
class CUcsCmdExecuted final : public ICADCmdExecuted
{
public:
    explicit CUcsCmdExecuted(CQUOR* quor);
    ~CUcsCmdExecuted() override;

    std::size_t GetMemSize() const override { return 480; }

    // The document's current UCS as the step starts (its object, or null, and its system).
    void StoreCurrent(const qor::CUcs* ucs, const krt::geom::CRightRefSys& system);
    void AddRemoved(qor::CUcs& ucs) { m_removed.emplace_back(&ucs); }
    // The UCS's state before its name changes.
    void AddRenamed(qor::CUcs& ucs);
    void SetAdded(qor::CUcs& ucs) { m_added = krt::Ref<qor::CUcs>(&ucs); }

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

private:
    void AddAllRemoved();
    void RemoveAllRemoved();
    // Exchanges the renamed UCSs' states and the current UCS with the stored ones.
    void SwapState();

    std::vector<krt::Ref<qor::CUcs>> m_removed;
    std::vector<std::pair<krt::Ref<qor::CUcs>, krt::Ref<krt::IMemento>>> m_renamed;
    krt::Ref<qor::CUcs> m_added;
    krt::Ref<const qor::CUcs> m_currentUcs;
    krt::geom::CRightRefSys m_currentSystem;
};
