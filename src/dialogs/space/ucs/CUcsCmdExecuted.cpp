/*
 * Undoes and redoes one set of changes to the UCS table and the current UCS. The Store, Add and
 * Set methods fill the record as the changes are made; DoCADUndo and DoCADRedo then move the
 * removed and added UCSs in and out of the table. Both call SwapState, which leaves the opposite
 * state stored for the next call.
 */
#include "dialogs/space/ucs/CUcsCmdExecuted.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"

CUcsCmdExecuted::CUcsCmdExecuted(CQUOR* quor) : ICADCmdExecuted(quor) {}

CUcsCmdExecuted::~CUcsCmdExecuted() = default;

void CUcsCmdExecuted::StoreCurrent(const qor::CUcs* ucs, const krt::geom::CRightRefSys& system)
{
    m_currentUcs = krt::Ref<const qor::CUcs>(ucs);
    m_currentSystem = system;
}

// Has to be called before the rename, as the memento captures the state at this moment.
void CUcsCmdExecuted::AddRenamed(qor::CUcs& ucs)
{
    m_renamed.emplace_back(krt::Ref<qor::CUcs>(&ucs), ucs.CreateMemento());
}

void CUcsCmdExecuted::AddAllRemoved()
{
    if (qor::CUcsTable* table = qor::GetMainUcsTable(*GetQUOR()->GetData()))
        for (const krt::Ref<qor::CUcs>& ucs : m_removed)
            table->Add(ucs.get());
}

void CUcsCmdExecuted::RemoveAllRemoved()
{
    if (qor::CUcsTable* table = qor::GetMainUcsTable(*GetQUOR()->GetData()))
        for (const krt::Ref<qor::CUcs>& ucs : m_removed)
            table->Remove(ucs.get());
}

// For a UCS renamed from A to B the memento holds A; undo puts A back and keeps B, and redo does
// the reverse.
void CUcsCmdExecuted::SwapState()
{
    for (auto& [ucs, memento] : m_renamed) {
        krt::Ref<krt::IMemento> now = ucs->CreateMemento();
        ucs->SetMemento(*memento);
        memento = std::move(now);
    }
    CQUOR& document = *GetQUOR();
    // Read before SetCurUcs replaces it; the reference keeps the object alive meanwhile.
    const krt::Ref<const qor::CUcs> ucs(GetCurUcs(document));
    const krt::geom::CRightRefSys system = GetCurUcsRefSys(document);
    // With no stored UCS object, the current system is set from its origin and axes instead.
    if (m_currentUcs)
        SetCurUcs(document, m_currentUcs.get());
    else
        SetCurUcs(document, m_currentSystem.GetOrigin(), m_currentSystem.GetXAxis(), m_currentSystem.GetYAxis());
    m_currentUcs = ucs;
    m_currentSystem = system;
}

void CUcsCmdExecuted::DoCADUndo()
{
    // Removed UCSs return first, since the current UCS that SwapState restores may be one of them.
    AddAllRemoved();
    SwapState();
    if (qor::CUcsTable* table = qor::GetMainUcsTable(*GetQUOR()->GetData()); table && m_added)
        table->Remove(m_added.get());
}

void CUcsCmdExecuted::DoCADRedo()
{
    RemoveAllRemoved();
    SwapState();
    if (qor::CUcsTable* table = qor::GetMainUcsTable(*GetQUOR()->GetData()); table && m_added)
        table->Add(m_added.get());
}
