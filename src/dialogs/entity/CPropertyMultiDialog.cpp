/*
 * Edits the common properties of a whole selection and makes the change undoable as one step.
 * setupWindow folds the selection into one value per property, with null or -1 where the entities
 * differ, and the choosers replace these values in the dialog's members only. OnOK checks the
 * typed scale, sets it on the document, then visits a copy of the selection and writes what was
 * chosen and differs. The undo record gets a memento of each changed entity and the old scale,
 * which it later swaps with the document's.
 */
#include "dialogs/entity/CPropertyMultiDialog.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntityRules.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/entity/CPropertySingleDialog.h"
#include "dialogs/entity/EntityPickers.h"
#include "dialogs/entity/PropertyFields.h"
#include "operations/base/IOperation.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Numbers.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/tables/CColors.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>

using qor::Str;

namespace {

// A colour has no null to mark a disagreement, so -1 does it; m_colour starts with the same value.
constexpr std::int16_t kVaries = -1;
constexpr std::int16_t kByLayer = 256;
// Given to the swatch as the layer's colour while there is no single layer.
constexpr std::int16_t kVariesShown = 250;
constexpr std::int16_t kBlockColour = 7;
constexpr int kMaxScaleText = 29;
constexpr double kLargestScale = 1e100;

// The ids of the single-entity dialogs' common block, without the handle.
using Ids = CPropertySingleDialog;

QString NameOr(const qor::ITableItem* item)
{
    return item ? QStr(item->GetName()) : QStr(Str::PropDlgVaries);
}

// The selection in its order, up to the first empty entry.
template <class F>
void WalkSelection(const CQUOR& document, F&& visit)
{
    qor::CEntCollection::Walk walk(GetSelectedEntCollection(document));
    while (qor::CEnt* ent = walk.GetNext())
        visit(*ent);
}

} // namespace

CPropertyMultiDialog::CPropertyMultiDialog(CQUOR* document, QWidget* parent, bool recordUndo)
    : CQUORDialog(parent, kTemplate), m_document(document), m_recordUndo(recordUndo)
{
    setWindowTitle(QStr(Str::PropDlgMultiTitle));
}

void CPropertyMultiDialog::setupWindow()
{
    auto* group = new QGroupBox(QStr(Str::PropDlgCommonGroup), this);
    auto* grid = new QGridLayout(group);
    auto row = [&](std::uint32_t buttonId, Str text, std::uint32_t nameId, void (CPropertyMultiDialog::*handler)()) {
        const int at = grid->rowCount();
        auto* button = new QPushButton(QStr(text), group);
        SetControlId(button, buttonId);
        connect(button, &QPushButton::clicked, this, handler);
        grid->addWidget(button, at, 0);
        auto* line = new QHBoxLayout;
        if (buttonId == Ids::kColorButton) {
            m_swatch = new CQUOREntColorStatic(m_document, group, kVaries, kBlockColour, kBlockColour);
            SetControlId(m_swatch, Ids::kSwatch);
            m_swatch->setFixedSize(24, 16);
            line->addWidget(m_swatch);
        }
        auto* name = new QLabel(group);
        SetControlId(name, nameId);
        name->setMinimumWidth(140);
        line->addWidget(name, 1);
        grid->addLayout(line, at, 1);
    };
    row(Ids::kDrawingButton, Str::PropDlgDrawing, Ids::kDrawingName, &CPropertyMultiDialog::OnDrawingButton);
    row(Ids::kColorButton, Str::PropDlgColor, Ids::kColorName, &CPropertyMultiDialog::OnColorButton);
    row(Ids::kLayerButton, Str::PropDlgLayer, Ids::kLayerName, &CPropertyMultiDialog::OnLayerButton);
    row(Ids::kLtypeButton, Str::PropDlgLtype, Ids::kLtypeName, &CPropertyMultiDialog::OnLtypeButton);
    const int at = grid->rowCount();
    auto* caption = new QLabel(QStr(Str::PropDlgLtScale), group);
    m_scale = new QLineEdit(group);
    SetControlId(m_scale, kScale);
    caption->setBuddy(m_scale);
    grid->addWidget(caption, at, 0);
    grid->addWidget(m_scale, at, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(CreateOkCancel());

    m_scale->setText(ShownDouble(GetLtypeScale(*m_document)));
    // A flag of its own marks the first entity, because a null pointer already means that the
    // entities differ. Layers A, B, A run as A, null, null: the third is compared with null and
    // cannot bring A back.
    bool first = true;
    bool drawingAllowed = true;
    bool layerAllowed = true;
    bool ltypeAllowed = true;
    bool colourAllowed = true;
    WalkSelection(*m_document, [&](qor::CEnt& ent) {
        if (first) {
            m_drawing = ent.GetDrawing();
            m_layer = ent.GetLayer();
            m_ltype = ent.GetLtype();
            m_colour = ent.GetColor();
            first = false;
        } else {
            if (ent.GetDrawing() != m_drawing)
                m_drawing = nullptr;
            if (ent.GetLayer() != m_layer) {
                m_layer = nullptr;
                m_layersDiffer = true;
            }
            if (ent.GetLtype() != m_ltype)
                m_ltype = nullptr;
            if (ent.GetColor() != m_colour)
                m_colour = kVaries;
        }
        // One entity that refuses is enough to disable the button for the whole selection. An
        // entity without a drawing is judged by CanChangeEntDrawing alone.
        drawingAllowed = drawingAllowed && CanChangeEntDrawing(ent) &&
                         (!ent.GetDrawing() || ent.GetDrawing()->CanBeChangedFromEnt());
        layerAllowed = layerAllowed && CanChangeEntLayer(ent);
        ltypeAllowed = ltypeAllowed && CanChangeEntLtype(ent);
        // The colour obeys the same right here as in every other editor.
        colourAllowed = colourAllowed && EntGrants(ent, qor::right::ColorRow);
    });
    // With an empty selection the permissions stay true and the names show as varying; OK then
    // changes only the global scale.
    Control(Ids::kDrawingButton)->setEnabled(drawingAllowed);
    Control(Ids::kLayerButton)->setEnabled(layerAllowed);
    Control(Ids::kLtypeButton)->setEnabled(ltypeAllowed);
    Control(Ids::kColorButton)->setEnabled(colourAllowed);
    ShowChoices();
}

std::int16_t CPropertyMultiDialog::SwatchLayerColour() const
{
    return m_layer ? m_layer->GetColor() : kVariesShown;
}

void CPropertyMultiDialog::ShowChoices()
{
    Control<QLabel>(Ids::kDrawingName)->setText(NameOr(m_drawing));
    Control<QLabel>(Ids::kLayerName)->setText(NameOr(m_layer));
    Control<QLabel>(Ids::kLtypeName)->setText(NameOr(m_ltype));
    Control<QLabel>(Ids::kColorName)
        ->setText(m_colour == kVaries ? QStr(Str::PropDlgVaries) : QStr(qor::CColors::GetInstance()[m_colour]));
    m_swatch->SetLayerColor(SwatchLayerColour());
    m_swatch->SetColor(m_colour);
}

void CPropertyMultiDialog::OnDrawingButton()
{
    // A null result puts the property back to varying, so OnOK leaves it alone on each entity.
    if (qor::CDrawing* chosen = RunSelectDrawingDialog(this, *m_document, m_drawing); chosen != m_drawing) {
        m_drawing = chosen;
        ShowChoices();
    }
}

void CPropertyMultiDialog::OnColorButton()
{
    // Differing colours open the chooser at 256, but m_colour stays -1 unless the dialog ends with
    // Ok. Confirming 256 makes it a real choice, which OnOK writes to the entities that have
    // another colour.
    CQUORColorDialog dialog(this, m_document, m_colour == kVaries ? kByLayer : m_colour, SwatchLayerColour(),
                            kBlockColour, true);
    if (dialog.doModal() != krt::id::Ok)
        return;
    m_colour = dialog.GetColor();
    ShowChoices();
}

void CPropertyMultiDialog::OnLayerButton()
{
    if (qor::CLayer* chosen = RunSelectLayerDialog(this, *m_document, m_layer); chosen != m_layer) {
        m_layer = chosen;
        ShowChoices();
    }
}

void CPropertyMultiDialog::OnLtypeButton()
{
    if (qor::CLtype* chosen = RunSelectLtypeDialog(this, *m_document, m_ltype); chosen != m_ltype) {
        m_ltype = chosen;
        ShowChoices();
    }
}

void CPropertyMultiDialog::OnOK()
{
    // Only the first 29 characters are parsed. The test below is a negated range so that a NaN is
    // refused too, along with 0, -2 and 1e100 itself.
    const double scale = krt::krt_atof(m_scale->text().left(kMaxScaleText).toStdString());
    // Bounded above as every typed number is: an overflowing exponent must not give an infinite scale.
    if (!(scale > 0 && scale < kLargestScale)) {
        RefuseField(*m_scale, qor::LoadStr(Str::LtScaleNotPositive), qor::LoadStr(Str::Warning));
        return;
    }
    CQUOR& document = *m_document;
    // Both brackets stay open until the function returns, and so enclose the scale, the entity
    // changes and the deselection.
    const krt::CEventBracket bracket(document.GetQuorSourceEvent());
    const krt::CEventBracket tables(&document.GetData()->GetDataTables().GetDataTablesSourceEvent());
    // Read before the write below: the undo record and the final test for a change both need the
    // old scale.
    const double replaced = GetLtypeScale(document);
    SetLtypeScale(document, scale);
    // Stays null when no undo is wanted. AddChange gets the raw pointer through release(); a
    // record that is not handed over is deleted here.
    std::unique_ptr<CPropertyMultiCmdExecuted> record;
    if (m_recordUndo)
        record = std::make_unique<CPropertyMultiCmdExecuted>(&document, replaced);
    IEventNotify& host = document.GetEventNotify();
    IOperation* op = document.GetActiveOperation();
    // A copy: the selection may change while entities change.
    qor::CEntCollection ents;
    ents.AddAll(GetSelectedEntCollection(document));
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext()) {
        // A refusal skips this entity alone, and without an active operation nobody is asked. The
        // global scale is already set by now and does not depend on the answer.
        if (op && !host.entityModify(*op, *ent))
            continue;
        // Taken once, just before the first write, so it holds the state before all of this
        // entity's changes. With layer B and colour 1 chosen, an entity on layer A with colour 1
        // gets one memento and one SetLayer.
        krt::Ref<krt::IMemento> before;
        auto change = [&](bool differs, auto&& write) {
            if (!differs)
                return;
            if (!before)
                before = ent->CreateMemento();
            write();
        };
        // Null, or -1 for the colour, means that there is nothing to write. Each comparison runs
        // after the writes above it and sees the entity as they left it.
        change(m_drawing && m_drawing != ent->GetDrawing(), [&] { ent->ChangeDrawing(m_drawing); });
        change(m_layer && m_layer != ent->GetLayer(), [&] { ent->SetLayer(m_layer); });
        change(m_ltype && m_ltype != ent->GetLtype(), [&] { ent->SetLtype(m_ltype); });
        change(m_colour != kVaries && m_colour != ent->GetColor(), [&] { ent->SetColor(m_colour); });
        // No memento means no write, hence neither a notification nor an entry in the record.
        if (!before)
            continue;
        if (op)
            host.entityModified(*op, *ent);
        if (record)
            record->add(ent, before);
    }
    // A run that changed nothing leaves no undo step that would do nothing.
    if (record && (record->SomethingHappened() || GetLtypeScale(document) != replaced))
        document.AddChange(record.release());
    // OK and Cancel both clear the selection; here it waits until the entities are changed and the
    // undo step is handed over.
    NtfyDeselectAll(document);
    CQUORDialog::OnOK();
}

void CPropertyMultiDialog::OnCancel()
{
    NtfyDeselectAll(*m_document);
    CQUORDialog::OnCancel();
}

// --- the undo record

CPropertyMultiCmdExecuted::CPropertyMultiCmdExecuted(CQUOR* quor, double replacedScale)
    : CChangeEntitiesCmdExecuted(quor), m_scale(replacedScale)
{}

// Its own inverse, so undo and redo share it. After a change from 1 to 2.5 the record holds 1;
// undo sets 1 and keeps 2.5, redo sets 2.5 and keeps 1.
void CPropertyMultiCmdExecuted::SwapScale()
{
    const double current = GetLtypeScale(*GetQUOR());
    SetLtypeScale(*GetQUOR(), m_scale);
    m_scale = current;
}

void CPropertyMultiCmdExecuted::DoCADUndo()
{
    const krt::CEventBracket change(GetQUOR()->GetQuorSourceEvent());
    SwapScale();
    CChangeEntitiesCmdExecuted::DoCADUndo();
}

void CPropertyMultiCmdExecuted::DoCADRedo()
{
    // The same swap as in undo, which gives the right scale as long as undo and redo alternate.
    const krt::CEventBracket change(GetQUOR()->GetQuorSourceEvent());
    SwapScale();
    CChangeEntitiesCmdExecuted::DoCADRedo();
}
