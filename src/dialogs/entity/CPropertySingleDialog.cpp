/*
 * Runs the property dialog of one entity, from building the controls to writing the result back.
 * The constructor copies the common values into members, the choosers change only these copies,
 * and CommitToEntity writes them together with the kind's own values once the host agrees. OnOK
 * and HandOver both check the fields, end the dialog and then commit; a pick button goes through
 * HandOver and afterwards records the base point. Derived kinds plug in through virtual methods,
 * so controls are looked up by id and may be missing.
 */
#include "dialogs/entity/CPropertySingleDialog.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntityRules.h"
#include "dialogs/entity/EntityPickers.h"
#include "operations/base/IOperation.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CColors.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using krt::geom::PNT_3D;
using qor::Str;

namespace {

constexpr std::int16_t kByLayer = 256;
constexpr std::int16_t kBlockColour = 7;

std::int16_t LayerColour(const qor::CLayer* layer)
{
    return layer ? layer->GetColor() : kBlockColour;
}

} // namespace

// Takes working copies of the common values, so the choosers leave the entity alone until
// CommitToEntity. ent is dereferenced at once and must not be null.
CPropertySingleDialog::CPropertySingleDialog(CQUOR* document, qor::CEnt* ent, QWidget* parent, std::uint32_t templateId,
                                             Str caption, bool showHandle, bool showDrawing)
    : CQUORDialog(parent, templateId), m_drawing(ent->GetDrawing()), m_layer(ent->GetLayer()), m_ltype(ent->GetLtype()),
      m_colour(ent->GetColor()), m_document(document), m_ent(ent), m_showHandle(showHandle), m_showDrawing(showDrawing)
{
    setWindowTitle(QStr(caption));
}

CPropertySingleDialog::~CPropertySingleDialog() = default;

void CPropertySingleDialog::SetPickedPoint(const PNT_3D&) {}

void CPropertySingleDialog::UpdateEntity() {}

bool CPropertySingleDialog::ValidateFields()
{
    // The form exists only once setupWindow has run, so no check may come earlier.
    return m_form->Validate();
}

const krt::geom::CRightRefSys& CPropertySingleDialog::Ucs() const
{
    return GetCurUcsRefSys(*m_document);
}

const IAngleConverter& CPropertySingleDialog::Angles() const
{
    return GetAngleConverter(*m_document);
}

QLabel* CPropertySingleDialog::Label(std::uint32_t id) const
{
    return Control<QLabel>(id);
}

void CPropertySingleDialog::setupWindow()
{
    auto* columns = new QHBoxLayout;
    auto* own = new QVBoxLayout;
    m_form = std::make_unique<CPropertyForm>(*m_document, *this, *own);
    // The order from here on matters: the controls must exist before ShowCommonValues and
    // ApplyRights look them up by id, and LoadFields comes last, so a kind can overrule what the
    // base has shown.
    BuildFields(*m_form);
    own->addStretch(1);
    columns->addLayout(own, 1);
    if (QWidget* common = BuildCommonBlock())
        columns->addWidget(common, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(CreateOkCancel());
    ShowCommonValues();
    ApplyRights();
    LoadFields();
}

QWidget* CPropertySingleDialog::BuildCommonBlock()
{
    auto* group = new QGroupBox(QStr(Str::PropDlgCommonGroup), this);
    auto* grid = new QGridLayout(group);
    // Shared by reference with both helpers: button fills column 0 and shown, by default, column 1
    // of the current row, so row moves on only after both.
    int row = 0;
    auto button = [&](std::uint32_t id, Str text) {
        auto* b = new QPushButton(QStr(text), group);
        SetControlId(b, id);
        grid->addWidget(b, row, 0);
        return b;
    };
    auto shown = [&](std::uint32_t id, int column = 1) {
        auto* label = new QLabel(group);
        SetControlId(label, id);
        label->setMinimumWidth(120);
        grid->addWidget(label, row, column);
        return label;
    };
    connect(button(kDrawingButton, Str::PropDlgDrawing), &QPushButton::clicked, this, [this] { OnDrawingButton(); });
    if (m_showDrawing)
        shown(kDrawingName);
    ++row;
    connect(button(kColorButton, Str::PropDlgColor), &QPushButton::clicked, this, [this] { OnColorButton(); });
    auto* colour = new QHBoxLayout;
    m_swatch = new CQUOREntColorStatic(m_document, group, 0, 0, kBlockColour);
    SetControlId(m_swatch, kSwatch);
    m_swatch->setFixedSize(24, 16);
    colour->addWidget(m_swatch);
    auto* colourName = new QLabel(group);
    SetControlId(colourName, kColorName);
    colour->addWidget(colourName, 1);
    grid->addLayout(colour, row++, 1);
    connect(button(kLayerButton, Str::PropDlgLayer), &QPushButton::clicked, this, [this] { OnLayerButton(); });
    shown(kLayerName);
    ++row;
    connect(button(kLtypeButton, Str::PropDlgLtype), &QPushButton::clicked, this, [this] { OnLtypeButton(); });
    shown(kLtypeName);
    ++row;
    if (m_showHandle) {
        grid->addWidget(new QLabel(QStr(Str::PropDlgHandle), group), row, 0);
        shown(kHandle);
        ++row;
    }
    // The scale is shown in a label, not an edit, and CommitToEntity does not write it itself.
    grid->addWidget(new QLabel(QStr(Str::PropDlgLtScale), group), row, 0);
    shown(kLtScale);
    return group;
}

// Skips the controls it does not find, because an overriding BuildCommonBlock may show only some:
// the match dialog has a layer name but no handle.
void CPropertySingleDialog::ShowCommonValues()
{
    if (QLabel* scale = Label(kLtScale))
        scale->setText(ShownDouble(m_ent->GetLtScale()));
    if (QLabel* handle = Label(kHandle); handle && m_showHandle)
        handle->setText(QString::number(static_cast<std::uint32_t>(m_ent->GetHandle())));
    if (QLabel* drawing = Label(kDrawingName); drawing && m_showDrawing)
        drawing->setText(m_drawing ? QStr(m_drawing->GetName()) : QString());
    if (QLabel* layer = Label(kLayerName))
        layer->setText(m_layer ? QStr(m_layer->GetName()) : QString());
    if (QLabel* ltype = Label(kLtypeName))
        ltype->setText(m_ltype ? QStr(m_ltype->GetName()) : QString());
    if (QLabel* colour = Label(kColorName))
        colour->setText(QStr(qor::CColors::GetInstance()[m_colour]));
    // BuildCommonBlock sets m_swatch itself; another layout only gives its swatch the id, and it
    // is picked up here. The cast yields null when the control is absent or of another type.
    if (!m_swatch)
        m_swatch = dynamic_cast<CQUOREntColorStatic*>(Control(kSwatch));
    if (m_swatch) {
        m_swatch->SetLayerColor(LayerColour(m_layer));
        m_swatch->SetColor(m_colour);
    }
}

void CPropertySingleDialog::ApplyRights()
{
    // The flag passed is the permission: true keeps the button enabled. A layout without the
    // button is skipped.
    const auto disable = [this](std::uint32_t id, bool allowed) {
        if (QWidget* button = Control(id))
            button->setEnabled(allowed);
    };
    disable(kDrawingButton, CanChangeEntDrawing(*m_ent));
    disable(kColorButton, EntGrants(*m_ent, qor::right::ColorRow));
    disable(kLayerButton, CanChangeEntLayer(*m_ent));
    disable(kLtypeButton, CanChangeEntLtype(*m_ent));
}

void CPropertySingleDialog::OnDrawingButton()
{
    qor::CDrawing* chosen = RunSelectDrawingDialog(this, *m_document, m_drawing);
    if (chosen == m_drawing)
        return;
    m_drawing = chosen;
    // The label is not built when m_showDrawing is false, though the button is.
    if (QLabel* name = Label(kDrawingName))
        name->setText(m_drawing ? QStr(m_drawing->GetName()) : QString());
}

void CPropertySingleDialog::OnColorButton()
{
    CQUORColorDialog dialog(this, m_document, m_colour, LayerColour(m_layer), kBlockColour, true);
    if (dialog.doModal() != krt::id::Ok)
        return;
    m_colour = dialog.GetColor();
    Label(kColorName)->setText(QStr(qor::CColors::GetInstance()[m_colour]));
    m_swatch->SetColor(m_colour);
}

void CPropertySingleDialog::OnLayerButton()
{
    qor::CLayer* chosen = RunSelectLayerDialog(this, *m_document, m_layer);
    if (chosen == m_layer)
        return;
    // A null layer shows an empty name and is passed over at commit, so the entity then keeps the
    // layer it has; the linetype works the same way.
    m_layer = chosen;
    Label(kLayerName)->setText(m_layer ? QStr(m_layer->GetName()) : QString());
    if (m_colour == kByLayer)
        m_swatch->SetLayerColor(LayerColour(m_layer));
}

void CPropertySingleDialog::OnLtypeButton()
{
    qor::CLtype* chosen = RunSelectLtypeDialog(this, *m_document, m_ltype);
    if (chosen == m_ltype)
        return;
    m_ltype = chosen;
    Label(kLtypeName)->setText(m_ltype ? QStr(m_ltype->GetName()) : QString());
}

void CPropertySingleDialog::OnOK()
{
    if (!ValidateFields())
        return;
    // The dialog ends before the host is asked. If the host then refuses, the edits are not
    // written, and HostAgreed() is how a caller learns of it.
    CQUORDialog::OnOK();
    CommitToEntity();
}

bool CPropertySingleDialog::CommitToEntity()
{
    IEventNotify& host = m_document->GetEventNotify();
    IOperation* op = m_document->GetActiveOperation();
    // Without an active operation nobody is asked and the commit counts as agreed.
    m_hostAgreed = !op || host.entityModify(*op, *m_ent);
    if (!m_hostAgreed)
        return false;
    const krt::CEventBracket document(m_document->GetQuorSourceEvent());
    const krt::CEventBracket tables(&m_document->GetData()->GetDataTables().GetDataTablesSourceEvent());
    // Only the drawing is compared first; layer, linetype and colour are written even when equal.
    // A null pointer leaves the entity's own value.
    if (m_drawing && m_drawing != m_ent->GetDrawing())
        m_ent->ChangeDrawing(m_drawing);
    if (m_layer)
        m_ent->SetLayer(m_layer);
    if (m_ltype)
        m_ent->SetLtype(m_ltype);
    m_ent->SetColor(m_colour);
    // Runs inside the brackets and after the common values, so the kind's own writes come last and
    // entityModified follows when all are in place.
    UpdateEntity();
    if (op)
        host.entityModified(*op, *m_ent);
    return true;
}

void CPropertySingleDialog::PickPoint(const std::function<PNT_3D()>& basePoint)
{
    // The base point is asked for after the commit, so a kind that reads its entity gives the new
    // position: a centre edited from (0, 0) to (5, 0) yields (5, 0) if the host agreed.
    if (HandOver(kPickPoint))
        m_pickBase = basePoint();
}

bool CPropertySingleDialog::HandOver(int code)
{
    // Comes before the checks, so that they run on what it has stored.
    StoreFocusedEdit();
    if (!ValidateFields())
        return false;
    EndDialog(code);
    // The result is dropped: the true below means that the fields passed, and a refusal by the
    // host shows only in HostAgreed().
    CommitToEntity();
    return true;
}

void CPropertySingleDialog::ConnectPick(QPushButton* button, std::function<PNT_3D()> basePoint)
{
    // basePoint is moved into the handler because it is called on a later click, after this
    // function has returned. The dialog is the context object, so the connection ends with it.
    connect(button, &QPushButton::clicked, this, [this, basePoint = std::move(basePoint)] { PickPoint(basePoint); });
}
