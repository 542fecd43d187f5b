#pragma once

#include "core/CQUORMetaClass.h"
#include "operations/default/COperationDefault.h"
#include "platform/geometry/Point.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/window/propertygrid/CBackColoredPane.h"
#include "platform/window/propertygrid/CPropertyCtrl.h"
#include "platform/window/propertygrid/IPropExtractor.h"
#include "platform/window/propertygrid/IPropertyCtrlEvent.h"

#include <QtGui/QPixmap>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class CCrossMark;
class CQUOR;
class CQUORPropertyTypes;
class QComboBox;
class QToolButton;
namespace qor {
class CBlock;
class CDimStyle;
class CLayer;
class CLtype;
class CStyle;
} // namespace qor

// The property palette: the properties of the entities selected in the current document (or its current
// settings when nothing is selected) in the property grid, with an entity-type combo that narrows the shown
// entities to one type, and buttons for quick select, picking objects and the pick mode. It follows the
// current document through CQUORMetaClass and the document's changes through its source events; a changed
// value is written to every shown entity in one undo step.
class CDlgPropertyEx final : public krt::CBackColoredPane,
                             public krt::IPropertyCtrlEvent,
                             private krt::CSourceEvent::IEvent,
                             public INotifierCadChange,
                             public COperationDefault::IPalettePick
{
public:
    enum class Mode : std::uint32_t
    {
        NoDocument = 0,
        Settings = 1,
        Entities = 2,
    };

    explicit CDlgPropertyEx(QWidget* parent = nullptr);
    ~CDlgPropertyEx() override;

    // INotifierCadChange
    void OnCurrentCadChange(CQUOR* document, bool active, bool closing) override;
    void OnCurrentOperationChange(CQUOR* document) override;

    // The default operation's calls back: the point clicked during a point pick, and the end of object
    // picking with the right button (quick select's pick comes back to its dialog).
    void SetPickedPoint(const krt::geom::PNT_3D& point) override;
    void ResumeQuickSelect() override;

    // The buttons and the combo.
    void OnQuickSelect();
    void OnPickObjects();
    void OnToggleSelectionMode();
    void OnEntityTypeChange();

    void StartPointPick(std::int32_t pointId);
    void CancelPointPick();
    void EditHatchPattern(std::int32_t id);

    // IPropertyCtrlEvent
    void OnFillList(std::int32_t id, QComboBox& list) override;
    bool OnValidateValue(std::int32_t id, std::uint32_t flags, krt::CPolyValue& value) override;
    void OnValueChanged(std::int32_t id, const krt::CPolyValue& value) override;
    void OnFocusProperty(std::int32_t id, bool gained) override;
    bool OnGetRange(std::int32_t id, std::uint32_t flags, std::int32_t& minimum, std::int32_t& maximum) override;
    void OnButtonClick(std::int32_t id) override;
    void OnLeaveControl() override;

    // What the palette shows, for the host and for tests.
    CQUOR* GetDocument() const noexcept { return m_document; }
    Mode GetMode() const noexcept { return m_mode; }
    krt::CPropertyCtrl& Grid() noexcept { return m_grid; }
    QComboBox& TypeCombo() const noexcept { return *m_combo; }
    QToolButton& Button(std::uint32_t id) const;
    const std::vector<krt::TObjectProperty>& Rows() const noexcept { return m_rows; }
    const qor::CEntCollection& ShownEnts() const noexcept { return m_shown; }
    std::size_t GetNoExtractors() const noexcept { return m_extractors.size(); }
    // How many entities the palette has read since it was made, in all its fills from a selection.
    std::uint64_t GetNoEntitiesRead() const noexcept { return m_entitiesRead; }
    std::int32_t GetPendingPick() const noexcept { return m_pendingPick; }
    // Where the cross mark of the current vertex stands, if it is shown.
    const std::optional<krt::geom::PNT_3D>& GetMarkPoint() const noexcept { return m_markPoint; }

    // Control ids of the pane.
    static constexpr std::uint32_t kTypeCombo = 4779;
    static constexpr std::uint32_t kQuickSelectButton = 40129;
    static constexpr std::uint32_t kPickObjectsButton = 40130;
    static constexpr std::uint32_t kPickModeButton = 40131;
    // The end code of quick select that asks for object picking first.
    static constexpr int kQuickSelectPickCode = 4794;

    // The label with its first X (else Y, else Z) replaced by the document's name of that axis.
    static krt::String ReplaceAxisLetter(const krt::String& label, const krt::String& x, const krt::String& y,
                                         const krt::String& z);
    // Keeps among the kept rows those the other rows hold too (both ascending by id), pooling their shared
    // flags.
    static void IntersectRows(std::vector<krt::TObjectProperty>& kept, const std::vector<krt::TObjectProperty>& other);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The data tables' listener: a change of a current item refills the grid.
    class CNotifierCtrlVars final : public krt::CSourceEvent::IEvent
    {
    public:
        explicit CNotifierCtrlVars(CDlgPropertyEx& owner) : m_owner(owner) {}
        void OnBegin(krt::CSourceEvent* source) override;
        void OnEnd(krt::CSourceEvent* source) override;

    private:
        struct TCurrent
        {
            const qor::CLayer* layer = nullptr;
            const qor::CLtype* ltype = nullptr;
            const qor::CStyle* style = nullptr;
            const qor::CDimStyle* dimStyle = nullptr;
            std::int16_t color = 0;
            std::uint32_t lineWidth = 0;
            friend bool operator==(const TCurrent&, const TCurrent&) = default;
        };
        TCurrent Current() const;

        CDlgPropertyEx& m_owner;
        TCurrent m_before;
    };

    // krt::CSourceEvent::IEvent of the document's source event.
    void OnBegin(krt::CSourceEvent* source) override;
    void OnEnd(krt::CSourceEvent* source) override;

    void SetVisibleState(bool visible);
    void AttachDocument();
    void DetachDocument();
    void EnableControls();
    bool IsDefaultOperation() const;
    void RefreshFromSelection();
    void TakeOperationEnd();
    void FillEntityTypeCombo();
    // With countTypes the shown entities are counted for the combo in the same walk, which reads each entity
    // once however many rows it has.
    void BuildExtractors(bool countTypes = false);
    void ClearExtractors();
    void RefillPropertyGrid();
    // The merge of rows and values, one extractor at a time: the first gives the rows and their values; each
    // further one keeps only the rows it lists too and empties a value it differs in, which ends the reading of
    // that row. Each extractor is read once for all its rows, so a large selection is walked once.
    void MergeFirst(krt::IPropExtractor& extractor);
    void ReadFirstValues(krt::IPropExtractor& first);
    // False when no value is left to compare.
    bool MergeNext(krt::IPropExtractor& extractor, std::size_t index);
    bool CompareValues(krt::IPropExtractor& extractor, std::size_t index);
    // Reads the last row once more from the extractor that a row-by-row reading would have asked last: that
    // read leaves the line-width type on the layer by which its row draws "DaLayer".
    void FinishValues();
    bool IsAccepted(const qor::CEnt* ent) const;
    void InsertRows();
    void ApplyPropertyChange(std::int32_t id, const krt::CPolyValue& value);
    // Newly selected entities that only extend the shown ones: extractors, rows and values are extended
    // without reading the others again.
    bool TryAppendSelected(const qor::CEntCollection& selected);
    void CountForCombo(qor::CEnt& ent);
    void ShowCombo();
    std::int32_t GetVertexPointId(std::int32_t id) const;
    const krt::TObjectProperty* FindRow(std::int32_t id) const;
    void ShowCrossMark(const krt::geom::PNT_3D& point);
    void RemoveCrossMark();

    QComboBox* m_combo = nullptr;
    QToolButton* m_buttons[3] = {};
    krt::CPropertyCtrl m_grid;
    CNotifierCtrlVars m_varsListener;
    QPixmap m_dotsBitmap;
    QPixmap m_pickBitmap;

    qor::CEntCollection m_shown;
    // The accepted entities are the shown ones less those their user type does not count as main entities,
    // which are few: only those are kept.
    std::size_t m_noAccepted = 0;
    std::unordered_set<const qor::CEnt*> m_rejected;
    std::vector<std::unique_ptr<krt::IPropExtractor>> m_extractors;
    std::vector<krt::TObjectProperty> m_rows;
    std::vector<krt::CPolyValue> m_values;      // the merged value of each row
    std::vector<std::size_t> m_lastRead;        // per row, the extractor whose difference ended its reading
    std::vector<krt::TObjectProperty> m_listed; // the rows of one further extractor
    std::vector<std::uint32_t> m_typeCounts;
    Mode m_mode = Mode::NoDocument;
    CQUOR* m_document = nullptr;
    std::unique_ptr<CQUORPropertyTypes> m_types;
    CCrossMark* m_crossMark = nullptr; // the views hold the reference
    std::optional<krt::geom::PNT_3D> m_markPoint;
    std::int32_t m_pendingPick = 0;
    int m_comboEntry = 0;
    bool m_visible = false;
    bool m_quickSelectPending = false;
    bool m_ownEdit = false;
    bool m_takeSelectionAgain = false;
    bool m_refill = false;
    std::uint64_t m_entitiesRead = 0;
    bool m_operationEndPending = false; // the return to the idle prompt, taken at the end of the turn
};

// The one property palette of the process, docked by the host.
class CCoolDialogBarProperty
{
public:
    // Makes the palette on the first call (with the parent) and returns it; the style is not used.
    static CDlgPropertyEx* Create(QWidget* parent, unsigned long style = 0);
    static CDlgPropertyEx* GetDialog() noexcept { return s_palette; }

private:
    friend class CDlgPropertyEx;
    static inline CDlgPropertyEx* s_palette = nullptr;
};
