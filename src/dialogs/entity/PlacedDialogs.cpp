/*
 * Fills and reads back the forms of three kinds of placed object. BuildFields creates the
 * controls, LoadFields copies the entity into them, and UpdateEntity copies the placement,
 * overwrites the members the form covers and hands it back whole. The two inserts keep their
 * insertion point in the entity's own system, so it is converted with m_ecs on every crossing,
 * while the image's point is used in world coordinates as it is. A picked point goes straight to
 * the entity and not to the edits.
 */
#include "dialogs/entity/PlacedDialogs.h"

#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntityRules.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/tables/CBlock.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

using krt::geom::PNT_3D;
using qor::Str;
using Kind = CValueField::Kind;
using Check = CValueField::Check;

namespace {

// These ids are shared by all three dialogs, since each builds its insertion group through
// InsertionField.
constexpr std::uint32_t kPick = 2209;
constexpr std::array<std::uint32_t, 3> kLabels = {4710, 4711, 4712};
constexpr std::array<std::uint32_t, 3> kEdits = {2210, 2211, 2212};

} // namespace

// Has to run in BuildFields before LoadFields or UpdateEntity, which use m_position unchecked. The
// form owns the field; the pointer only refers to it.
CPointField& CPlacedDialog::InsertionField(CPropertyForm& form, std::function<PNT_3D()> basePoint)
{
    form.Group(Str::PropDlgInsertionPoint);
    m_position = &form.Point(kPick, Str::PropDlgPickPoint, kLabels, kEdits);
    ConnectPick(m_position->PickButton(), std::move(basePoint));
    return *m_position;
}

// Shows an empty text when the entity has no block query or the query has no block.
void CPlacedDialog::BlockName(CPropertyForm& form, std::uint32_t id, const qor::CEnt& ent)
{
    form.Group(Str{});
    const qor::IBlockQuery* query = ent.GetBlockQuery();
    const qor::CBlock* block = query ? query->GetBlock() : nullptr;
    form.Shown(Str::PropDlgBlockName, id).setText(block ? QStr(block->GetName()) : QString());
}

// --- block insert

CPropertyInsertDialog::CPropertyInsertDialog(CQUOR* document, qor::CEntInsert* ent, QWidget* parent)
    : CPlacedDialog(document, ent, parent, 10254, Str::PropDlgInsertTitle), m_insert(*ent), m_ecs(ent->GetEcs())
{}

void CPropertyInsertDialog::BuildFields(CPropertyForm& form)
{
    // The point is worked out when the function is called, not here, so it follows an insertion
    // point that has changed since the form was built.
    InsertionField(form, [this] { return m_ecs.ToWorld(m_insert.GetPlacementValues().insertPnt); });
    BlockName(form, 2480, m_insert);
    QLabel* labels[3];
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // The three edits take the ids 2481 to 2483, just below the rotation's 2484. Only zero is
        // refused; a negative scale passes.
        m_scale[axis] = &form.Value(Str{}, 2481 + static_cast<std::uint32_t>(axis), Kind::Number, Check::NonZero);
        // LastLabel gives the label of the newest control only, so it has to be fetched before the
        // next Value call.
        labels[axis] = form.LastLabel();
        krt::GDlg::SetControlId(labels[axis], 4731 + static_cast<std::uint32_t>(axis));
    }
    SetDlgItemsAxisNames(Doc(), qor::LoadStr(Str::ScaleAxisFormat), labels[0], labels[1], labels[2]);
    m_rotation = &form.Value(Str::DlgRotation, 2484, Kind::Direction);
    // An array has at least one column and one row; the count is kept in 16 bits.
    m_columns = &form.Value(Str::PropDlgColumns, 2485, Kind::Count, Check::Range, 1, 65535);
    m_rows = &form.Value(Str::PropDlgRows, 2486, Kind::Count, Check::Range, 1, 65535);
    m_columnSpacing = &form.Value(Str::PropDlgColumnSpacing, 2487, Kind::Number);
    m_rowSpacing = &form.Value(Str::PropDlgRowSpacing, 2488, Kind::Number);
}

void CPropertyInsertDialog::LoadFields()
{
    const qor::TInsertPlacement& p = m_insert.GetPlacementValues();
    m_position->SetWorld(m_ecs.ToWorld(p.insertPnt));
    m_scale[0]->SetValue(p.scaleX);
    m_scale[1]->SetValue(p.scaleY);
    m_scale[2]->SetValue(p.scaleZ);
    m_rotation->SetValue(p.rotation);
    m_columns->SetValue(p.columns);
    m_rows->SetValue(p.rows);
    m_columnSpacing->SetValue(p.columnSpacing);
    m_rowSpacing->SetValue(p.rowSpacing);
}

void CPropertyInsertDialog::UpdateEntity()
{
    // A copy, so members of the placement that have no field here go back unchanged.
    qor::TInsertPlacement p = m_insert.GetPlacementValues();
    p.insertPnt = m_ecs.ToRefSys(m_position->World());
    p.scaleX = m_scale[0]->Value();
    p.scaleY = m_scale[1]->Value();
    p.scaleZ = m_scale[2]->Value();
    p.rotation = m_rotation->Value();
    // The cast loses nothing typed: a Count field takes over only numbers from 0 to 65535, and the
    // Range check refuses 0 as well.
    p.rows = static_cast<std::uint16_t>(m_rows->Value());
    p.columns = static_cast<std::uint16_t>(m_columns->Value());
    p.columnSpacing = m_columnSpacing->Value();
    p.rowSpacing = m_rowSpacing->Value();
    m_insert.SetPlacementValues(p);
}

// Writes the entity and leaves m_position alone; the edits show the new point only when LoadFields
// runs.
void CPropertyInsertDialog::SetPickedPoint(const PNT_3D& world)
{
    m_insert.SetInsertPnt(m_ecs.ToRefSys(world));
}

// --- fixed insert

CPropertyFixedInsertDialog::CPropertyFixedInsertDialog(CQUOR* document, qor::CEntFixedInsert* ent, QWidget* parent)
    : CPlacedDialog(document, ent, parent, 10308, Str::PropDlgInsertTitle), m_insert(*ent), m_ecs(ent->GetEcs())
{}

void CPropertyFixedInsertDialog::BuildFields(CPropertyForm& form)
{
    InsertionField(form, [this] { return m_ecs.ToWorld(m_insert.GetPlacementValues().insertPnt); });
    BlockName(form, 4660, m_insert);
    m_size = &form.Value(Str::PropDlgSize, 4661, Kind::Number);
    m_rotation = &form.Value(Str::DlgRotation, 4662, Kind::Direction);
}

void CPropertyFixedInsertDialog::LoadFields()
{
    m_position->SetWorld(m_ecs.ToWorld(m_insert.GetPlacementValues().insertPnt));
    // One edit stands for the size on both axes, and it shows the X size.
    m_size->SetValue(m_insert.GetSizeX());
    m_rotation->SetValue(m_insert.GetPlacementValues().rotation);
}

void CPropertyFixedInsertDialog::UpdateEntity()
{
    qor::TInsertPlacement p = m_insert.GetPlacementValues();
    p.insertPnt = m_ecs.ToRefSys(m_position->World());
    p.rotation = m_rotation->Value();
    m_insert.SetPlacementValues(p);
    // The comparison can be exact because SetValue keeps the number itself, not its text. An
    // untouched size is therefore not written, and a Y size that differs from X is not levelled by
    // pressing OK; a new size goes to both axes.
    if (m_size->Value() != m_insert.GetSizeX())
        m_insert.SetSize(m_size->Value(), m_size->Value());
}

void CPropertyFixedInsertDialog::SetPickedPoint(const PNT_3D& world)
{
    m_insert.SetInsertPnt(m_ecs.ToRefSys(world));
}

// --- image

CPropertyImageDialog::CPropertyImageDialog(CQUOR* document, qor::CEntImage* ent, QWidget* parent)
    : CPlacedDialog(document, ent, parent, 10828, Str::PropDlgImageTitle), m_image(*ent)
{}

void CPropertyImageDialog::BuildFields(CPropertyForm& form)
{
    InsertionField(form, [this] { return m_image.GetInsertPnt(); });
    form.Group(Str{});
    m_scale = &form.Value(Str{}, 4899, Kind::Number, Check::Positive);
    krt::GDlg::SetControlId(form.LastLabel(), 4731);
    SetDlgItemsAxisNames(Doc(), qor::LoadStr(Str::ScaleAxisFormat), form.LastLabel(), nullptr, nullptr);
    m_rotation = &form.Value(Str::DlgRotation, 4900, Kind::Direction);
    m_width = &form.Value(Str::PenWidth, 4901, Kind::Number, Check::Positive);
    m_height = &form.Value(Str::DlgHeight, 4902, Kind::Number, Check::Positive);
    m_visible = &form.Check(Str::PropVisible, 4903);
    // The three handlers cannot set each other off: `changed` runs only after the user's own edit,
    // never from SetValue.
    m_scale->changed = [this] { FollowScale(); };
    // The typed width becomes a scale, and FollowScale then derives both sizes from it. For a
    // raster of 200 by 100, a width of 50 gives scale 0.25 and height 25. The test for a width of
    // zero keeps the division defined.
    m_width->changed = [this] {
        if (const qor::CRasterImage* raster = m_image.GetImage(); raster && raster->GetWidth())
            m_scale->SetValue(m_width->Value() / raster->GetWidth());
        FollowScale();
    };
    m_height->changed = [this] {
        if (const qor::CRasterImage* raster = m_image.GetImage(); raster && raster->GetHeight())
            m_scale->SetValue(m_height->Value() / raster->GetHeight());
        FollowScale();
    };
}

// The scale is the one source: width and height are always recomputed from it, and UpdateEntity
// reads neither of them.
void CPropertyImageDialog::FollowScale()
{
    const qor::CRasterImage* raster = m_image.GetImage();
    if (!raster)
        return;
    m_width->SetValue(raster->GetWidth() * m_scale->Value());
    m_height->SetValue(raster->GetHeight() * m_scale->Value());
}

void CPropertyImageDialog::LoadFields()
{
    m_position->SetWorld(m_image.GetInsertPnt());
    m_scale->SetValue(m_image.GetImageParams().scaleX);
    m_rotation->SetValue(m_image.GetRotate());
    // Has to follow the loading of the scale, which it multiplies. Without a raster it returns at
    // once and leaves both sizes as they are.
    FollowScale();
    const qor::CRasterImage* raster = m_image.GetImage();
    // Without a raster the box is shown unchecked whatever the entity says, and UpdateEntity then
    // leaves the visibility alone.
    m_visible->setChecked(raster && m_image.IsVisible());
    m_visible->setEnabled(raster != nullptr);
    // Without its picture an image has no size to show or to check.
    m_width->Edit().setEnabled(raster != nullptr);
    m_height->Edit().setEnabled(raster != nullptr);
}

void CPropertyImageDialog::UpdateEntity()
{
    qor::TImagePlacement p = m_image.GetImageParams();
    p.insertPnt = m_position->World();
    // The pixel keeps its shape: both axes follow the scale shown for the first.
    if (p.scaleX != 0.0)
        p.scaleY *= m_scale->Value() / p.scaleX;
    // Has to come after the Y scale, whose factor is taken from the old X scale. With 2 by 1 and 3
    // typed, the factor is 1.5 and the result 3 by 1.5. An old X scale of zero gives no ratio, so
    // Y then stays as it was.
    p.scaleX = m_scale->Value();
    // A rotation within the tolerance of the image's own keeps it exactly.
    if (!SameValue(m_image.GetRotate(), m_rotation->Value()))
        p.rotation = m_rotation->Value();
    // The image is written only if some member of the placement really differs.
    if (!(p == m_image.GetImageParams()))
        m_image.SetImageInfo(m_image.GetImage(), p);
    if (m_image.GetImage() && m_image.IsVisible() != m_visible->isChecked())
        m_image.SetVisible(m_visible->isChecked());
}

// No conversion here: the image takes its insertion point in world coordinates.
void CPropertyImageDialog::SetPickedPoint(const PNT_3D& world)
{
    m_image.SetInsertPnt(world);
}
