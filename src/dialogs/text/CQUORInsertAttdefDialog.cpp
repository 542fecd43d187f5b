#include "dialogs/text/CQUORInsertAttdefDialog.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/text/TextFields.h"
#include "dialogs/text/TextPlacement.h"
#include "platform/kit/Numbers.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CStyle.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

constexpr int kMaxTag = 127;

double PlainNumber(const QLineEdit& edit)
{
    return ReadFieldNumber(KStr(edit.text()).view()).value_or(0.0);
}

const krt::geom::VECTOR_3D& ExtrusionOf(const qor::CEnt& ent)
{
    return ent.HasExtrusion() ? ent.GetExtrusion() : krt::geom::VECTOR_3D::VctZAxis;
}

} // namespace

CQUORInsertAttdefDialog::CQUORInsertAttdefDialog(QWidget* parent, CQUOR& document, qor::TEXT_3D* text,
                                                 krt::String* value, krt::String* prompt, unsigned* flags)
    : CQUORDialog(parent, kTemplate), m_document(document), m_text(text), m_value(value), m_prompt(prompt),
      m_flags(flags), m_invisible(Named(new QCheckBox(QStr(Str::AttdefInvisible), this), kInvisible)),
      m_constant(Named(new QCheckBox(QStr(Str::AttdefConstant), this), kConstant)),
      m_preset(Named(new QCheckBox(QStr(Str::AttdefPreset), this), kPreset)),
      m_tagEdit(Named(new QLineEdit(this), kTag)),
      m_promptLabel(Named(new QLabel(QStr(Str::AttdefPrompt), this), kPromptLabel)),
      m_promptEdit(Named(new QLineEdit(this), kPrompt)), m_valueEdit(Named(new QLineEdit(this), kValue)),
      m_pick(Named(new QPushButton(QStr(Str::AttdefPickPoint), this), kPickPoint)),
      m_axisLabels{Named(new QLabel(this), kXLabel), Named(new QLabel(this), kYLabel),
                   Named(new QLabel(this), kZLabel)},
      m_axes{Named(new QLineEdit(this), kX), Named(new QLineEdit(this), kY), Named(new QLineEdit(this), kZ)},
      m_optionLabels{Named(new QLabel(QStr(Str::AttdefJustified), this), kJustLabel),
                     Named(new QLabel(QStr(Str::AttdefStyle), this), kStyleLabel),
                     Named(new QLabel(QStr(Str::DlgHeight), this), kHeightLabel),
                     Named(new QLabel(QStr(Str::DlgRotation), this), kRotationLabel)},
      m_justification(Named(new QComboBox(this), kJustification)), m_style(Named(new QComboBox(this), kStyle)),
      m_height(Named(new QLineEdit(this), kHeight)), m_rotation(Named(new QLineEdit(this), kRotation)),
      m_alignBelow(Named(new QCheckBox(QStr(Str::AttdefAlignBelow), this), kAlignBelow)),
      m_upsideDown(Named(new QCheckBox(QStr(Str::TextUpsideDown), this), kUpsideDown)),
      m_backward(Named(new QCheckBox(QStr(Str::TextBackward), this), kBackward))
{
    setWindowTitle(QStr(Str::AttdefTitle));
    m_pick->setAutoDefault(false);

    auto* modes = new QGroupBox(QStr(Str::AttdefModeGroup), this);
    auto* modesLayout = new QVBoxLayout(modes);
    for (QCheckBox* box : {m_invisible, m_constant, m_preset})
        modesLayout->addWidget(box);
    modesLayout->addStretch();

    auto* attribute = new QGroupBox(QStr(Str::AttdefAttributeGroup), this);
    auto* attributeLayout = new QGridLayout(attribute);
    attributeLayout->addWidget(new QLabel(QStr(Str::AttdefTag), attribute), 0, 0);
    attributeLayout->addWidget(m_tagEdit, 0, 1);
    attributeLayout->addWidget(m_promptLabel, 1, 0);
    attributeLayout->addWidget(m_promptEdit, 1, 1);
    attributeLayout->addWidget(new QLabel(QStr(Str::AttdefValue), attribute), 2, 0);
    attributeLayout->addWidget(m_valueEdit, 2, 1);
    attributeLayout->setColumnMinimumWidth(1, 220);

    auto* point = new QGroupBox(QStr(Str::InsertPointGroup), this);
    auto* pointLayout = new QGridLayout(point);
    pointLayout->addWidget(m_pick, 0, 0, 1, 2);
    for (int axis = 0; axis < 3; ++axis) {
        pointLayout->addWidget(m_axisLabels[axis], axis + 1, 0);
        pointLayout->addWidget(m_axes[axis], axis + 1, 1);
    }

    auto* options = new QGroupBox(QStr(Str::AttdefTextGroup), this);
    auto* optionsLayout = new QGridLayout(options);
    QWidget* optionFields[4] = {m_justification, m_style, m_height, m_rotation};
    for (int row = 0; row < 4; ++row) {
        optionsLayout->addWidget(m_optionLabels[row], row, 0);
        optionsLayout->addWidget(optionFields[row], row, 1);
    }
    optionsLayout->addWidget(m_upsideDown, 4, 0);
    optionsLayout->addWidget(m_backward, 4, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(modes, 0, 0);
    grid->addWidget(attribute, 0, 1);
    grid->addWidget(point, 1, 0);
    grid->addWidget(options, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_alignBelow);
    layout->addWidget(CreateOkCancel());

    QObject::connect(m_constant, &QCheckBox::toggled, this, [this] { EnableForConstant(); });
    QObject::connect(m_alignBelow, &QCheckBox::toggled, this, [this] { EnableForAlignment(); });
    QObject::connect(m_pick, &QPushButton::clicked, this, [this] {
        ReadFields(false);
        EndDialog(kPickPoint);
    });
}

bool CQUORInsertAttdefDialog::OnInitDialog()
{
    SetDlgItemsAxisNames(m_document, qor::LoadStr(Str::AxisNameLabel), m_axisLabels[0], m_axisLabels[1],
                         m_axisLabels[2]);
    m_tagEdit->setText(QStr(m_text->GetText()));
    m_promptEdit->setText(QStr(*m_prompt));
    m_valueEdit->setText(QStr(*m_value));
    const krt::geom::PNT_3D& point = m_text->GetBasePoint();
    const double coordinates[3] = {point.x, point.y, point.z};
    for (int axis = 0; axis < 3; ++axis)
        ShowCoordinate(m_document, *m_axes[axis], coordinates[axis]);

    // A dialog opened again after a pick shows every option as it was left.
    FillJustificationList(*m_justification);
    m_justification->setCurrentIndex(static_cast<int>(m_text->GetJust()));
    FillStyleList(m_document, *m_style);
    if (const qor::CStyle* style = m_text->GetStyle()) {
        const int index = m_style->findText(QStr(style->GetName()), Qt::MatchFixedString);
        if (index >= 0)
            m_style->setCurrentIndex(index);
    }
    m_height->setText(QStr(krt::ExactDoubleText(m_text->Context().GetHeight())));
    m_rotation->setText(QStr(GetAngleConverter(m_document).RadAngleToString(m_text->Context().GetRotate())));
    m_upsideDown->setChecked(m_text->IsUpsideDown());
    m_backward->setChecked(m_text->IsBackward());

    m_invisible->setChecked((*m_flags & qor::attflag::Invisible) != 0);
    m_constant->setChecked((*m_flags & qor::attflag::Constant) != 0);
    m_preset->setChecked((*m_flags & qor::attflag::Preset) != 0);
    EnableForConstant();

    // Below the previous definition only when there is one in the plane of the current UCS.
    const qor::CEntAttdef* previous = m_document.GetLastAttdefInserted();
    const bool alignable = previous && ExtrusionOf(*previous) == GetCurUcsRefSys(m_document).GetZAxis();
    m_alignBelow->setChecked(false);
    m_alignBelow->setEnabled(alignable);
    EnableForAlignment();
    return true;
}

void CQUORInsertAttdefDialog::EnableForConstant()
{
    const bool prompted = !m_constant->isChecked();
    m_promptEdit->setEnabled(prompted);
    m_promptLabel->setEnabled(prompted);
}

void CQUORInsertAttdefDialog::EnableForAlignment()
{
    const bool free = !IsAligned();
    QWidget* placed[] = {m_pick,          m_justification, m_style,        m_height,  m_rotation,
                         m_upsideDown,    m_backward,      m_axes[0],      m_axes[1], m_axes[2],
                         m_axisLabels[0], m_axisLabels[1], m_axisLabels[2]};
    for (QWidget* control : placed)
        control->setEnabled(free);
    for (QLabel* label : m_optionLabels)
        label->setEnabled(free);
}

bool CQUORInsertAttdefDialog::IsAligned() const
{
    return m_alignBelow->isEnabled() && m_alignBelow->isChecked();
}

bool CQUORInsertAttdefDialog::ReadFields(bool checked)
{
    unsigned flags = 0;
    if (m_invisible->isChecked())
        flags |= qor::attflag::Invisible;
    if (m_constant->isChecked())
        flags |= qor::attflag::Constant;
    if (m_preset->isChecked())
        flags |= qor::attflag::Preset;

    qor::TEXT_3D record = *m_text;
    record.Context().SetText(KStr(m_tagEdit->text().left(kMaxTag)));
    const qor::CEntAttdef* previous = m_document.GetLastAttdefInserted();
    if (IsAligned() && previous) {
        const qor::TEXT_3D& above = previous->GetText();
        const qor::CTextContext& context = above.Context();
        record.SetJust(above.GetJust());
        record.SetFlags(above.GetFlags());
        record.SetStyle(above.GetStyle());
        record.Context().SetHeight(context.GetHeight());
        record.Context().SetOblique(context.GetOblique());
        record.Context().SetWidthFactor(context.GetWidthFactor());
        record.Context().SetRotate(WrapAngle(context.GetRotate()));
        record.SetBasePoint(
            NextTextLine(above.GetBasePoint(), context.GetRotate(), context.GetHeight(), above.GetStyle()));
    } else {
        // A height of 0 or less would make a definition nobody sees.
        double height = PlainNumber(*m_height);
        if (checked && !CheckEditDouble(*m_height, true, &height))
            return false;
        record.SetBasePoint({ReadCoordinate(*m_axes[0]).value_or(0.0), ReadCoordinate(*m_axes[1]).value_or(0.0),
                             ReadCoordinate(*m_axes[2]).value_or(0.0)});
        record.Context().SetHeight(height);
        record.Context().SetRotate(WrapAngle(GetAngleConverter(m_document).UnitsToRadians(PlainNumber(*m_rotation))));
        qor::CStyle* style = SelectedStyle(*m_style);
        record.SetStyle(style);
        record.SetJust(static_cast<qor::TextJust>(std::max(0, m_justification->currentIndex())));
        if (style) {
            record.Context().SetOblique(style->GetOblique());
            record.Context().SetWidthFactor(style->GetWidthFactor());
        }
        std::uint16_t generation = 0;
        if (m_backward->isChecked())
            generation |= qor::textflag::Backward;
        if (m_upsideDown->isChecked())
            generation |= qor::textflag::UpsideDown;
        record.SetFlags(generation);
    }
    *m_text = record;
    *m_prompt = KStr(m_promptEdit->text());
    *m_value = KStr(m_valueEdit->text());
    *m_flags = flags;
    return true;
}

void CQUORInsertAttdefDialog::OnOK()
{
    if (m_tagEdit->text().isEmpty()) {
        RefuseField(*m_tagEdit, qor::LoadStr(Str::AttdefEmptyTag), qor::LoadStr(Str::Warning));
        return;
    }
    if (!ReadFields(true))
        return;
    if (!IsAligned()) {
        const TTextPlane plane = TTextPlane::Current(m_document);
        m_text->SetBasePoint(plane.ToPlane(m_text->GetBasePoint()));
        m_text->Context().SetRotate(WrapAngle(m_text->Context().GetRotate() + plane.ucsAngle));
    }
    CQUORDialog::OnOK();
}
