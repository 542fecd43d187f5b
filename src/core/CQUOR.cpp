/*
 * Builds, wires up and tears down the controller of one open document, and carries events between
 * it and the rest of the program. The constructor registers it with the source event, the
 * settings, the transaction manager and the live list, and the destructor undoes that before
 * releasing the members. Model changes arrive in OnEnd, which cleans the selection and operations
 * and refreshes the extents and the direction mark. Views are held as plain pointers, and the
 * active one receives the current operation and supplies the sink. The preference methods forward
 * to the document's settings object, except for the selection-colour flag, which belongs to the
 * process.
 */
#include "core/CQUOR.h"

#include "core/CQUORCommandTableGenerator.h"
#include "core/CQUORMetaClass.h"
#include "core/CQUORVars.h"
#include "core/CQuorViewNotifier.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DrawMgrApi.h"
#include "core/api/PickZoomSelect.h"
#include "operations/default/COperationDefault.h"
#include "operations/default/COperationIdle.h"
#include "operations/grips/CGripHandler.h"
#include "operations/preview/CPolyDirMark.h"
#include "platform/image/CQUORImage.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/IRunOnceCommand.h"
#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "select/extents/CEntVolumeComputer.h"
#include "select/filter/IEntSelectorStrategy.h"
#include "select/iter/CSelectedEntTable.h"
#include "select/snap/ISnapper.h"
#include "select/snap/ISnapperStrategy.h"
#include "view/CLightModel.h"
#include "view/CQUORView.h"
#include "view/IMark.h"

#include <algorithm>
#include <iterator>

namespace {

// The live controllers in creation order: the application settings reach them in this order.
std::vector<CQUOR*>& LiveControllers()
{
    // A function-local static is made on first use. It holds plain pointers: the constructor adds
    // its controller and the destructor takes it out, so an entry never owns anything.
    static std::vector<CQUOR*> controllers;
    return controllers;
}

} // namespace

CQUOR* CreateQUOR(krt::CChangeTransactionManager* transactions, IEventNotify* sink, qor::CDataTables* tables,
                  ISnapperStrategyFactory* snapperFactory, void* hostEngine, bool dataFlag)
{
    (void)tables; // the drawing data makes its own tables
    // The constructor takes the sink by reference, so a null one has to stop here, before anything
    // is made.
    if (!sink)
        return nullptr;
    const krt::Ref<qor::CQuorSourceEvent> event = qor::CQuorSourceEvent::Create(transactions);
    const krt::Ref<qor::CHandleGestorFoo> handles = qor::CHandleGestorFoo::Create();
    const krt::Ref<qor::CObjectFactory> factory = qor::CObjectFactory::Create(handles.get());
    // The data takes the event, the handle manager and the factory, and the factory takes the
    // handle manager, which fixes the order of these four steps.
    const krt::Ref<qor::CData> data =
        qor::CData::Create("Grafica", event.get(), handles.get(), factory.get(), 1, dataFlag);
    krt::Ref<ISnapperStrategyFactory> snappers(snapperFactory);
    if (!snappers)
        snappers = CDefaultSnapperStrategyFactory::Create();
    // The caller owns the returned controller. The local references end with this function.
    return new CQUOR(data.get(), transactions, *sink, snappers.get(), hostEngine);
}

// Members are initialised in the order the header declares them, not in the order written here.
// m_prompt therefore receives this controller while m_vars, m_selection and m_grips are still
// null.
CQUOR::CQUOR(qor::CData* data, krt::CChangeTransactionManager* transactions, IEventNotify& sink,
             ISnapperStrategyFactory* snapperFactory, void* hostEngine)
    : m_data(data), m_transactions(transactions), m_defaultSink(&sink), m_currentSink(&sink),
      m_event(data->GetSourceEvent()), m_volume(std::make_unique<CEntVolumeComputer>(data)), m_hostEngine(hostEngine),
      m_snapperFactory(snapperFactory), m_prompt(this, 0, CPromptState::kDefaultPrompt)
{
    // The one-time start-up (predefined user coordinate systems, fonts) has run before any document.
    if (krt::HasPendingRunOnceCommands())
        krt::ExecuteRunOnceCommands();
    if (m_event)
        m_event->Register(static_cast<krt::CSourceEvent::IEvent*>(this));
    // The preference setters use m_vars without a null check, so it has to exist before the
    // settings are transferred into this controller.
    m_vars = CQUORVars::Create(*this);
    m_selection = std::make_unique<CSelectedEntTable>();
    m_grips = std::make_unique<CGripHandler>(data);
    m_lightModel = CLightModel::Create();
    CSystemVars& settings = CSystemVars::GetInstance();
    settings.TransferToQuor(*this);
    if (m_transactions)
        m_transactions->RegisterForUndoRedoEvents(this);
    m_viewNotifier = std::make_unique<CQuorViewNotifier>();
    m_default = krt::Ref<IOperation>::Adopt(new COperationDefault(this));
    // Current and default are the same object from the start, which is what isCurOpDefault
    // compares.
    m_current = m_default;
    CQUORMetaClass::GetInstance().NotifyCurrentOperationChange(this);
    // Listening starts after the transfer above, so only later setting changes reach
    // OnSystemVarChanged.
    settings.AddListener(this);
    // Added last, so code that walks the live controllers does not meet one that is half built.
    LiveControllers().push_back(this);
}

CQUOR::~CQUOR()
{
    if (m_transactions)
        m_transactions->UnregisterForUndoRedoEvents(this);
    auto& live = LiveControllers();
    if (const auto found = std::find(live.begin(), live.end(), this); found != live.end())
        live.erase(found);
    // Asks for the settings only if they exist, so that removing a listener does not create them.
    if (CSystemVars* settings = CSystemVars::GetInstanceIfAny())
        settings->RemoveListener(this);
    StopDigitizerFor(this);
    RemoveAllMarks();
    m_views.clear();
    m_activeView = nullptr;
    if (m_event)
        m_event->Unregister(static_cast<krt::CSourceEvent::IEvent*>(this));
    // This has to come before m_vars is released below. The listener is already gone, so values
    // written back are not reported to this controller.
    if (m_saveVars)
        CSystemVars::GetInstance().TransferFromQuor(*this);
    // Operations go first, while the selection, grips, settings and data they may use still exist.
    // Left to the implicit order, the reverse of declaration, the grips would go before the
    // operations. Data and source event are the last released here.
    m_suspended.reset();
    m_current.reset();
    m_default.reset();
    m_vars.reset();
    m_selection.reset();
    m_lightModel.reset();
    m_snapperFactory.reset();
    m_selectFilters.clear();
    m_grips.reset();
    m_viewNotifier.reset();
    m_isolatedLayers.clear();
    m_snapper.reset();
    m_lastAttdef.reset();
    m_lastBlock.reset();
    m_data.reset();
    m_event.reset();
}

std::uint32_t CQUOR::GetNoQUORs()
{
    return static_cast<std::uint32_t>(LiveControllers().size());
}

CQUOR* CQUOR::GetQUOR(std::uint32_t index)
{
    // Zero-based; at() throws std::out_of_range for an index past the end. Positions shift when an
    // earlier controller goes: of three, destroying the one at 0 moves the one at 1 to 0.
    return LiveControllers().at(index);
}

void CQUOR::SetSnapperStrategyFactory(ISnapperStrategyFactory* factory)
{
    m_snapperFactory = krt::Ref<ISnapperStrategyFactory>(factory);
}

std::uint32_t CQUOR::GetNoImages() const
{
    const qor::CDrawingManager& drawings = m_data->GetDrawingManager();
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i)
        count += drawings.GetDrawingAtPos(i)->GetNoImages();
    return count;
}

CQUORImage* CQUOR::GetCurImage() const
{
    // Null when there is no current image or when it is not a CQUORImage.
    return dynamic_cast<CQUORImage*>(m_data->GetCurImage());
}

// --- views

void CQUOR::Attach(CQUORView* view)
{
    if (view)
        m_views.push_back(view);
}

void CQUOR::Detach(CQUORView* view)
{
    if (const auto found = std::find(m_views.begin(), m_views.end(), view); found != m_views.end())
        m_views.erase(found);
    // The pointer is cleared directly instead of through SetActiveView, because the view is being
    // destroyed and must not be called with a new operation.
    if (view == m_activeView)
        m_activeView = nullptr;
}

void CQUOR::SetActiveView(CQUORView* view, bool active)
{
    // Nothing to do when the view is already in the wanted state. With A active, (A, true) returns
    // here, and so does (B, false), which leaves A active; (B, true) goes on and takes the
    // operation from A first.
    if (active == (view == m_activeView))
        return;
    if (m_activeView)
        m_activeView->SetOperation(nullptr);
    m_activeView = active ? view : nullptr;
    if (m_activeView) {
        m_activeView->SetOperation(m_current.get());
        if (isDigitOn())
            DirectDigitizerTo(this);
    }
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(this, active, false);
}

void CQUOR::NotifyViewDestroy(CQUORView* view)
{
    // Another view that stays active keeps the document current.
    const bool last = m_views.size() == 1 && m_views.front() == view;
    // With two views, closing the inactive one reports nothing; closing the active one, or the
    // only one even if inactive, does.
    if (view == m_activeView || last)
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(this, false, true);
    // The local reference keeps the operation alive should this call replace m_current.
    if (const krt::Ref<IOperation> op = m_current)
        op->NotifyViewDestroy(view);
}

void CQUOR::seen(CQUORView* view)
{
    (void)view;
    // Whichever view was shown, the cancel goes to the current operation, and only while some view
    // is active.
    if (m_activeView && m_current)
        m_current->cancel();
}

CQUORView* CQUOR::GetViewForDialog() const noexcept
{
    if (m_activeView)
        return m_activeView;
    return m_views.empty() ? nullptr : m_views.front();
}

void CQUOR::Notify(IViewNotification& notification)
{
    // A copy: a view may go while it is told.
    const std::vector<CQUORView*> views = m_views;
    for (CQUORView* view : views)
        notification.Notify(view);
}

// --- sinks and undo

IEventNotify& CQUOR::GetEventNotify() const
{
    return m_activeView ? m_activeView->GetEventNotify() : *m_currentSink;
}

void CQUOR::SetEventNotify(IEventNotify* sink) noexcept
{
    // Has a visible effect only while no view is active, since GetEventNotify prefers the active
    // view's sink.
    m_currentSink = sink ? sink : m_defaultSink;
}

void CQUOR::AddChange(krt::ICmdExecuted* record)
{
    // The record is given away on both paths, so the caller must not delete it. Without a manager
    // there is no history to keep it in, and it is destroyed at once.
    if (m_transactions)
        m_transactions->Add(record);
    else
        delete record;
}

bool CQUOR::WithdrawChange(const krt::ICmdExecuted* record)
{
    return m_transactions && m_transactions->Withdraw(record);
}

// --- the document's change events

void CQUOR::OnBegin(krt::CSourceEvent* source)
{
    (void)source;
}

void CQUOR::OnEnd(krt::CSourceEvent* source)
{
    (void)source;
    const qor::CQuorSourceEvent& event = *m_event;
    const qor::CEntCollection& removed = event.GetRemovedEnts();
    if (!removed.IsEmpty()) {
        qor::CEntCollection::Walk walk(removed);
        while (qor::CEnt* ent = walk.GetNext())
            if (ent->IsSelected())
                m_selection->Remove(ent);
        // The running command, the one it interrupted and the waiting default operation drop what they held
        // of the removed entities (picked entities, cycle candidates).
        const krt::Ref<IOperation> ops[] = {m_current, m_suspended, m_default};
        // Tells an operation held in several slots only once. When the default operation is also
        // current, slots 0 and 2 are equal: at i = 2 the search finds slot 0 and the call is
        // skipped.
        for (std::size_t i = 0; i < std::size(ops); ++i)
            if (ops[i] && std::find(ops, ops + i, ops[i]) == ops + i)
                ops[i]->OnEntsRemoved(removed);
    }
    // Additions can only enlarge the extents, so they are merged in. A change or removal may
    // shrink them, so even one removal among many additions discards the stored result.
    if (event.IsEverythingChanged() || !event.GetModifiedEnts().IsEmpty() || !event.GetRemovedEnts().IsEmpty())
        m_volume->Invalidate();
    else if (!event.GetAddedEnts().IsEmpty())
        m_volume->AddEnts(event.GetAddedEnts());
    if (event.IsQUORVarChanged(static_cast<std::uint32_t>(VarId::PolyDirMarks)))
        RefreshPolyDirMark();
}

void CQUOR::ForgetViewInOperations(const CQUORView* view) noexcept
{
    // No duplicates are filtered here: a default operation that is also current is told twice, so
    // ForgetView has to tolerate repetition.
    for (const krt::Ref<IOperation>* op : {&m_current, &m_suspended, &m_default})
        if (*op)
            (*op)->ForgetView(view);
}

void CQUOR::RefreshPolyDirMark()
{
    if (m_polyDirMark) {
        // The member is cleared before the removal, because the mark list holds the reference and
        // the mark may be destroyed by it.
        CPolyDirMark* old = std::exchange(m_polyDirMark, nullptr);
        RemoveMark(old);
    }
    if (!m_vars->GetShowPolyDir())
        return;
    const krt::Ref<CPolyDirMark> mark = CPolyDirMark::Create(m_vars->GetPolyDirDim());
    // The local reference ends with this function; from then on the plain pointer is valid only
    // while the mark list keeps the mark.
    m_polyDirMark = mark.get();
    AddMark(mark.get(), 0);
}

void CQUOR::OnBeforeUndoRedo(bool undo)
{
    (void)undo;
    NtfyDeselectAll(*this);
    stopExecute();
}

void CQUOR::OnAfterUndoRedo(bool undo)
{
    (void)undo;
}

void CQUOR::OnSystemVarChanged(VarId id)
{
    // OnEnd tests for PolyDirMarks with the same cast, so both sides must number the variables
    // alike.
    if (m_event)
        m_event->NotifyVarChanged(static_cast<std::uint32_t>(id));
}

krt::Ref<IOperation> CQUOR::createIdle()
{
    return krt::Ref<IOperation>::Adopt(new COperationIdle(this));
}

// --- command table

void CQUOR::AddQUORCommands(std::uint32_t count, const TMenu2QUORCommand* pairs, const std::uint32_t* key)
{
    CQUORCommandTableGenerator::AddQUORCommands(count, pairs, key);
}

void CQUOR::AddQUORCommands(std::uint32_t count, const std::uint32_t* numbers)
{
    CQUORCommandTableGenerator::AddQUORCommands(count, numbers);
}

void CQUOR::AddUserCommands(std::uint32_t count, const TCommand* commands)
{
    CQUORCommandTableGenerator::AddUserCommands(count, commands);
}

bool CQUOR::IsCommandTablePresent(const void* key)
{
    return CQUORCommandTableGenerator::IsCommandTablePresent(key);
}

// --- last drawn point and remembered items

void CQUOR::SetLastDraw(const krt::geom::PNT_3D& point) noexcept
{
    m_lastDraw = point;
    // A separate flag is needed because every coordinate, the origin included, is a possible last
    // point.
    m_lastDrawValid = true;
}

bool CQUOR::GetLastDraw(krt::geom::PNT_3D& point) const noexcept
{
    if (!m_lastDrawValid)
        return false;
    point = m_lastDraw;
    return true;
}

qor::CEntAttdef* CQUOR::GetLastAttdefInserted() const noexcept
{
    // The reference keeps the object alive after it leaves the model, so it can still be asked. If
    // it is inserted again, it is returned again.
    return m_lastAttdef && m_lastAttdef->IsInserted() ? m_lastAttdef.get() : nullptr;
}

void CQUOR::SetLastAttdefInserted(qor::CEntAttdef* attdef)
{
    m_lastAttdef = krt::Ref<qor::CEntAttdef>(attdef);
}

qor::CBlock* CQUOR::GetLastBlockInserted() const noexcept
{
    return m_lastBlock && m_lastBlock->IsInserted() ? m_lastBlock.get() : nullptr;
}

void CQUOR::SetLastBlockInserted(qor::CBlock* block)
{
    m_lastBlock = krt::Ref<qor::CBlock>(block);
}

void CQUOR::ForgetRemovedItems()
{
    // Releases the references outright, unlike the getters, which only hide an item while it is
    // not inserted.
    m_lastAttdef.reset();
    m_lastBlock.reset();
    m_isolatedLayers.clear();
}

// --- the document side of the application's preferences

void CQUOR::SetClrGrphWndBkGrnd(krt::GColor colour)
{
    // m_vars lives from the constructor to the destructor, so this and the similar forwarders
    // below use it unchecked.
    m_vars->SetClrGrphWndBkGrnd(colour);
}
void CQUOR::SetClrCrossHair(krt::GColor colour)
{
    m_vars->SetClrCrossHair(colour);
}
void CQUOR::SetClrGrid(krt::GColor colour)
{
    m_vars->SetClrGrid(colour);
}
void CQUOR::SetClrEntSelected(krt::GColor colour)
{
    m_vars->SetClrEntSelected(colour);
}
void CQUOR::SetDoColorSelectedEnts(bool colour)
{
    // An unchanged flag ends here, which spares the walk over every view of every document.
    if (colour == ::DoColorSelectedEnts())
        return;
    ::SetDoColorSelectedEnts(colour);
    // The flag is the process's: a document that opens with the preferences of the last one closed changes it
    // for every document open, whose views must show it, or they keep colouring their selection the old way
    // until something draws them whole.
    for (CQUOR* document : LiveControllers())
        for (CQUORView* view : document->m_views)
            ::SetDoColorSelectedEnts(*view, colour);
}
void CQUOR::SetCrossDim(std::uint32_t pixels)
{
    m_vars->SetCrossDim(pixels);
}
void CQUOR::SetDeltaPick(std::uint32_t pixels)
{
    m_vars->SetDeltaPick(pixels);
}
void CQUOR::SetAngleSystem(short format, double startAngle, bool clockWise)
{
    m_vars->SetAngleSystem(format, startAngle, clockWise);
}
void CQUOR::SetAxisNames(const krt::String& x, const krt::String& y, const krt::String& z)
{
    m_vars->SetAxisNames(x, y, z);
}
krt::GColor CQUOR::GetClrGrphWndBkGrnd() const
{
    return m_vars->GetClrGrphWndBkGrnd();
}
krt::GColor CQUOR::GetClrLogCrossHair() const
{
    return m_vars->GetClrLogCrossHair();
}
krt::GColor CQUOR::GetClrGrid() const
{
    return m_vars->GetClrGrid();
}
krt::GColor CQUOR::GetClrEntSelected() const
{
    return m_vars->GetClrEntSelected();
}
bool CQUOR::DoColorSelectedEnts() const
{
    // The leading :: selects the global function; without it the name would find this member,
    // which would call itself endlessly.
    return ::DoColorSelectedEnts();
}
std::uint32_t CQUOR::GetCrossDim() const
{
    return m_vars->GetCrossDim();
}
std::uint32_t CQUOR::GetDeltaPick() const
{
    return m_vars->GetDeltaPick();
}
void CQUOR::GetAngleSystem(short& format, double& startAngle, bool& clockWise) const
{
    m_vars->GetAngleSystem(format, startAngle, clockWise);
}
void CQUOR::GetAxisNames(krt::String& x, krt::String& y, krt::String& z) const
{
    m_vars->GetAxisNames(x, y, z);
}
