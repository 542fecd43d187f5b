/*
 * Builds, fills and writes back the property dialogs of a text and of an attribute definition. The
 * shared base class lays out the common fields, loads them from the entity's text record and later
 * turns them back into a record. Points pass through m_ecs both ways: to world coordinates for the
 * field, back to the entity's system for the record. BuildFields must run before LoadFields, which
 * uses the widgets it created. The attribute definition extends both steps and writes tag, prompt
 * and modes beside the record.
 */
#include "dialogs/entity/TextDialogs.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "dialogs/text/TextFields.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

using krt::geom::PNT_3D;
using qor::Str;
using Kind = CValueField::Kind;
using Check = CValueField::Check;

namespace {

// Longest text handed to the entity, counted in QString units: of 600 typed characters the first
// 511 are kept and the rest are dropped without a message.
constexpr std::size_t kMaxText = 511;

// The values match the members of Ids by position, and neighbours share a type, so two exchanged
// numbers still compile and merely give the controls each other's ids.
const CPropertyTextBaseDialog::Ids kTextIds = {
    2400,         {4725, 4726, 4727},  {2401, 2402, 2403},     2404, 2405, 2406, 2407, 2408, 2409, 2410, 4854, 4855,
    Str::DlgText, Str::PropDlgOblique, Str::PropDlgWidthFactor};
const CPropertyTextBaseDialog::Ids kAttdefIds = {2440,
                                                 {4728, 4729, 4730},
                                                 {2441, 2442, 2443},
                                                 2444,
                                                 2445,
                                                 2446,
                                                 2447,
                                                 2448,
                                                 2449,
                                                 2450,
                                                 4857,
                                                 4856,
                                                 Str::PropDlgTag,
                                                 Str::PropDlgOblique2,
                                                 Str::PropDlgWidthFactor2};

// Both bounds are allowed widths: 0.01 passes, 0.005 is refused, and so are 0 and negative
// factors.
constexpr double kMinWidth = 0.01;
constexpr double kMaxWidth = 100.0;

} // namespace

CPropertyTextBaseDialog::CPropertyTextBaseDialog(CQUOR* document, qor::CEntTextBase* ent, QWidget* parent,
                                                 std::uint32_t templateId, Str caption, const Ids& ids)
    : CPropertySingleDialog(document, ent, parent, templateId, caption), m_text(*ent), m_ecs(ent->GetEcs()), m_ids(ids)
{}

void CPropertyTextBaseDialog::BuildFields(CPropertyForm& form)
{
    form.Group(Str::PropDlgPosition);
    m_position = &form.Point(m_ids.pick, Str::PropDlgPickPoint, m_ids.labels, m_ids.edits);
    // The lambda reads the entity's record when it is called, so it gives the stored base point
    // and not one typed in the field since.
    ConnectPick(m_position->PickButton(), [this] { return m_ecs.ToWorld(m_text.GetText().GetBasePoint()); });
    form.Group(Str{});
    m_string = &form.Text(m_ids.textLabel, m_ids.text);
    m_style = &form.Combo(Str::DlgStyle, m_ids.style);
    m_just = &form.Combo(Str::PropDlgJustify, m_ids.just);
    m_height = &form.Value(Str::DlgHeight, m_ids.height, Kind::Number, Check::Positive);
    m_rotation = &form.Value(Str::DlgRotation, m_ids.rotation, Kind::Direction);
    m_oblique = &form.Value(m_ids.obliqueLabel, m_ids.oblique, Kind::Slant, Check::Within85);
    m_width = &form.Value(m_ids.widthLabel, m_ids.width, Kind::Number, Check::Range, kMinWidth, kMaxWidth);
    m_backwards = &form.Check(Str::PropBackward, m_ids.backwards);
    m_upsideDown = &form.Check(Str::PropUpsideDown, m_ids.upsideDown);
}

void CPropertyTextBaseDialog::LoadFields()
{
    const qor::TEXT_3D& record = m_text.GetText();
    m_position->SetWorld(m_ecs.ToWorld(record.GetBasePoint()));
    m_string->Show(QStr(record.GetText()));
    m_height->SetValue(record.Context().GetHeight());
    m_width->SetValue(record.Context().GetWidthFactor());
    m_rotation->SetValue(record.Context().GetRotate());
    m_oblique->SetValue(record.Context().GetOblique());
    FillJustificationList(*m_just);
    // The list index is the TextJust value itself, here and in EditedRecord, so the entries must
    // stand in the order of that enum. The list has to be filled first, as an empty one has no
    // index to select.
    m_just->setCurrentIndex(static_cast<int>(record.GetJust()));
    // Each entry carries the address of its style, which EditedRecord casts back, so the styles
    // must stay alive while the dialog is open.
    qor::CStyleTable::CIterator walk(*qor::GetMainStyleTable(*Doc().GetData()));
    while (qor::CStyle* style = walk.GetNext())
        m_style->addItem(QStr(style->GetName()), QVariant::fromValue(static_cast<void*>(style)));
    // A record without a style, or with a name not in the list, gives index -1: nothing is
    // selected, and EditedRecord then keeps the record's own style.
    m_style->setCurrentIndex(record.GetStyle() ? m_style->findText(QStr(record.GetStyle()->GetName()),
                                                                   Qt::MatchExactly | Qt::MatchCaseSensitive)
                                               : -1);
    m_backwards->setChecked((record.GetFlags() & qor::textflag::Backward) != 0);
    m_upsideDown->setChecked((record.GetFlags() & qor::textflag::UpsideDown) != 0);
}

krt::String CPropertyTextBaseDialog::TypedText(const QLineEdit& edit) const
{
    return KStr(edit.text().left(static_cast<int>(kMaxText)));
}

qor::TEXT_3D CPropertyTextBaseDialog::EditedRecord(const krt::String& text) const
{
    // Starting from a copy of the current record carries over whatever the fields do not cover.
    // The entity itself changes only when a caller passes the result to DoSetText.
    qor::TEXT_3D record = m_text.GetText();
    record.Context().SetText(text);
    record.SetBasePoint(m_ecs.ToRefSys(m_position->World()));
    record.Context().SetHeight(m_height->Value());
    record.Context().SetWidthFactor(m_width->Value());
    record.Context().SetRotate(m_rotation->Value());
    record.Context().SetOblique(m_oblique->Value());
    // The mirror flags the dialog shows; the record's other generation bits stay.
    const std::uint16_t shown = qor::textflag::Backward | qor::textflag::UpsideDown;
    // Both shown bits are cleared before the ticked ones are added: a record with Backward set and
    // only UpsideDown ticked ends with UpsideDown alone, next to its other bits.
    record.SetFlags(static_cast<std::uint16_t>((record.GetFlags() & ~shown) |
                                               (m_backwards->isChecked() ? qor::textflag::Backward : 0) |
                                               (m_upsideDown->isChecked() ? qor::textflag::UpsideDown : 0)));
    if (m_style->currentIndex() >= 0)
        record.SetStyle(static_cast<qor::CStyle*>(m_style->currentData().value<void*>()));
    // No selection is index -1, which max raises to 0, so the cast takes the first entry and not a
    // negative value.
    record.SetJust(static_cast<qor::TextJust>(std::max(0, m_just->currentIndex())));
    return record;
}

void CPropertyTextBaseDialog::SetPickedPoint(const PNT_3D& world)
{
    // Only the base point differs from the stored record, so other values typed but not yet
    // written stay out of the entity.
    qor::TEXT_3D record = m_text.GetText();
    record.SetBasePoint(m_ecs.ToRefSys(world));
    m_text.DoSetText(record);
}

// --- text

CPropertyTextDialog::CPropertyTextDialog(CQUOR* document, qor::CEntTextBase* ent, QWidget* parent)
    : CPropertyTextBaseDialog(document, ent, parent, 10252, Str::PropDlgTextTitle, kTextIds)
{}

void CPropertyTextDialog::UpdateEntity()
{
    m_text.DoSetText(EditedRecord(TypedText(*m_string)));
}

// --- attribute definition

CPropertyAttdefDialog::CPropertyAttdefDialog(CQUOR* document, qor::CEntAttdef* ent, QWidget* parent)
    : CPropertyTextBaseDialog(document, ent, parent, 10253, Str::PropDlgAttdefTitle, kAttdefIds), m_attdef(*ent)
{}

void CPropertyAttdefDialog::BuildFields(CPropertyForm& form)
{
    // The base class leaves its last group open and the prompt and value rows continue it, so this
    // call has to come first.
    CPropertyTextBaseDialog::BuildFields(form);
    m_prompt = &form.Text(Str::PropDlgPrompt, 2451);
    m_value = &form.Text(Str::QsValue, 2452);
    form.Group(Str::PropDlgMode);
    m_invisible = &form.Check(Str::PropDlgInvisible, 2453);
    m_constant = &form.Check(Str::PropDlgConstant, 2454);
    m_preset = &form.Check(Str::PropDlgPreset, 2455);
}

void CPropertyAttdefDialog::LoadFields()
{
    CPropertyTextBaseDialog::LoadFields();
    // The base class has just put the record's text into m_string, which holds the tag in this
    // dialog, so the tag must be shown after it. The record's text goes to m_value.
    m_string->Show(QStr(m_attdef.GetTag()));
    m_prompt->Show(QStr(m_attdef.GetPrompt()));
    m_value->Show(QStr(m_attdef.GetText().GetText()));
    const std::uint32_t modes = m_attdef.GetAttFlags();
    m_invisible->setChecked((modes & qor::attflag::Invisible) != 0);
    m_constant->setChecked((modes & qor::attflag::Constant) != 0);
    m_preset->setChecked((modes & qor::attflag::Preset) != 0);
}

void CPropertyAttdefDialog::UpdateEntity()
{
    // The modes the dialog shows; bits it does not show (verify) stay as they were.
    constexpr std::uint32_t kShown = qor::attflag::Invisible | qor::attflag::Constant | qor::attflag::Preset;
    const std::uint32_t modes =
        (m_attdef.GetAttFlags() & ~kShown) | (m_invisible->isChecked() ? qor::attflag::Invisible : 0) |
        (m_constant->isChecked() ? qor::attflag::Constant : 0) | (m_preset->isChecked() ? qor::attflag::Preset : 0);
    // Lives to the end of the method, so that both writes below fall within its lifetime.
    const qor::CModifyingEnt scope(m_attdef);
    m_attdef.DoSetText(EditedRecord(TypedText(*m_value)));
    m_attdef.SetAttdef(TypedText(*m_string), TypedText(*m_prompt), modes);
}
