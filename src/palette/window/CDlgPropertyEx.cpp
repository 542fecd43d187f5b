/*
 * Shows the properties of the selected entities in a grid and writes edits back to them. A
 * selection, document or operation change leads to RefreshFromSelection, which copies the
 * selection into m_shown; BuildExtractors then makes an extractor for each accepted entity, keeps
 * the rows they have in common and hands them to the grid. With nothing selected or a command
 * running, one extractor for the current settings takes their place and follows the same path. An
 * edit goes through OnValidateValue and ApplyPropertyChange to all extractors, after which the
 * values are read again. Extractors and rows depend on m_types, so AttachDocument must come before
 * a build, and DetachDocument before m_document changes.
 */
#include "palette/window/CDlgPropertyEx.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/base/IOperation.h"
#include "palette/extract/CQUORPropEntExtractorFactoryVisitor.h"
#include "palette/extract/CQUORPropExtractor.h"
#include "palette/quicksel/CDlgQuickSel.h"
#include "palette/window/PaletteChoosers.h"
#include "palette/window/PaletteIcons.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntGroup.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/window/MessageBox.h"
#include "view/CQUORView.h"
#include "view/marks/Marks.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

using krt::CPolyValue;
using krt::String;
using krt::TObjectProperty;
using qor::Str;

namespace {

// Default operation states and actions the palette drives.
constexpr short kStatePickObjects = 4;
constexpr short kStatePickPoint = 5;
constexpr long kActionPickObjects = 100;
constexpr long kActionPickPoint = 101;
constexpr long kActionIdle = 102;
constexpr long kActionRegrip = 103;
constexpr int kValuePointPalette = 101;

// Section titles by section number; section 0 has none.
constexpr Str kSectionTitles[] = {
    Str{},
    Str::PropSectionGenerale,
    Str::PropSectionFill,
    Str::PropSectionText,
    Str::PropSectionGeometry,
    Str::PropSectionPattern,
    Str::PropSectionMisc,
    Str::PropSectionAttribs,
    Str::PropSectionLinesArrows,
    Str::PropSectionDimText,
    Str::PropSectionFit,
    Str::PropSectionPrimaryUnits,
    Str::PropSectionElement,
    Str::PropSectionCurve,
    Str::PropSectionClothoid,
    Str::PropSectionClothoidCont,
    Str::PropSectionProfile,
};

// The table is indexed by section number, so a new title must stand at the index of its section.
// Numbers outside 1 to 16 give an empty title instead of reading past the table.
String SectionTitle(std::int32_t section)
{
    if (section <= 0 || section >= static_cast<std::int32_t>(std::size(kSectionTitles)))
        return {};
    return qor::LoadStr(kSectionTitles[section]);
}

// The editor bits of a row, from its type's control and value kinds.
std::uint32_t EditorBits(const krt::CPropertyTypeClass& type)
{
    switch (type.GetCtrlType()) {
    case krt::ctEdit:
        return krt::propflag::EditorEdit;
    case krt::ctCombo:
        // The same control needs different bits by what its items hold: the layer list (pointer
        // values) becomes EditorComboPointer, a discrete list such as the text alignments (32-bit
        // codes) EditorComboInt.
        return type.GetType() == krt::ptInt32 ? krt::propflag::EditorComboInt : krt::propflag::EditorComboPointer;
    case krt::ctOwnerDrawCombo:
        return type.GetType() == krt::ptInt32 ? krt::propflag::EditorOwnerDrawInt
                                              : krt::propflag::EditorOwnerDrawPointer;
    case krt::ctCheck:
        return krt::propflag::EditorCheck;
    default:
        return 0;
    }
}

// The user type decides. Entities refused here stay in m_shown and in the type counts, but they
// get no extractor and land in m_rejected.
bool IsMainEnt(const qor::CEnt& ent)
{
    return ent.GetUserType()->IsMainEnt(ent);
}

// The reading of a row that no extractor has differed in yet.
constexpr std::size_t kStillEqual = static_cast<std::size_t>(-1);

// Asks for the first lines of an entity's memory ahead of its use.
void PrefetchEnt(const qor::CEnt* ent)
{
#if defined(__GNUC__) || defined(__clang__)
    // Three addresses 64 bytes apart cover the first 192 bytes on the usual 64-byte cache lines. A
    // prefetch is only a hint and does not fault, so an entity smaller than that does no harm.
    const char* bytes = reinterpret_cast<const char*>(ent);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
#else
    (void)ent;
#endif
}

// This code is the index into m_typeCounts and the item data of the type combo, so counting and
// filtering must both go through here to agree.
std::uint32_t ReportedType(const qor::CEnt& ent)
{
    return ent.GetUserType()->GetTypeCode(ent);
}

} // namespace

// --- construction and layout

CDlgPropertyEx::CDlgPropertyEx(QWidget* parent)
    : krt::CBackColoredPane(10564, parent), m_grid(*this, this), m_varsListener(*this),
      m_dotsBitmap(PaletteIcons::Dots()), m_pickBitmap(PaletteIcons::PickArrow())
{
    setWindowTitle(QString::fromUtf8(qor::LoadStr(Str::PropPaletteTitle).c_str()));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QString::number(kTypeCombo));
    // Qt sends activated only when the user picks an entry, also when it is the one already shown;
    // setting the index from code does not trigger it.
    connect(m_combo, &QComboBox::activated, this, [this] { OnEntityTypeChange(); });

    // The three arrays run in parallel, and their order fixes the places in m_buttons that
    // Button(), the connections below and OnToggleSelectionMode rely on: 0 quick select, 1 pick
    // objects, 2 pick mode.
    const std::uint32_t ids[3] = {kQuickSelectButton, kPickObjectsButton, kPickModeButton};
    const Str tips[3] = {Str::PropQuickSelectTip, Str::PropPickObjectsTip, Str::PropPickModeTip};
    const QPixmap icons[3] = {PaletteIcons::QuickSelect(), PaletteIcons::PickObjects(), PaletteIcons::PickMode(true)};
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_combo, 1);
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QToolButton(this);
        m_buttons[i]->setObjectName(QString::number(ids[i]));
        m_buttons[i]->setAutoRaise(true);
        m_buttons[i]->setIcon(QIcon(icons[i]));
        m_buttons[i]->setToolTip(QString::fromUtf8(qor::LoadStr(tips[i]).c_str()));
        top->addWidget(m_buttons[i]);
    }
    connect(m_buttons[0], &QToolButton::clicked, this, [this] { OnQuickSelect(); });
    connect(m_buttons[1], &QToolButton::clicked, this, [this] { OnPickObjects(); });
    connect(m_buttons[2], &QToolButton::clicked, this, [this] { OnToggleSelectionMode(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addLayout(top);
    // The grid is a member and also a Qt child of the pane. Members are destroyed before QWidget's
    // destructor deletes the remaining children, so Qt does not delete it a second time.
    layout->addWidget(&m_grid, 1);
    m_grid.SetContext(krt::pcPalette);

    EnableControls();
    // Registered only after the widgets exist, because a document notice ends in EnableControls,
    // which touches the combo and the buttons.
    CQUORMetaClass::GetInstance().Register(this);
    COperationDefault::SetPalettePick(this);
}

CDlgPropertyEx::~CDlgPropertyEx()
{
    CQUORMetaClass::GetInstance().Unregister(this);
    // Cleared only while it still points here, so that another pane registered in the meantime
    // keeps its place.
    if (COperationDefault::GetPalettePick() == this)
        COperationDefault::SetPalettePick(nullptr);
    // Only a visible pane is attached. It must detach here, since by the time the base destructor
    // hides the widget this class's hideEvent is no longer called.
    if (m_visible)
        DetachDocument();
    ClearExtractors();
    // Lets the next CCoolDialogBarProperty::Create make a new palette instead of returning a
    // dangling pointer.
    if (CCoolDialogBarProperty::s_palette == this)
        CCoolDialogBarProperty::s_palette = nullptr;
}

QToolButton& CDlgPropertyEx::Button(std::uint32_t id) const
{
    // Any id other than the first two gives the pick mode button.
    return *m_buttons[id == kQuickSelectButton ? 0 : id == kPickObjectsButton ? 1 : 2];
}

void CDlgPropertyEx::showEvent(QShowEvent* event)
{
    krt::CBackColoredPane::showEvent(event);
    SetVisibleState(true);
}

void CDlgPropertyEx::hideEvent(QHideEvent* event)
{
    krt::CBackColoredPane::hideEvent(event);
    SetVisibleState(false);
}

// Escape never closes the pane.
void CDlgPropertyEx::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    krt::CBackColoredPane::keyPressEvent(event);
}

// A hidden pane remembers m_document but holds no registration, type set or extractors, so it
// costs nothing while the document changes. Showing it builds everything anew. Repeated show or
// hide events stop at the first test.
void CDlgPropertyEx::SetVisibleState(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!visible) {
        DetachDocument();
    } else if (m_document) {
        // Attaching comes first because it creates m_types, without which BuildExtractors lists no
        // rows.
        AttachDocument();
        RefreshFromSelection();
    }
}

// --- the document

void CDlgPropertyEx::OnCurrentCadChange(CQUOR* document, bool active, bool closing)
{
    // Without the closing flag, two notices change nothing: another document going inactive, and
    // the current document being reported active again.
    if (!((document != m_document && active) || (document == m_document && !active) || closing))
        return;
    CQUOR* next = active && !closing ? document : nullptr;
    if (m_visible) {
        // Must run while m_document is still the old document, since it unregisters from that one.
        DetachDocument();
        m_document = next;
        AttachDocument();
        RefreshFromSelection();
    } else {
        m_document = next;
    }
    // This matters most for a hidden pane, where neither DetachDocument nor RefreshFromSelection
    // has run: m_shown and m_rejected may still hold entities of the document just left.
    if (!m_document) {
        ClearExtractors();
        m_shown.RemoveAll();
        m_noAccepted = 0;
        m_rejected.clear();
        m_rows.clear();
        m_values.clear();
        m_lastRead.clear();
        m_mode = Mode::NoDocument;
    }
    EnableControls();
}

void CDlgPropertyEx::OnCurrentOperationChange(CQUOR* document)
{
    if (document != m_document || !m_visible || !m_document)
        return;
    // Back at the idle prompt the selection is shown once the turn is over: a command that ends often clears the
    // selection it worked on right after, and reading a large one about to go would be wasted.
    if (IsDefaultOperation()) {
        // exchange returns the earlier value, so several notices in one turn queue a single timer.
        // With the pane as its context, the timer is dropped if the pane is destroyed first.
        if (!std::exchange(m_operationEndPending, true))
            QTimer::singleShot(0, this, [this] { TakeOperationEnd(); });
        return;
    }
    // Another command began before the timer fired. The timer still runs, but finds the flag
    // cleared and returns.
    m_operationEndPending = false;
    // During a command RefreshFromSelection leaves m_shown empty, which leads to the settings; if
    // they are already shown there is nothing to do.
    if (m_mode != Mode::Settings)
        RefreshFromSelection();
}

void CDlgPropertyEx::TakeOperationEnd()
{
    if (!std::exchange(m_operationEndPending, false) || !m_visible || !m_document)
        return;
    // Compares what should be shown with what is. After a command that cleared its selection both
    // are Settings and nothing is read; after one that left 3 entities selected, Entities differs
    // from Settings and the pane is refreshed.
    const Mode wanted =
        IsDefaultOperation() && !GetSelectedEntCollection(*m_document).IsEmpty() ? Mode::Entities : Mode::Settings;
    if (wanted != m_mode)
        RefreshFromSelection();
}

void CDlgPropertyEx::EnableControls()
{
    const bool enabled = m_document != nullptr;
    m_combo->setEnabled(enabled);
    for (QToolButton* button : m_buttons)
        button->setEnabled(enabled);
}

// Makes the registrations and the type set that DetachDocument undoes; the two must stay paired
// for the same document. The type set is made per document because its types keep a reference to
// it.
void CDlgPropertyEx::AttachDocument()
{
    if (!m_document)
        return;
    m_document->GetQuorSourceEvent()->Register(this);
    m_document->GetData()->GetDataTables().GetDataTablesSourceEvent().Register(&m_varsListener);
    m_types = std::make_unique<CQUORPropertyTypes>(*m_document);
}

void CDlgPropertyEx::DetachDocument()
{
    if (!m_document)
        return;
    // The mark is held by the document, so it has to go while m_document still points there.
    RemoveCrossMark();
    m_document->GetQuorSourceEvent()->Unregister(this);
    m_document->GetData()->GetDataTables().GetDataTablesSourceEvent().Unregister(&m_varsListener);
    // The grid was given pointers to the value types in InsertRows, so it is emptied before
    // m_types is destroyed; m_rows holds the same pointers and is cleared for the same reason.
    m_grid.ResetData();
    // The extractors point into the type set: they go with it.
    ClearExtractors();
    m_rows.clear();
    m_values.clear();
    m_lastRead.clear();
    m_types.reset();
}

bool CDlgPropertyEx::IsDefaultOperation() const
{
    // A true result also means that m_document is not null; callers such as OnEntityTypeChange and
    // StartPointPick dereference it on that ground.
    return m_document && m_document->isCurOpDefault();
}

// --- what is shown

void CDlgPropertyEx::RefreshFromSelection()
{
    // This refresh already shows the latest state, so a queued TakeOperationEnd has nothing left
    // to do.
    m_operationEndPending = false;
    m_shown.RemoveAll();
    if (IsDefaultOperation())
        m_shown.AddAll(GetSelectedEntCollection(*m_document));
    // The types are counted in the same walk that makes the extractors. ShowCombo reads those
    // counts and must therefore come second.
    BuildExtractors(true);
    ShowCombo();
}

void CDlgPropertyEx::CountForCombo(qor::CEnt& ent)
{
    // A group counts once, under its first member.
    if (const qor::CEntGroup* group = ent.GetGroup(); group && group->GetNoEnts() > 0 && group->GetEnt(0) != &ent)
        return;
    const std::uint32_t code = ReportedType(ent);
    // A code beyond the registered number of types extends the table: with 12 counters and code 15
    // it grows to 16, the earlier counts unchanged.
    if (code >= m_typeCounts.size())
        m_typeCounts.resize(code + 1, 0);
    ++m_typeCounts[code];
}

// Only counts into m_typeCounts; the combo itself is written by ShowCombo. BuildExtractors uses it
// when it does not walk the entities itself.
void CDlgPropertyEx::FillEntityTypeCombo()
{
    m_typeCounts.assign(m_document ? static_cast<std::size_t>(m_document->GetNoAllEntsTypes()) : 0, 0);
    qor::CEntCollection::Walk walk(m_shown);
    while (qor::CEnt* ent = walk.GetNext())
        CountForCombo(*ent);
}

void CDlgPropertyEx::ShowCombo()
{
    // Clearing and refilling moves the current index several times; the blocker keeps those
    // changes from being signalled.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    auto text = [](const String& s) { return QString::fromUtf8(s.c_str()); };
    if (m_shown.IsEmpty() || !m_document) {
        // The item data -1 marks an entry that OnEntityTypeChange ignores.
        m_combo->addItem(text(qor::LoadStr(Str::PropNoSelection)), -1);
    } else if (m_shown.GetNoEnts() == 1) {
        const std::uint32_t code = ReportedType(*m_shown.GetEnt(0));
        m_combo->addItem(text(m_document->GetRegisteredDesc(static_cast<int>(code))), static_cast<int>(code));
    } else {
        std::vector<std::pair<QString, int>> entries;
        std::uint32_t total = 0;
        // Starts at 1 because item data 0 stands for the entry of all types.
        for (std::size_t code = 1; code < m_typeCounts.size(); ++code) {
            const std::uint32_t count = m_typeCounts[code];
            if (count == 0)
                continue;
            total += count;
            QString entry = text(m_document->GetRegisteredDesc(static_cast<int>(code)));
            if (count > 1)
                entry += QStringLiteral(" (%1)").arg(count);
            entries.emplace_back(entry, static_cast<int>(code));
        }
        // Sorts by the shown text, with the type code deciding between equal texts.
        std::sort(entries.begin(), entries.end());
        for (const auto& [entry, code] : entries)
            m_combo->addItem(entry, code);
        // Added after the sort so that it stays on top, and only for two or more types, since a
        // single type already is the whole selection. For 3 entities of one type and 1 of another,
        // outside groups, the list reads "(4)", then one entry with "(3)" and one without a
        // number. Either way, entry 0 means the whole selection, which TryAppendSelected relies
        // on.
        if (m_combo->count() > 1)
            m_combo->insertItem(0, text(qor::LoadStr(Str::PropAll)) + QStringLiteral(" (%1)").arg(total), 0);
    }
    m_combo->setCurrentIndex(0);
    m_comboEntry = 0;
}

void CDlgPropertyEx::OnEntityTypeChange()
{
    const int index = m_combo->currentIndex();
    if (index < 0)
        return;
    // A waiting point pick belongs to a row of the extractors about to be replaced.
    if (index != m_comboEntry && m_pendingPick != 0)
        CancelPointPick();
    const int code = m_combo->itemData(index).toInt();
    if (code < 0 || !IsDefaultOperation())
        return;
    // Filled again from the full selection rather than narrowed, so that the user can go from one
    // type straight to another.
    m_shown.RemoveAll();
    const qor::CEntCollection& selection = GetSelectedEntCollection(*m_document);
    if (code == 0) {
        m_shown.AddAll(selection);
    } else {
        // The entries count the codes the user types report; the same codes choose the entities.
        qor::CEntCollection::Walk walk(selection);
        while (qor::CEnt* ent = walk.GetNext())
            if (ReportedType(*ent) == static_cast<std::uint32_t>(code))
                m_shown.Add(ent);
    }
    // ShowCombo is not called here, so the combo keeps listing the types of the whole selection
    // while the grid shows one of them.
    BuildExtractors();
    m_comboEntry = index;
}

// --- extractors and rows

void CDlgPropertyEx::ClearExtractors()
{
    m_extractors.clear();
    // The mark shows a point read from the first extractor, so it goes with the extractors.
    RemoveCrossMark();
}

// Rebuilds extractors, rows and values from m_shown. With countTypes false, m_typeCounts stays as
// it was.
void CDlgPropertyEx::BuildExtractors(bool countTypes)
{
    // The build reads the current state in full, so both requests are met. OnEnd depends on this
    // to avoid a second refresh.
    m_takeSelectionAgain = false;
    m_refill = false;
    ClearExtractors();
    m_rows.clear();
    m_values.clear();
    m_lastRead.clear();
    m_noAccepted = 0;
    m_rejected.clear();
    if (!m_document || !m_types || m_shown.IsEmpty()) {
        if (countTypes)
            FillEntityTypeCombo();
        if (!m_document || !m_types) {
            m_mode = m_document ? Mode::Settings : Mode::NoDocument;
            m_grid.ResetData();
            return;
        }
        // The settings are served as an ordinary extractor, so edits, refills and ranges need no
        // separate path for an empty selection.
        m_extractors.push_back(std::make_unique<CQUORNoEntPropExtractor>(m_document, m_types.get()));
        m_mode = Mode::Settings;
        MergeFirst(*m_extractors.front());
    } else {
        m_mode = Mode::Entities;
        if (countTypes)
            m_typeCounts.assign(static_cast<std::size_t>(m_document->GetNoAllEntsTypes()), 0);
        m_extractors.reserve(m_shown.GetNoEnts());
        // The factory only needs to know whether there is exactly one accepted entity, so the
        // count stops at the second.
        std::uint32_t main = 0;
        qor::CEntCollection::Walk count(m_shown);
        while (const qor::CEnt* ent = count.GetNext())
            if (IsMainEnt(*ent) && ++main > 1)
                break;
        qor::CQUORPropEntExtractorFactoryVisitor factory(m_document, m_types.get(), main == 1);
        // New run-time rows are admitted only until the first accepted entity has been read. A row
        // first met in a later entity could not survive the intersection with the first one's
        // rows.
        m_types->idMaker.AllowNewPropertyInsert(true);
        // The entities lie wherever they were made: asking for the next ones ahead hides most of the wait for
        // memory, which is what a large selection costs here.
        const std::vector<qor::CEnt*> shown = m_shown.Snapshot();
        m_entitiesRead += shown.size();
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            qor::CEnt* ent = shown[i];
            // At index i the entity 8 places on is requested: with 20 entities, indices 0 to 11
            // ask for 8 to 19, and the last 8 steps ask for nothing.
            if (i + kAhead < shown.size())
                PrefetchEnt(shown[i + kAhead]);
            if (countTypes)
                CountForCombo(*ent);
            if (!IsMainEnt(*ent)) {
                m_rejected.insert(ent);
                continue;
            }
            // Counted even if the factory returns no extractor, so m_noAccepted can be larger than
            // m_extractors.size().
            ++m_noAccepted;
            if (auto extractor = factory.CreateExtractor(ent)) {
                // The first extractor sets the rows and the later ones can only narrow them. The
                // index passed to MergeNext is the place the extractor takes in the push_back that
                // follows, which keeps m_lastRead valid as an index into m_extractors.
                if (m_extractors.empty())
                    MergeFirst(*extractor);
                else
                    MergeNext(*extractor, m_extractors.size());
                m_extractors.push_back(std::move(extractor));
            }
            m_types->idMaker.AllowNewPropertyInsert(false);
        }
        // Covers the case in which every entity was rejected and the loop never reached the same
        // call above.
        m_types->idMaker.AllowNewPropertyInsert(false);
    }
    if (m_extractors.empty()) {
        m_grid.ResetData();
        return;
    }
    FinishValues();
    InsertRows();
}

// Keeps in place the rows whose ids occur in both lists and pools their shared flags. Both lists
// must ascend by id. For example, ids 10, 20, 30 against 20, 25, 30 leave 20 and 30.
void CDlgPropertyEx::IntersectRows(std::vector<TObjectProperty>& kept, const std::vector<TObjectProperty>& other)
{
    std::size_t write = 0;
    std::size_t theirs = 0;
    for (std::size_t mine = 0; mine < kept.size();) {
        if (theirs == other.size())
            break;
        if (kept[mine].id == other[theirs].id) {
            kept[mine].flags |= other[theirs].flags & PROPF_SHARED_MASK;
            // write never runs ahead of mine, so no row is overwritten before it has been read.
            kept[write++] = kept[mine++];
            ++theirs;
        } else if (kept[mine].id < other[theirs].id) {
            ++mine;
        } else {
            ++theirs;
        }
    }
    // Also cuts off the rows left over when the other list ended first.
    kept.resize(write);
}

bool CDlgPropertyEx::IsAccepted(const qor::CEnt* ent) const
{
    // OnEnd uses this to tell whether a modified entity can affect the shown values: it must be in
    // m_shown and not have been rejected.
    return m_noAccepted > 0 && m_shown.IsInserted(ent) && !m_rejected.contains(ent);
}

void CDlgPropertyEx::MergeFirst(krt::IPropExtractor& extractor)
{
    extractor.GetAllProperties(m_rows);
    ReadFirstValues(extractor);
}

// Starts the comparison afresh: the first extractor's values are the reference, and all rows count
// as equal until CompareValues finds a difference.
void CDlgPropertyEx::ReadFirstValues(krt::IPropExtractor& first)
{
    m_values.assign(m_rows.size(), CPolyValue());
    m_lastRead.assign(m_rows.size(), kStillEqual);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        first.GetPropertyValue(m_rows[i].id, m_values[i]);
}

// Narrows the rows to those the new extractor also lists, then compares its values. Returns
// whether any row is still equal across all extractors so far.
bool CDlgPropertyEx::MergeNext(krt::IPropExtractor& extractor, std::size_t index)
{
    // m_listed is a member so that its storage is reused from one entity to the next.
    extractor.GetAllProperties(m_listed);
    // Extractors of one kind list the same ids: then only the flags are pooled.
    const bool same = std::equal(m_rows.begin(), m_rows.end(), m_listed.begin(), m_listed.end(),
                                 [](const TObjectProperty& a, const TObjectProperty& b) { return a.id == b.id; });
    if (same) {
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            m_rows[i].flags |= m_listed[i].flags & PROPF_SHARED_MASK;
    } else {
        // IntersectRows, with the values and readings of the kept rows kept beside them.
        std::size_t write = 0;
        // Rows, values and readings are three parallel arrays. They must be moved and shortened
        // together, or a value would appear beside the wrong row.
        std::size_t theirs = 0;
        for (std::size_t mine = 0; mine < m_rows.size() && theirs < m_listed.size();) {
            if (m_rows[mine].id == m_listed[theirs].id) {
                m_rows[mine].flags |= m_listed[theirs].flags & PROPF_SHARED_MASK;
                m_rows[write] = m_rows[mine];
                m_values[write] = std::move(m_values[mine]);
                m_lastRead[write] = m_lastRead[mine];
                ++write;
                ++mine;
                ++theirs;
            } else if (m_rows[mine].id < m_listed[theirs].id) {
                ++mine;
            } else {
                ++theirs;
            }
        }
        m_rows.resize(write);
        m_values.resize(write);
        m_lastRead.resize(write);
    }
    return CompareValues(extractor, index);
}

bool CDlgPropertyEx::CompareValues(krt::IPropExtractor& extractor, std::size_t index)
{
    bool open = false;
    // One record serves every row: the value is read in place, not carried in and out.
    krt::CPropertyExchange exchange;
    exchange.mode = krt::GetValue;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // A row that has differed once stays empty, so it is not read again. For radii 5, 5, 7, 5
        // the row is emptied at index 2 and the fourth entity is not asked for it.
        if (m_lastRead[i] != kStillEqual)
            continue;
        exchange.id = m_rows[i].id;
        // Without this, an extractor that writes nothing for an id would be compared by the
        // previous row's value.
        exchange.value.Clear();
        extractor.Exchange(exchange);
        // The row's type decides what equal means; hatch patterns, for instance, are equal when
        // their names are.
        if (m_rows[i].type->AreEqual(m_values[i], exchange.value)) {
            open = true;
        } else {
            m_values[i].Clear();
            m_lastRead[i] = index;
        }
    }
    return open;
}

void CDlgPropertyEx::FinishValues()
{
    // back() below is undefined on an empty vector.
    if (m_rows.empty() || m_extractors.empty())
        return;
    // Picks the extractor that was last asked for the final row: the one where it first differed,
    // or the last of all if it never did. With 5 extractors, a difference at index 2 gives 2 and
    // no difference gives 4.
    const std::size_t last = m_lastRead.back() == kStillEqual ? m_extractors.size() - 1 : m_lastRead.back();
    CPolyValue value;
    m_extractors[last]->GetPropertyValue(m_rows.back().id, value);
}

// Reads the values again through the existing extractors and rows without listing the rows anew.
// It suits changed values; a changed set of entities needs BuildExtractors.
void CDlgPropertyEx::RefillPropertyGrid()
{
    m_values.clear();
    m_lastRead.clear();
    if (m_extractors.empty()) {
        m_grid.ResetData();
        return;
    }
    ReadFirstValues(*m_extractors.front());
    // Stops once no row is equal any more, since further extractors could not change what is
    // shown.
    for (std::size_t i = 1; i < m_extractors.size(); ++i)
        if (!CompareValues(*m_extractors[i], i))
            break;
    FinishValues();
    InsertRows();
}

void CDlgPropertyEx::InsertRows()
{
    m_grid.ResetData();
    if (m_extractors.empty() || !m_document)
        return;
    String axisX, axisY, axisZ;
    GetAxisNames(*m_document, axisX, axisY, axisZ);
    // -1 makes the first row open its section, even when that is section 0.
    std::int32_t section = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const TObjectProperty& row = m_rows[i];
        if (PropSection(row.id) != section) {
            section = PropSection(row.id);
            m_grid.InsertSection(SectionTitle(section), section);
        }
        // Rows made at run time have no string number; their name is kept by the id maker under
        // the row's id. The other labels come from the string table, with the axis letter replaced
        // by the document's axis name.
        const String label = IsNamedPropId(row.id)
                                 ? m_types->idMaker.GetPropertyName(row.id)
                                 : ReplaceAxisLetter(qor::LoadStr(static_cast<Str>(row.labelId)), axisX, axisY, axisZ);
        const std::uint32_t flags = row.flags | EditorBits(*row.type);
        const QPixmap* bitmap = nullptr;
        // String rows get the dots and other rows the pick arrow. The pointer refers to a member
        // pixmap, so it stays valid after this call.
        if (flags & PROPF_PICK_BUTTON)
            bitmap = row.type->GetType() == krt::ptString ? &m_dotsBitmap : &m_pickBitmap;
        m_grid.InsertProperty(row.id, label, flags, m_values[i], row.type, bitmap);
    }
}

// Adds newly selected entities to the shown ones without reading the old ones again. All checks
// come before the first change, so a false result leaves the pane as it was and the caller can do
// a full refresh.
bool CDlgPropertyEx::TryAppendSelected(const qor::CEntCollection& selected)
{
    // Only a plain growth of a shown selection of several entities, with every type shown.
    if (m_mode != Mode::Entities || m_comboEntry != 0 || m_noAccepted < 2 || !IsDefaultOperation() ||
        m_extractors.size() < 2)
        return false;
    const qor::CEntCollection& selection = GetSelectedEntCollection(*m_document);
    // Together with the walk below this proves that the selection is exactly the shown entities
    // plus the new ones: with 100 shown and 2 reported, it must hold 102.
    if (selection.GetNoEnts() != m_shown.GetNoEnts() + selected.GetNoEnts())
        return false;
    {
        qor::CEntCollection::Walk walk(selected);
        while (const qor::CEnt* ent = walk.GetNext())
            if (m_shown.IsInserted(ent) || !selection.IsInserted(ent))
                return false;
    }
    // At least two entities are already accepted, so none of the new ones can be the only one.
    qor::CQUORPropEntExtractorFactoryVisitor factory(m_document, m_types.get(), false);
    qor::CEntCollection::Walk walk(selected);
    while (qor::CEnt* ent = walk.GetNext()) {
        m_shown.Add(ent);
        CountForCombo(*ent);
        if (!IsMainEnt(*ent)) {
            m_rejected.insert(ent);
            continue;
        }
        ++m_noAccepted;
        std::unique_ptr<krt::IPropExtractor> extractor = factory.CreateExtractor(ent);
        if (!extractor)
            continue;
        // The new extractor's rows narrow the rows; its values can only empty a shown value.
        MergeNext(*extractor, m_extractors.size());
        m_extractors.push_back(std::move(extractor));
    }
    FinishValues();
    ShowCombo();
    InsertRows();
    return true;
}

// --- change events

void CDlgPropertyEx::OnBegin(krt::CSourceEvent* source)
{
    (void)source;
}

// Collects what the finished event requires and then does the least work that covers it: append,
// refill the values, or rebuild from the selection. m_document is set here, because the pane is
// registered only while attached.
void CDlgPropertyEx::OnEnd(krt::CSourceEvent* source)
{
    (void)source;
    const qor::CQuorSourceEvent& event = *m_document->GetQuorSourceEvent();
    // Extractors may refer to removed entities, so reading values again is not enough; they have
    // to be rebuilt.
    if (!event.GetRemovedEnts().IsEmpty())
        m_takeSelectionAgain = true;
    // During the palette's own edit ApplyPropertyChange refills the grid itself once the events
    // have ended.
    if (!m_ownEdit) {
        qor::CEntCollection::Walk walk(event.GetModifiedEnts());
        while (const qor::CEnt* ent = walk.GetNext())
            if (IsAccepted(ent)) {
                m_refill = true;
                break;
            }
        if (event.IsAnyVarChanged())
            m_refill = true;
    }
    if (event.GetNoSelectedNotices() > 0 || event.GetNoDeselectedNotices() > 0) {
        // Appending leaves the old rows' readings as they are, so it is tried only when nothing
        // was deselected, removed or modified.
        const bool onlySelected = event.GetNoDeselectedNotices() == 0 && !m_takeSelectionAgain && !m_refill;
        if (!onlySelected || !TryAppendSelected(event.GetSelectedEnts()))
            RefreshFromSelection();
    }
    // If the selection notices above already led to a refresh, BuildExtractors has cleared both
    // flags and neither branch below runs again.
    if (m_takeSelectionAgain) {
        RefreshFromSelection();
        m_takeSelectionAgain = false;
        m_refill = false;
        return;
    }
    if (m_refill) {
        RefillPropertyGrid();
        m_refill = false;
    }
}

// A snapshot of the current items, compared before and after an event. Without a document it is a
// default-constructed record.
CDlgPropertyEx::CNotifierCtrlVars::TCurrent CDlgPropertyEx::CNotifierCtrlVars::Current() const
{
    TCurrent current;
    if (const CQUOR* document = m_owner.m_document) {
        const qor::CDataTables& tables = document->GetData()->GetDataTables();
        current = {tables.GetCurLayer(), tables.GetCurLtype(),
                   tables.GetCurStyle(), tables.GetCurDimStyle().GetBaseDimStyle(),
                   tables.GetCurColor(), static_cast<std::uint32_t>(tables.GetCurLineWidth())};
    }
    return current;
}

void CDlgPropertyEx::CNotifierCtrlVars::OnBegin(krt::CSourceEvent* source)
{
    (void)source;
    m_before = Current();
}

// A change of a current item refills the grid (the current settings, and "DaLayer" widths).
void CDlgPropertyEx::CNotifierCtrlVars::OnEnd(krt::CSourceEvent* source)
{
    (void)source;
    // Compares the end state only, so an item that was changed and set back within one event
    // causes no refill.
    if (Current() == m_before || m_owner.m_ownEdit)
        return;
    m_owner.m_refill = true;
    m_owner.RefillPropertyGrid();
    m_owner.m_refill = false;
}

// --- the grid's requests

const TObjectProperty* CDlgPropertyEx::FindRow(std::int32_t id) const
{
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const TObjectProperty& r) { return r.id == id; });
    return row == m_rows.end() ? nullptr : &*row;
}

void CDlgPropertyEx::OnFillList(std::int32_t id, QComboBox& list)
{
    const int index = m_grid.GetIndex(id);
    krt::CPropertyTypeClass* type = index >= 0 ? m_grid.GetPropertyTypeClass(index) : nullptr;
    if (!type)
        return;
    std::vector<std::int64_t> values;
    bool pointers = false;
    type->EnumValues(values, pointers);
    for (const std::int64_t value : values) {
        // Owner-drawn lists paint an entry from its item data, so they get an empty text.
        const String text =
            type->GetCtrlType() == krt::ctCombo ? type->ToString(krt::ValueOfItemData(value, pointers)) : String();
        list.addItem(QString::fromUtf8(text.c_str()), QVariant::fromValue<qlonglong>(value));
    }
}

// Returning false refuses the entry. The value may also be replaced here: the entries that open a
// chooser are codes for a request and must not reach the extractors.
bool CDlgPropertyEx::OnValidateValue(std::int32_t id, std::uint32_t flags, CPolyValue& value)
{
    if (m_extractors.empty() || !m_types)
        return false;
    if (flags & PROPF_RANGE) {
        CPolyValue range;
        m_extractors.front()->GetPropertyRange(id, range);
        // Both limits are allowed: with a range of 1 to 8, 8 passes and 9 is refused. A range that
        // is not a pair sets no limit.
        if (range.GetNoArrayElements() == 2 &&
            (value.GetInt32Value() < range.GetInt32Value(0) || value.GetInt32Value() > range.GetInt32Value(1)))
            return false;
    }
    const int index = m_grid.GetIndex(id);
    const krt::CPropertyTypeClass* type = index >= 0 ? m_grid.GetPropertyTypeClass(index) : nullptr;
    // The type set has one shared instance of each type, so comparing addresses identifies the
    // row's kind. Code 300 in a colour row means "open the dialog", while in another row it is an
    // ordinary number.
    const bool chooseColour = type == &m_types->typeColors && value.GetType() == CPolyValue::Int32 &&
                              value.GetInt32Value() == propvalue::ColorChoose;
    const bool chooseArrow = type == &m_types->typeArrows && value.GetType() == CPolyValue::Int32 &&
                             value.GetInt32Value() == propvalue::ArrowUser;
    if (!chooseColour && !chooseArrow)
        return true;
    CPolyValue current;
    // The index is valid here, since type matched one of the set's own objects and so was found
    // through it.
    const bool hasCurrent = m_grid.GetCurrentPropertyValue(index, current);
    if (chooseColour) {
        // Differing colours start the dialog with none chosen; OK without a choice writes nothing.
        CPolyValue chosen;
        if (!ChooseColor(*m_document, this, hasCurrent ? current : CPolyValue(), chosen) || chosen.IsEmpty())
            return false;
        value = chosen;
        return true;
    }
    // A cancelled block chooser refuses the change: the user's own arrow block stays.
    if (!hasCurrent)
        return false;
    qor::CBlock* block = ChooseArrowBlock(*m_document, this);
    if (!block)
        return false;
    // A chosen block is passed on as a pointer, whereas the fixed arrow heads are passed as their
    // 32-bit code.
    value = CPolyValue(static_cast<void*>(block));
    return true;
}

void CDlgPropertyEx::OnValueChanged(std::int32_t id, const CPolyValue& value)
{
    ApplyPropertyChange(id, value);
}

void CDlgPropertyEx::ApplyPropertyChange(std::int32_t id, const CPolyValue& value)
{
    if (!m_document || m_extractors.empty())
        return;
    // Stays set until both events have ended, because the end notices are what would otherwise
    // refill the grid in the middle of the edit.
    m_ownEdit = true;
    qor::CQuorSourceEvent* event = m_document->GetQuorSourceEvent();
    krt::CSourceEvent& tables = m_document->GetData()->GetDataTables().GetDataTablesSourceEvent();
    // The events are nested, so the writes to all extractors are reported together; they are
    // closed below in reverse order.
    event->BeginEvent();
    tables.BeginEvent();
    // Created before the first write so that it covers all of them as one undo step. It ends up
    // either with the document through AddChange or deleted.
    auto* record = new CEntAutoCmdExecuted(m_document);
    for (const auto& extractor : m_extractors) {
        // Each extractor gets its own copy, so a change one of them makes to the value does not
        // reach the next.
        CPolyValue copy = value;
        extractor->SetPropertyValue(id, copy);
    }
    // A change that changed nothing (a vertex step, a current setting) leaves no empty undo step.
    record->StopRecording();
    if (record->SomethingHappened())
        m_document->AddChange(record);
    else
        delete record;
    m_document->DoAction(kActionRegrip);
    tables.EndEvent();
    event->EndEvent();
    m_ownEdit = false;
    // Shows what the entities now hold, which need not be what was typed.
    RefillPropertyGrid();
}

bool CDlgPropertyEx::OnGetRange(std::int32_t id, std::uint32_t flags, std::int32_t& minimum, std::int32_t& maximum)
{
    if (m_extractors.empty() || !(flags & PROPF_RANGE))
        return false;
    CPolyValue range;
    m_extractors.front()->GetPropertyRange(id, range);
    // Anything but a pair means there is no range to offer, the same rule as in OnValidateValue.
    if (range.GetNoArrayElements() != 2)
        return false;
    minimum = range.GetInt32Value(0);
    maximum = range.GetInt32Value(1);
    return true;
}

// Finds the id of the point that a row belongs to, so that all rows of a vertex group lead to the
// same one. It walks back while the preceding row carries the group flag and adds 1 to the id
// reached: with flagged rows 400, 401 and 402 at the start of a group, each gives 401. An id
// without a row gives id + 1.
std::int32_t CDlgPropertyEx::GetVertexPointId(std::int32_t id) const
{
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const TObjectProperty& r) { return r.id == id; });
    if (row == m_rows.end())
        return id + 1;
    auto first = row;
    while (first != m_rows.begin() && ((first - 1)->flags & PROPF_VERTEX_GROUP))
        --first;
    return first != row ? first->id + 1 : id + 1;
}

void CDlgPropertyEx::OnFocusProperty(std::int32_t id, bool gained)
{
    // Any move of the focus ends a waiting pick and removes the old mark, before it is known
    // whether the new row has a point.
    CancelPointPick();
    RemoveCrossMark();
    if (!gained || m_extractors.empty())
        return;
    CPolyValue point;
    m_extractors.front()->GetPropertyValue(GetVertexPointId(id), point);
    // PointOf gives nothing for a value that is not a point, so such rows show no mark.
    if (const auto at = CQUORPropExtractor::PointOf(point))
        ShowCrossMark(*at);
}

void CDlgPropertyEx::OnButtonClick(std::int32_t id)
{
    const TObjectProperty* row = FindRow(id);
    if (!row)
        return;
    const std::uint32_t low = row->flags & PROPF_LOW_BYTE;
    // A coordinate row's id is its point's id plus the low byte of its flags. Subtracting that
    // byte gives the whole point: id 512 with a low byte of 2 leads to 510.
    if (low >= PROPF_COORD_X && low <= PROPF_COORD_Z)
        StartPointPick(id - static_cast<std::int32_t>(low));
    else if (low == PROPF_HATCH_BUTTON)
        EditHatchPattern(id);
}

void CDlgPropertyEx::OnLeaveControl()
{
    // Hands the keyboard to the last view in the document's list, if there is one.
    if (m_document && m_document->GetNoViews() > 0)
        m_document->GetView(m_document->GetNoViews() - 1)->EnableFocus();
}

// --- point picks and the cross mark

void CDlgPropertyEx::StartPointPick(std::int32_t pointId)
{
    if (!IsDefaultOperation() || m_extractors.empty())
        return;
    CPolyValue value;
    m_extractors.front()->GetPropertyValue(pointId, value);
    const auto point = CQUORPropExtractor::PointOf(value);
    if (!point)
        return;
    // 0 means no pick is waiting. The id and the starting point are both set before the action
    // starts the operation's picking.
    m_pendingPick = pointId;
    m_document->GetActiveOperation()->SetValuePoint(kValuePointPalette, *point);
    m_document->DoAction(kActionPickPoint);
}

void CDlgPropertyEx::CancelPointPick()
{
    if (m_pendingPick == 0)
        return;
    // Cleared before the action, so that anything it calls back finds no pick waiting.
    m_pendingPick = 0;
    if (m_document)
        m_document->DoAction(kActionIdle);
}

void CDlgPropertyEx::SetPickedPoint(const krt::geom::PNT_3D& point)
{
    // A point that arrives after the pick was cancelled is ignored.
    if (m_pendingPick == 0)
        return;
    const std::int32_t id = m_pendingPick;
    m_pendingPick = 0;
    ApplyPropertyChange(id, CQUORPropExtractor::PointValue(point));
    // The mark is moved only if one is still shown; the edit may have rebuilt the extractors and
    // removed it.
    if (m_markPoint) {
        RemoveCrossMark();
        ShowCrossMark(point);
    }
}

// The mark of the current vertex: a white cross in every view of the document, which holds its reference.
void CDlgPropertyEx::ShowCrossMark(const krt::geom::PNT_3D& point)
{
    if (!m_document)
        return;
    constexpr int kSize = 15;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kMarkFlags = 2;
    const krt::Ref<CCrossMark> mark = krt::MakeRef<CCrossMark>(point, kSize, 45.0, 135.0, kWhite);
    m_document->AddMark(mark.get(), kMarkFlags);
    // A plain pointer: the document's reference keeps the mark alive after the local one ends, so
    // it may be used only until RemoveMark.
    m_crossMark = mark.get();
    m_markPoint = point;
}

// May be called at any time, also with no mark shown; afterwards both the pointer and the point
// are empty.
void CDlgPropertyEx::RemoveCrossMark()
{
    if (m_crossMark && m_document)
        m_document->RemoveMark(m_crossMark);
    m_crossMark = nullptr;
    m_markPoint.reset();
}

void CDlgPropertyEx::EditHatchPattern(std::int32_t id)
{
    if (m_extractors.empty())
        return;
    CPolyValue value;
    m_extractors.front()->GetPropertyValue(id, value);
    const auto* pattern = static_cast<const qor::CHatchType*>(value.GetPointerValue());
    // A null answer writes nothing. The const_cast is there because CPolyValue carries a plain
    // void pointer.
    if (const qor::CHatchType* chosen = ChooseHatchPattern(*m_document, this, pattern))
        ApplyPropertyChange(id, CPolyValue(const_cast<void*>(static_cast<const void*>(chosen))));
}

// --- buttons

void CDlgPropertyEx::OnQuickSelect()
{
    if (!m_document)
        return;
    // The search stops at the first entity that allows quick selection. The inner block releases
    // the collection of all entities before the dialog opens.
    bool any = false;
    {
        qor::CEntCollection all;
        qor::GetEntireEntCollection(*m_document->GetData(), all);
        qor::CEntCollection::Walk walk(all);
        while (const qor::CEnt* ent = walk.GetNext())
            if (ent->GetUserType()->CanPerform(qor::right::QuickSelect)) {
                any = true;
                break;
            }
    }
    if (!any) {
        krt::MessageBox(this, qor::LoadStr(Str::PropNothingToSelect), qor::LoadStr(Str::PropAttentionTitle));
        return;
    }
    // While the user is already picking objects or a point, the dialog stays closed.
    if (const IOperation* op = m_document->GetActiveOperation();
        op && (op->GetNoState() == kStatePickObjects || op->GetNoState() == kStatePickPoint))
        return;
    CDlgQuickSel dialog(m_document, this);
    if (dialog.doModal() == kQuickSelectPickCode && IsDefaultOperation()) {
        // The dialog closed so that the user can pick in the view. The flag makes
        // ResumeQuickSelect open it again afterwards.
        m_quickSelectPending = true;
        m_document->DoAction(kActionPickObjects);
    }
}

void CDlgPropertyEx::ResumeQuickSelect()
{
    // The operation is back to selecting already.
    m_pendingPick = 0;
    if (!m_quickSelectPending)
        return;
    // Cleared before the dialog opens again, because OnQuickSelect sets it anew if the user asks
    // for another pick.
    m_quickSelectPending = false;
    OnQuickSelect();
}

void CDlgPropertyEx::OnPickObjects()
{
    if (!IsDefaultOperation())
        return;
    const short state = m_document->GetActiveOperation()->GetNoState();
    if (state == kStatePickObjects || state == kStatePickPoint)
        return;
    // A pick started from this button must not bring up the quick-select dialog when it ends.
    m_quickSelectPending = false;
    m_document->DoAction(kActionPickObjects);
}

void CDlgPropertyEx::OnToggleSelectionMode()
{
    if (!m_document)
        return;
    // The mode is kept in the document; the button only shows it, so the icon is changed together
    // with the setting.
    const bool on = !m_document->doDoubleClickDeselect();
    m_document->SetDoubleClickDeselect(on);
    m_buttons[2]->setIcon(QIcon(PaletteIcons::PickMode(on)));
}

// Replaces one capital axis letter by the axis name, the first X, or failing that the first Y,
// then Z. "Center Y" with the Y axis named "N" becomes "Center N"; a label without these letters
// comes back unchanged.
String CDlgPropertyEx::ReplaceAxisLetter(const String& label, const String& x, const String& y, const String& z)
{
    const std::string_view text = label.view();
    const std::pair<char, const String*> letters[3] = {{'X', &x}, {'Y', &y}, {'Z', &z}};
    for (const auto& [letter, name] : letters)
        if (const std::size_t at = text.find(letter); at != std::string_view::npos) {
            std::string replaced(text);
            replaced.replace(at, 1, name->view());
            return String(replaced);
        }
    return label;
}

CDlgPropertyEx* CCoolDialogBarProperty::Create(QWidget* parent, unsigned long style)
{
    (void)style;
    // There is one palette at a time: later calls return the existing one and ignore their parent.
    if (!s_palette)
        s_palette = new CDlgPropertyEx(parent);
    return s_palette;
}
