#pragma once
#include "core/IPrefsDocument.h"
#include "core/ISystemVarsListener.h"
#include "digit/CDigit.h"
#include "platform/geometry/Point.h"
#include "platform/kit/CCmdExecutedList.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/entities/CEntCollection.h"
#include "prompt/protocol/CPromptState.h"
#include "view/marks/TMARKINFO.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

class CGripHandler;
class CLightModel;
class CQUORVars;
class CQUORView;
class CQuorViewNotifier;
class CPolyDirMark;
class CSelectedEntTable;
class CEntVolumeComputer;
class IEntSelectorStrategy;
class IEventNotify;
class IMark;
class IOperation;
class ISnapper;
class ISnapperStrategyFactory;
class IViewNotification;
class CQUORImage;
struct QUOR_VIEW_DIGIT_INFO;
struct TMenu2QUORCommand;
struct TCommand;
struct TAliasItem;
class IDlgPromptUserPreParser;
namespace krt {
class CChangeTransactionManager;
class ICmdExecuted;
} // namespace krt
namespace qor {
class CBlock;
class CData;
class CDataTables;
class CEnt;
class CEntAttdef;
class CLayer;
class CQuorSourceEvent;
} // namespace qor

// The document controller: one per open document. It owns the document's data, settings, selection, grips,
// prompt state, light model and operations, keeps the views that show the document and which one is active,
// dispatches command ids to operations and dialogs, relays the document's change events to its selection and
// marks, and hands every undo record to the host's transaction manager. Made by CreateQUOR, destroyed by the
// host after its views.
class CQUOR : private krt::CSourceEvent::IEvent,
              private CDigitNtfy,
              private krt::CCmdExecutedList::IEvents,
              private ISystemVarsListener,
              public IPrefsDocument
{
public:
    // The host's factory makes the data ("Grafica") and calls this; a null snapper factory is not allowed here.
    CQUOR(qor::CData* data, krt::CChangeTransactionManager* transactions, IEventNotify& sink,
          ISnapperStrategyFactory* snapperFactory, void* hostEngine);
    CQUOR(const CQUOR&) = delete;
    CQUOR& operator=(const CQUOR&) = delete;
    ~CQUOR() override;

    // --- the live controllers, in creation order
    static std::uint32_t GetNoQUORs();
    static CQUOR* GetQUOR(std::uint32_t index);

    // --- what the controller holds
    qor::CData* GetData() const noexcept { return m_data.get(); }
    krt::CChangeTransactionManager* GetChangeTransactionManager() const noexcept { return m_transactions; }
    CQUORVars& GetVars() noexcept { return *m_vars; }
    const CQUORVars& GetVars() const noexcept { return *m_vars; }
    qor::CQuorSourceEvent* GetQuorSourceEvent() const noexcept { return m_event.get(); }
    CEntVolumeComputer& GetVolumeComputer() noexcept { return *m_volume; }
    const CEntVolumeComputer& GetVolumeComputer() const noexcept { return *m_volume; }
    CSelectedEntTable& GetSelectedEntTable() noexcept { return *m_selection; }
    const CSelectedEntTable& GetSelectedEntTable() const noexcept { return *m_selection; }
    CQuorViewNotifier& GetViewNotifier() noexcept { return *m_viewNotifier; }
    void* GetQUOREng() const noexcept { return m_hostEngine; }
    CLightModel* GetLightModel() const noexcept { return m_lightModel.get(); }
    CGripHandler& GetGripHandler() noexcept { return *m_grips; }
    CPromptState& GetDlgPromptState() noexcept { return m_prompt; }
    ISnapperStrategyFactory* GetSnapperStrategyFactory() const noexcept { return m_snapperFactory.get(); }
    void SetSnapperStrategyFactory(ISnapperStrategyFactory* factory);
    std::uint32_t GetNoImages() const;
    CQUORImage* GetCurImage() const;
    // The settings are not copied back into the application's when the controller goes.
    void DontSaveQuorVars() noexcept { m_saveVars = false; }
    void ResyncData() {}

    // --- views (attached by the view's constructor, detached by its destructor)
    std::uint32_t GetNoViews() const noexcept { return static_cast<std::uint32_t>(m_views.size()); }
    CQUORView* GetView(std::uint32_t index) const { return m_views[index]; }
    CQUORView* GetActiveView() const noexcept { return m_activeView; }
    // Makes the view active (or, with false, inactive when it is the active one) and hands it the operation.
    void SetActiveView(CQUORView* view, bool active);
    // A view was shown: the current operation clears its marks, which that view no longer holds.
    void seen(CQUORView* view);
    // Hands the notification to every attached view, in attach order.
    void Notify(IViewNotification& notification);

    // --- the host's sink: the active view's, else the controller's current one
    IEventNotify& GetEventNotify() const;
    // Null restores the sink given to the constructor.
    void SetEventNotify(IEventNotify* sink) noexcept;
    IEventNotify& GetDefaultEventNotify() const noexcept { return *m_defaultSink; }

    // --- undo: the manager owns the record from now on
    void AddChange(krt::ICmdExecuted* record);
    // Takes back and destroys the newest record when it is this one (a command undid its own step, as the
    // line command's "annulla"); false, and the history untouched, otherwise.
    bool WithdrawChange(const krt::ICmdExecuted* record);

    // --- commands. Ids and operation numbers are one space; a built-in id runs here, a dialog id inside the
    // placeholder operation, any other id is an operation (replacing, or transparent for 18 to 21 and 66).
    // param is a CQUORView* (or 0) for view commands and the operation's own argument otherwise; mode -1 for the
    // command line and menus, 0 for user commands and the digitizer.
    void execute(long id, std::int64_t param = 0, int mode = -1);
    // The host's selection command (operation 49) with its filter.
    void executeUser(long op, IEntSelectorStrategy* strategy, std::int64_t param = 0);
    void DoAction(long action);
    bool AcceptAction(long action);
    void DoPick();
    void DeselectEntsAndRemoveGrips();
    // Ends the current command (the default operation is only suspended and resumed).
    void stopExecute();
    // Starts the prompt of a command.
    void NotifyDlgPrompt(std::uint32_t id, std::uint32_t operationNumber);
    void NotifyDlgPromptUserCommand(const char* text, bool echo);
    void DlgPromptDisplayResumeMessage();
    // Text typed after the prompt is submitted first; false when it could not be.
    bool CanCommandExecute();
    std::vector<TAliasItem> GetAliasList() const;
    void SetAliasList(const std::vector<TAliasItem>& aliases);
    void SetPreParser(IDlgPromptUserPreParser* parser);
    void ShowOSnapperSettings();

    // --- operations
    IOperation* GetActiveOperation() const noexcept { return m_current.get(); }
    bool isCurOpDefault() const noexcept { return m_current == m_default; }
    bool HasOperationSuspended() const noexcept { return m_suspended != nullptr; }
    // A view that goes: the current, suspended and default operations forget it.
    void ForgetViewInOperations(const CQUORView* view) noexcept;
    // A new idle operation on this controller.
    virtual krt::Ref<IOperation> createIdle();

    // --- command table (forwarded to CQUORCommandTableGenerator)
    static void AddQUORCommands(std::uint32_t count, const TMenu2QUORCommand* pairs, const std::uint32_t* key);
    // Each number typeable under its own number as id; the array is the key.
    static void AddQUORCommands(std::uint32_t count, const std::uint32_t* numbers);
    static void AddUserCommands(std::uint32_t count, const TCommand* commands);
    static bool IsCommandTablePresent(const void* key);

    // --- selection services
    bool IsSelectionEnabled() const noexcept { return m_selectionEnabled; }
    void EnableSelection(bool enabled) noexcept { m_selectionEnabled = enabled; }
    void PushSelectFilterStrategy(IEntSelectorStrategy* strategy);
    void PopSelectFilterStrategy(IEntSelectorStrategy* strategy);
    const std::vector<krt::Ref<IEntSelectorStrategy>>& GetSelectFilterStrategySet() const noexcept
    {
        return m_selectFilters;
    }
    // Drops from the selection what an editing command may not change (one deselection notice).
    static void DeselectUnmodifiableEnts(CQUOR& controller);
    bool doDoubleClickDeselect() const noexcept { return m_doubleClickDeselect; }
    void SetDoubleClickDeselect(bool on) noexcept { m_doubleClickDeselect = on; }

    // --- isolated layers (switched off by the layer-isolate command)
    void SetIsolatedLayers(const std::vector<qor::CLayer*>& layers);
    std::vector<qor::CLayer*> GetIsolatedLayers() const;

    // --- marks drawn by every view
    void AddMark(IMark* mark, std::uint32_t flags);
    void RemoveMark(IMark* mark);
    void RemoveAllMarks();
    const std::vector<TMARKINFO>& GetMarkVector() const noexcept { return m_marks; }

    // --- entity types: 0..22 built in, 23 on registered by the host
    int RegisterUserType(const char* description);
    void RenameUserType(int code, const char* description);
    void RemoveUserType(int code);
    // Empty for a code that is neither built in nor registered.
    krt::String GetRegisteredDesc(int code) const;
    int GetNoAllEntsTypes() const noexcept { return 23 + static_cast<int>(m_userTypes.size()); }

    // --- object snap (masks as in PurifySnapMask)
    static std::uint32_t PurifySnapMask(std::uint32_t mask) noexcept;
    void SetOSnapper(bool on, std::uint32_t mask);
    bool IsOSnapperOn() const noexcept { return m_osnapOn; }
    std::uint32_t GetOSnapperMask() const noexcept { return m_osnapMask; }
    ISnapper* GetOSnapper() const noexcept { return m_snapper.get(); }
    bool IsPlanimetricOSnapper() const noexcept { return m_planimetricSnap; }
    void SetPlanimetricOSnapper(bool on) noexcept { m_planimetricSnap = on; }
    // The current operation's answer for the purified mask, within it.
    std::uint32_t AcceptTemporayOSnapper(std::uint32_t mask);
    // A one-shot override on the current operation.
    void SetTemporayOSnapper(std::uint32_t mask);
    bool doDestroySnapAccept() const noexcept { return m_destroySnapAccept; }
    void SetDestroySnapAccept(bool on) noexcept { m_destroySnapAccept = on; }

    // --- digitizer, one per process, connected to the document whose view is active
    static const CDigit* GetDigit() noexcept;
    static bool isDigitOn() noexcept;
    void SetDataDigit(const TDataDigit& data);
    void GetDataDigit(TDataDigit& data);
    // Move the operation's cursor to, or insert, a point with every adjustment.
    static void DoDigitMove(IOperation* op, const krt::geom::PNT_3D& point);
    static void DoDigitButton(IOperation* op, const krt::geom::PNT_3D& point);

    // --- last drawn point
    void SetLastDraw(const krt::geom::PNT_3D& point) noexcept;
    void ClearLastDraw() noexcept { m_lastDrawValid = false; }
    // False, and nothing written, when no point is kept.
    bool GetLastDraw(krt::geom::PNT_3D& point) const noexcept;

    // Forgets the last block, the last attribute definition and the isolated layers (the drawing was reset).
    void ForgetRemovedItems();

    // --- what the insert and attribute-definition commands remember. Null once the item has left the model.
    qor::CEntAttdef* GetLastAttdefInserted() const noexcept;
    void SetLastAttdefInserted(qor::CEntAttdef* attdef);
    qor::CBlock* GetLastBlockInserted() const noexcept;
    void SetLastBlockInserted(qor::CBlock* block);

    // --- settings of the polyline-squaring commands, stored for them
    bool IsSquareActive() const noexcept { return m_squareActive; }
    void SetSquareActive(bool on) noexcept { m_squareActive = on; }
    double GetSquareRange() const noexcept { return m_squareRange; }
    void SetSquareRange(double radians) noexcept { m_squareRange = radians; }
    double GetPSQRTolZ() const noexcept { return m_squareTolZ; }
    void SetPSQRTolZ(double tolerance) noexcept { m_squareTolZ = tolerance; }
    bool IsPSQR2D() const noexcept { return m_square2D; }
    void SetPSQR2D(bool on) noexcept { m_square2D = on; }
    bool IsPSQRFlatRoof() const noexcept { return m_squareFlatRoof; }
    void SetPSQRFlatRoof(bool on) noexcept { m_squareFlatRoof = on; }

    // --- display switches
    bool IsImageVisible() const noexcept { return m_imagesVisible; }
    bool IsGraphVisible() const noexcept { return m_graphVisible; }
    void EnableNotXORredMouseCursor(bool on) noexcept { m_notXorCursor = on; }
    bool AreNotXORredMouseCursorEnabled() const noexcept { return m_notXorCursor; }

    // --- IPrefsDocument: the document side of the application's preferences
    void SetClrGrphWndBkGrnd(krt::GColor colour) override;
    void SetClrCrossHair(krt::GColor colour) override;
    void SetClrGrid(krt::GColor colour) override;
    void SetClrEntSelected(krt::GColor colour) override;
    void SetDoColorSelectedEnts(bool colour) override;
    void SetCrossDim(std::uint32_t pixels) override;
    void SetDeltaPick(std::uint32_t pixels) override;
    void SetAngleSystem(short format, double startAngle, bool clockWise) override;
    void SetAxisNames(const krt::String& x, const krt::String& y, const krt::String& z) override;
    krt::GColor GetClrGrphWndBkGrnd() const override;
    krt::GColor GetClrLogCrossHair() const override;
    krt::GColor GetClrGrid() const override;
    krt::GColor GetClrEntSelected() const override;
    bool DoColorSelectedEnts() const override;
    std::uint32_t GetCrossDim() const override;
    std::uint32_t GetDeltaPick() const override;
    void GetAngleSystem(short& format, double& startAngle, bool& clockWise) const override;
    void GetAxisNames(krt::String& x, krt::String& y, krt::String& z) const override;

    // The digitizer's dialog commands over the parent: 57 its set-up (the digitizer is made when there is none;
    // OK stores the settings and switches it on), 60 and 61 the grid and scattered-point calibrations (nothing
    // without a digitizer; then it is switched on).
    void RunDigitizerSetUp(krt::GWnd* parent);
    void RunDigitizerGridCalibration(krt::GWnd* parent);
    void RunDigitizerPointsCalibration(krt::GWnd* parent);

protected:
    friend class CQUORView;
    friend void freeQUOR();

    // --- view attachment, called by CQUORView
    void Attach(CQUORView* view);
    void Detach(CQUORView* view);
    // Reports the document closing only when the view is the active or the last one.
    void NotifyViewDestroy(CQUORView* view);
    CQUORView* GetViewForDialog() const noexcept;

    // --- the operation switch; each keeps the operations it touches alive until it returns
    void executeDialog(long id);
    // Module tables (src/module/): the operation of a number, with whether it replaces the current one; null
    // (replace true) for a number without a class.
    krt::Ref<IOperation> createOperation(long number, std::int64_t param, bool& replace);
    // The host's selection command over its filter; null for any other number.
    krt::Ref<IOperation> createUserOperation(long number, IEntSelectorStrategy* strategy, std::int64_t param);
    // Runs the dialog of a dialog id; false when the id has none.
    bool runDialog(long id, CQUORView* parent);
    void initOperation1(krt::Ref<IOperation> op);
    void initOperation2(krt::Ref<IOperation> op);
    void resumeOperationDefault();
    void operationTerminated();
    void DlgPromptNextStateDefault();
    // The built-in commands: true when the id is one (it ran here).
    bool executeBuiltIn(long id, std::int64_t param);
    struct BuiltInCommand;
    // The row of the built-in commands that takes the id, else null.
    static const BuiltInCommand* FindBuiltIn(long commandId);
    // Writes the command's name after the prompt, unless the id is 0 or the execute mode is 0.
    void EchoCommand(long id);
    // An id without an operation leaves the running one as it was and shows its prompt again.
    void KeepCurrentOperation();

    void UndoIsolatedLayers();
    void AllLayersOnOrThaw(bool on);

    // --- digitizer
    void SetDigitOn(bool on);
    void initDigit(const TDataDigit* data);
    void OnDigitMoveNotify(const QUOR_VIEW_DIGIT_INFO* info, IOperation* op);
    void OnDigitButtonNotify(const QUOR_VIEW_DIGIT_INFO* info, IOperation* op);
    krt::Ref<ISnapper> CreateSnapper(std::uint32_t mask) const;

private:
    // krt::CSourceEvent::IEvent: the end of every change bracket refreshes selection, extents and marks.
    void OnBegin(krt::CSourceEvent* source) override;
    void OnEnd(krt::CSourceEvent* source) override;
    // CDigitNtfy
    void OnDigitMove(int x, int y) override;
    void OnButtDown(int button, int x, int y) override;
    // krt::CCmdExecutedList::IEvents: nothing is selected and no command runs while the model moves.
    void OnBeforeUndoRedo(bool undo) override;
    void OnAfterUndoRedo(bool undo) override;
    // ISystemVarsListener: application settings reach the document's change events.
    void OnSystemVarChanged(VarId id) override;

    // Retires an operation: terminating bit, OperationReplaced (with Suspend after it when asked), Detach,
    // the sink's operationEnd, off the active view.
    void Retire(IOperation& op, bool suspendAfterReplaced);
    void RefreshPolyDirMark();
    // The process's digitizer: its notifications to a controller, or stopped when they go to this one.
    static void DirectDigitizerTo(CQUOR* controller);
    static void StopDigitizerFor(const CQUOR* controller);
    // Called by freeQUOR only: the process's digitizer goes.
    static void shutDown();
    // The tablet point into the current operation when it takes the digitizer and the point transforms.
    void InsertDigitPoint(const QUOR_VIEW_DIGIT_INFO& info);
    // Starts an operation as the digitizer does (execute mode 0).
    void StartOperation(long number, std::int64_t param);

    krt::Ref<qor::CData> m_data;
    krt::Ref<CQUORVars> m_vars;
    std::vector<CQUORView*> m_views;
    krt::CChangeTransactionManager* m_transactions;
    IEventNotify* m_defaultSink;
    IEventNotify* m_currentSink;
    krt::Ref<qor::CQuorSourceEvent> m_event;
    std::unique_ptr<CEntVolumeComputer> m_volume;
    std::unique_ptr<CSelectedEntTable> m_selection;
    std::unique_ptr<CQuorViewNotifier> m_viewNotifier;
    void* m_hostEngine;
    CQUORView* m_activeView = nullptr;
    krt::Ref<IOperation> m_current;
    krt::Ref<IOperation> m_suspended;
    krt::Ref<IOperation> m_default;
    std::vector<TMARKINFO> m_marks;
    krt::Ref<CLightModel> m_lightModel;
    bool m_imagesVisible = true;
    bool m_graphVisible = true;
    krt::Ref<ISnapperStrategyFactory> m_snapperFactory;
    std::vector<krt::Ref<IEntSelectorStrategy>> m_selectFilters;
    krt::Ref<qor::CEntAttdef> m_lastAttdef;
    krt::Ref<qor::CBlock> m_lastBlock;
    bool m_doubleClickDeselect = true;
    bool m_destroySnapAccept = true;
    krt::geom::PNT_3D m_lastDraw;
    bool m_lastDrawValid = false;
    CPolyDirMark* m_polyDirMark = nullptr; // the mark list holds the reference
    bool m_squareActive = true;
    double m_squareRange = std::numbers::pi / 40.0;
    double m_squareTolZ = 5.0;
    bool m_square2D = false;
    bool m_squareFlatRoof = true;
    bool m_notXorCursor = true;
    bool m_saveVars = true;
    bool m_selectionEnabled = true;
    std::vector<krt::String> m_userTypes; // entry i describes code 23 + i; empty: a free slot
    std::unique_ptr<CGripHandler> m_grips;
    bool m_osnapOn = false;
    std::uint32_t m_osnapMask = 0x10000;
    krt::Ref<ISnapper> m_snapper;
    bool m_planimetricSnap = false;
    CPromptState m_prompt;
    std::vector<krt::Ref<qor::CLayer>> m_isolatedLayers;
};

// The document factory of the host: the data "Grafica" on a new source event, handle manager and object
// factory, then the controller; the default snapper-strategy factory when none is given.
CQUOR* CreateQUOR(krt::CChangeTransactionManager* transactions, IEventNotify* sink, qor::CDataTables* tables,
                  ISnapperStrategyFactory* snapperFactory, void* hostEngine, bool dataFlag);
