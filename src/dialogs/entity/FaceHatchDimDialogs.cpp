/*
 * Edits one 3D face, solid, hatch or dimension through a property dialog. BuildFields creates the
 * controls, LoadFields fills them from the entity and UpdateEntity writes them back, so the first
 * must run before the other two. A point picked in the drawing takes a shorter way: the pick
 * callback notes the vertex number, and SetPickedPoint then changes the entity directly. The solid
 * dialog also holds a working copy of corners and elevation in the solid's own system, and
 * converts it to and from the current UCS as fields are edited.
 */
#include "dialogs/entity/FaceHatchDimDialogs.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/ColorControls.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "view/ICoordConverter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using qor::Str;

namespace {

constexpr Str kVertexGroups[] = {Str::PropDlgPoint1, Str::PropDlgPoint2, Str::PropDlgPoint3, Str::PropDlgPoint4};
// Odd vertices carry the first accelerator of the pick button, even ones the second.
constexpr Str kPickLabels[] = {Str::PropDlgPickPoint, Str::PropDlgPickPoint2, Str::PropDlgPickPoint,
                               Str::PropDlgPickPoint2};

// A solid lies in the UCS's plane when the UCS's Z axis and the solid's extrusion agree within this.
constexpr double kParallel = 0.999999;

} // namespace

// --- 3D face

namespace {
struct FaceVertexIds
{
    std::uint32_t pick;
    std::array<std::uint32_t, 3> labels;
    std::array<std::uint32_t, 3> edits;
    std::uint32_t edge;
    Str edgeLabel;
};
// The entry's position is the vertex and edge number used with the entity: entry 0 goes with
// vertex 0 and edge bit 0. Reordering the entries would tie controls to the wrong vertex.
constexpr FaceVertexIds kFaceIds[] = {
    {3160, {4734, 4738, 4745}, {3161, 3162, 3163}, 3176, Str::PropDlgEdge1},
    {3164, {4735, 4739, 4744}, {3165, 3166, 3167}, 3177, Str::PropDlgEdge2},
    {3168, {4736, 4740, 4743}, {3169, 3170, 3171}, 3178, Str::PropDlgEdge3},
    {3172, {4737, 4741, 4742}, {3173, 3174, 3175}, 3179, Str::PropDlgEdge4},
};
} // namespace

CProperty3DFaceDialog::CProperty3DFaceDialog(CQUOR* document, qor::CEnt3DFace* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10271, Str::PropDlgFaceTitle), m_face(*ent)
{}

void CProperty3DFaceDialog::BuildFields(CPropertyForm& form)
{
    for (std::uint32_t i = 0; i < 4; ++i) {
        const FaceVertexIds& ids = kFaceIds[i];
        // Vertices 0 and 2 open a new row, which lays the four groups out two by two.
        if (i % 2 == 0)
            form.BeginRow();
        form.Group(kVertexGroups[i]);
        m_vertex[i] = &form.Point(ids.pick, kPickLabels[i], ids.labels, ids.edits);
        // The callback notes the vertex for SetPickedPoint and returns its position as the field
        // now holds it, edits included. The index is captured by value because the loop variable
        // is gone when the button is pressed.
        ConnectPick(m_vertex[i]->PickButton(), [this, i] {
            m_picked = i;
            return m_vertex[i]->World();
        });
    }
    form.EndRow();
    form.Group(Str::PropDlgVisibility);
    for (std::uint32_t i = 0; i < 4; ++i)
        m_edge[i] = &form.Check(kFaceIds[i].edgeLabel, kFaceIds[i].edge);
}

void CProperty3DFaceDialog::LoadFields()
{
    for (std::uint32_t i = 0; i < 4; ++i) {
        m_vertex[i]->SetWorld(m_face.GetVertexPos(i));
        m_edge[i]->setChecked(m_face.IsEdgeVisible(i));
    }
}

void CProperty3DFaceDialog::UpdateEntity()
{
    // The low four flag bits mark hidden edges, the reverse of the check boxes. They are cleared
    // and rebuilt while the higher bits are kept: flags 0x13 with just the second edge unchecked
    // become 0x10 | 0x2 = 0x12.
    std::uint32_t invisible = m_face.GetFlags() & ~0xFu;
    std::array<PNT_3D, 4> corners{};
    for (std::uint32_t i = 0; i < 4; ++i) {
        corners[i] = m_vertex[i]->World();
        if (!m_edge[i]->isChecked())
            invisible |= 1u << i;
    }
    m_face.Set3DFace(corners, invisible);
}

void CProperty3DFaceDialog::SetPickedPoint(const PNT_3D& world)
{
    // Moves the vertex noted by the pick callback, in the entity itself; the other vertices and
    // the edge flags are not passed.
    m_face.SetVertexPos(m_picked, world);
}

// --- 2D solid

namespace {
struct SolidVertexIds
{
    std::uint32_t pick;
    std::array<std::uint32_t, 2> labels;
    std::array<std::uint32_t, 2> edits;
};
constexpr SolidVertexIds kSolidIds[] = {
    {4301, {4746, 4750}, {4302, 4303}},
    {4304, {4747, 4751}, {4305, 4306}},
    {4307, {4748, 4752}, {4308, 4309}},
    {4310, {4749, 4753}, {4311, 4312}},
};
} // namespace

CPropertySolidDialog::CPropertySolidDialog(CQUOR* document, qor::CEntSolid* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10299, Str::PropDlgSolidTitle), m_solid(*ent), m_ecs(ent->GetEcs())
{
    // For unit axes this limit allows a tilt of about 0.08 degrees. Axes that point in opposite
    // directions give -1, so a solid seen from behind is not editable although the planes are
    // parallel. The result is fixed when the dialog is constructed.
    m_editable = GetCurUcsRefSys(*document).GetZAxis().Dot(m_ecs.GetZAxis()) > kParallel;
}

void CPropertySolidDialog::BuildFields(CPropertyForm& form)
{
    form.Group(Str::PropElevation);
    m_elevationEdit = &form.Text(Str::PropDlgElevation, 4300);
    QObject::connect(m_elevationEdit, &QLineEdit::editingFinished, this, [this] { OnElevationEdited(); });
    for (std::uint32_t i = 0; i < 4; ++i) {
        const SolidVertexIds& ids = kSolidIds[i];
        if (i % 2 == 0)
            form.BeginRow();
        form.Group(kVertexGroups[i]);
        m_picks[i] = &form.Button(kPickLabels[i], ids.pick);
        // Notes the corner for SetPickedPoint and returns the working corner's world position.
        ConnectPick(m_picks[i], [this, i] {
            m_picked = i;
            return VertexWorld(i);
        });
        QLabel* labels[2];
        for (int axis = 0; axis < 2; ++axis) {
            m_edits[i][axis] = &form.Text(Str{}, ids.edits[axis]);
            labels[axis] = form.LastLabel();
            krt::GDlg::SetControlId(labels[axis], ids.labels[axis]);
            QObject::connect(m_edits[i][axis], &QLineEdit::editingFinished, this,
                             [this, i, axis] { OnVertexEdited(i, axis); });
        }
        // A corner has two fields, so there is no label for a third axis; the shared height has
        // its own elevation field.
        SetDlgItemsAxisNames(Doc(), qor::LoadStr(Str::AxisLabelFormat), labels[0], labels[1], nullptr);
    }
    form.EndRow();
}

PNT_3D CPropertySolidDialog::VertexWorld(std::uint32_t index) const
{
    // Corners are 2D points in the solid's own system, and m_elevation is the z they share. The
    // result depends on both, so both must be loaded first.
    return m_ecs.ToWorld(PNT_3D(m_corners[index].x, m_corners[index].y, m_elevation));
}

void CPropertySolidDialog::LoadFields()
{
    for (std::uint32_t i = 0; i < 4; ++i) {
        m_picks[i]->setEnabled(m_editable);
        for (CFieldEdit* edit : m_edits[i])
            edit->setEnabled(m_editable);
    }
    m_elevationEdit->setEnabled(m_editable);
    // A solid that is not editable keeps empty fields and a zeroed working copy. The other methods
    // test m_editable so that those zeros do not reach the entity.
    if (!m_editable)
        return;
    for (std::uint32_t i = 0; i < 4; ++i)
        m_corners[i] = m_solid.GetCorner(i);
    m_elevation = m_solid.GetElevation();
    // This loop starts after the corners and the elevation are loaded, since VertexWorld needs
    // both.
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::array<QString, 3> texts = FormatUcsCoords(Doc(), VertexWorld(i));
        m_edits[i][0]->Show(texts[0]);
        m_edits[i][1]->Show(texts[1]);
        // UCS and solid are parallel here, so the four corners have practically the same UCS
        // height and one of them is enough for the elevation field.
        if (i == 3)
            m_elevationEdit->Show(texts[2]);
    }
}

void CPropertySolidDialog::OnVertexEdited(std::uint32_t index, int axis)
{
    // Nothing in the working copy changes if the solid is not editable, the text is unchanged,
    // there is no converter or the text cannot be read.
    CFieldEdit& edit = *m_edits[index][static_cast<std::size_t>(axis)];
    const std::optional<QString> text = edit.TakeChange();
    const ICoordConverter* units = GetUnitConverter(Doc());
    double value = 0;
    if (!m_editable || !text || !units || !units->FromString(KStr(*text), value))
        return;
    // The typed number is a UCS coordinate, while the corner is stored in the solid's system. The
    // corner is taken to the UCS, one coordinate is replaced and the point is taken back: typing x
    // = 5 for (2, 3, 1) gives (5, 3, 1). Both local coordinates are stored, because the two
    // systems may be turned against each other and one UCS axis can then change both. The local z
    // is dropped, as the elevation belongs to the whole solid.
    PNT_3D ucs = Ucs().ToRefSys(VertexWorld(index));
    (axis == 0 ? ucs.x : ucs.y) = value;
    const PNT_3D local = m_ecs.ToRefSys(Ucs().ToWorld(ucs));
    m_corners[index] = PNT_2D(local.x, local.y);
    edit.Show(QStr(units->ToString(value)));
}

void CPropertySolidDialog::OnElevationEdited()
{
    const std::optional<QString> text = m_elevationEdit->TakeChange();
    const ICoordConverter* units = GetUnitConverter(Doc());
    double value = 0;
    if (!m_editable || !text || !units || !units->FromString(KStr(*text), value))
        return;
    // The typed height is measured from the UCS origin along its Z axis, so a point at that height
    // is built and its z read in the solid's system. With both Z axes upright, the UCS origin at
    // world height 10 and the solid's system based at 0, typing 2 gives an elevation of 12.
    const PNT_3D world = Ucs().GetOrigin() + Ucs().GetZAxis() * value;
    m_elevation = m_ecs.ToRefSys(world).z;
    m_elevationEdit->Show(QStr(units->ToString(value)));
}

bool CPropertySolidDialog::ValidateFields()
{
    // Fields that were never filled are not checked. Otherwise checking stops at the first field
    // that fails, the corners before the elevation.
    if (!m_editable)
        return true;
    for (const auto& vertex : m_edits)
        for (CFieldEdit* edit : vertex)
            if (!CheckEditUnitValue(Doc(), *edit))
                return false;
    return CheckEditUnitValue(Doc(), *m_elevationEdit);
}

void CPropertySolidDialog::UpdateEntity()
{
    // Without this test the zeroed working copy would overwrite the solid.
    if (m_editable)
        m_solid.SetSolid(m_corners, m_elevation);
}

void CPropertySolidDialog::SetPickedPoint(const PNT_3D& world)
{
    // The picked point's height in the solid's system lifts the whole solid.
    const PNT_3D local = m_ecs.ToRefSys(world);
    // The other three corners come from the entity, not from the working copy, and SetSolid needs
    // all four together.
    std::array<PNT_2D, 4> corners{};
    for (std::uint32_t i = 0; i < 4; ++i)
        corners[i] = m_solid.GetCorner(i);
    corners[m_picked] = PNT_2D(local.x, local.y);
    m_solid.SetSolid(corners, local.z);
}

// --- hatch

CPropertyHatchDialog::CPropertyHatchDialog(CQUOR* document, qor::CEntHatch* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10269, Str::PropDlgHatchTitle), m_hatch(*ent)
{}

void CPropertyHatchDialog::BuildFields(CPropertyForm& form)
{
    m_edit = &form.Button(Str::PropDlgEditHatch, kEditHatch);
    QObject::connect(m_edit, &QPushButton::clicked, this, [this] { HandOver(kEditHatch); });
}

void CPropertyHatchDialog::LoadFields()
{
    // The hatch editor can be opened when the hatch has at least one boundary.
    m_edit->setEnabled(m_hatch.GetBdrys().GetNoBdrys() != 0);
}

// --- dimension

CPropertyDimensionDialog::CPropertyDimensionDialog(CQUOR* document, qor::CEntDimension* ent, QWidget* parent)
    : CPropertySingleDialog(document, ent, parent, 10306, Str::PropDlgDimensionTitle), m_dimension(*ent)
{}

void CPropertyDimensionDialog::BuildFields(CPropertyForm& form)
{
    m_text = &form.Text(Str::PropDlgDimText, 4580);
    m_style = &form.Combo(Str::DlgStyle, 4581);
    m_edit = &form.Button(Str::PropDlgEditDimension, kEditDimStyle);
    QObject::connect(m_edit, &QPushButton::clicked, this, [this] { HandOver(kEditDimStyle); });
}

void CPropertyDimensionDialog::LoadFields()
{
    m_text->Show(QStr(m_dimension.GetTextEntered()));
    qor::CDimStyleTable::CIterator walk(*qor::GetMainDimStyleTable(*Doc().GetData()));
    // The combo entry carries its style's pointer, which UpdateEntity reads back, so no second
    // lookup by name is needed.
    while (qor::CDimStyle* style = walk.GetNext())
        m_style->addItem(QStr(style->GetName()), QVariant::fromValue(static_cast<void*>(style)));
    // The match is exact and case-sensitive. With no base style, or one that is not in the list,
    // the index is -1 and nothing is selected.
    const qor::CDimStyle* base = m_dimension.GetBaseDimStyle();
    m_style->setCurrentIndex(base ? m_style->findText(QStr(base->GetName()), Qt::MatchExactly | Qt::MatchCaseSensitive)
                                  : -1);
}

void CPropertyDimensionDialog::UpdateEntity()
{
    qor::CObjectFactory* factory = Doc().GetData()->GetObjectFactory();
    const krt::String text = KStr(m_text->text());
    // Text and style are written when they differ from the entity's, so confirming without changes
    // calls neither setter.
    if (text.Compare(m_dimension.GetTextEntered()) != 0)
        m_dimension.SetTextEntered(factory, text);
    // Index -1 gives a null style, which leaves the dimension's base style as it is.
    auto* style =
        m_style->currentIndex() >= 0 ? static_cast<qor::CDimStyle*>(m_style->currentData().value<void*>()) : nullptr;
    if (style && style != m_dimension.GetBaseDimStyle())
        m_dimension.SetBaseDimStyle(factory, style);
}
