// The cursor tracking of the numeric fields, the constraint of locked fields and the dotted dimension preview.
#include "prompt/dyninput/CDynWindowSet.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/exchange/linetypes/CLtypeLoader.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/SpecialFolders.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/dyninput/DynGeometry.h"
#include "prompt/protocol/CPromptState.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

constexpr double kPi = std::numbers::pi;
// The points the angle arc is cut into to find where its field sits.
constexpr std::uint32_t kArcPoints = 64;

const CSystemVars& Vars()
{
    return CSystemVars::GetInstance();
}

// The tolerance grows with b: at b = 1000 it is about 1e-9, near zero 1e-12. Infinities are
// compared directly, since their difference would be NaN; a NaN equals nothing.
bool Same(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    return std::fabs(a - b) <= std::fabs(b) * 1e-12 + 1e-12;
}

} // namespace

// --- geometry without windows

krt::geom::LINE_3D OffsetSegment(const PNT_3D& p0, const PNT_3D& p1, double d)
{
    double ux = p1.x - p0.x;
    double uy = p1.y - p0.y;
    double length = std::hypot(ux, uy);
    // A segment along z has no length in the plane. Its 3D length only avoids a division by zero
    // here: ux and uy stay about 0, so such a segment is not moved.
    if (length <= 1e-12)
        length = p0.dist(p1);
    // Two equal points have no direction at all. The fixed 0.1 is not scaled to unit length, so d
    // = 10 moves the point by (1, -1).
    if (length <= 1e-12) {
        ux = uy = 0.1;
    } else {
        ux /= length;
        uy /= length;
    }
    // (uy, -ux) is the direction turned a quarter to the right: the segment (0,0) to (4,0) with d
    // = 2 becomes (0,-2) to (4,-2).
    const double dx = uy * d;
    const double dy = -ux * d;
    return {PNT_3D(p0.x + dx, p0.y + dy, p0.z), PNT_3D(p1.x + dx, p1.y + dy, p1.z)};
}

// The direction is taken from base in both cases; absolute changes only where the length is laid
// off. With base (1,1), p (1,5) and length 3 the result is (1,4), or (0,3) with absolute entry.
void ApplyLengthConstraint(PNT_3D& p, const PNT_3D& base, double length, bool absolute)
{
    // The sign is dropped, because the side comes from where p lies: -3 and 3 give the same point.
    const double d = std::fabs(length);
    const double a = base.angle(p);
    p.x = d * std::cos(a);
    p.y = d * std::sin(a);
    if (!absolute) {
        p.x += base.x;
        p.y += base.y;
        p.z = base.z;
    }
}

// The distance is the 3D one but is laid off flat at the centre's height: centre (0,0,0), p
// (3,0,4) and a quarter turn give (0,5,0).
void ApplyAngleConstraint(PNT_3D& p, const PNT_3D& centre, double radians)
{
    const double d = centre.dist(p);
    p = PNT_3D(centre.x + d * std::cos(radians), centre.y + d * std::sin(radians), centre.z);
}

std::vector<PNT_3D> ArcPoints(const PNT_3D& centre, double radius, double from, double to, std::uint32_t n)
{
    std::vector<PNT_3D> points;
    // The test on n keeps n - 1 from being zero below, and the negated comparison turns away a NaN
    // radius too. Callers must expect an empty result.
    if (n < 2 || !(radius > 0.0))
        return points;
    points.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double t = from + (to - from) * i / (n - 1);
        points.emplace_back(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t), centre.z);
    }
    return points;
}

QPoint ToLogicalScreen(QPoint device, const QWidget& widget)
{
    const double ratio = widget.devicePixelRatioF();
    // At a ratio of 1.5 the device point (300, 150) becomes (200, 100).
    return ratio == 1.0 ? device : QPoint(qRound(device.x() / ratio), qRound(device.y() / ratio));
}

// --- the input plane and the last point

krt::geom::CRefSys CDynWindowSet::InputPlane() const
{
    const CQUOR* controller = Controller();
    if (!controller)
        return {};
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(*controller);
    if (const CQUORView* view = ActiveView()) {
        const krt::geom::CLeftRefSys viewSys = GetViewSys(*view);
        // When the two z axes are perpendicular, the view looks along the UCS plane and sees it
        // edge on, so the view's own plane takes its place. A front view of a UCS with z up is
        // such a case.
        if (std::fabs(ucs.GetZAxis().Dot(viewSys.GetZAxis())) <= 1e-12)
            return viewSys;
    }
    return ucs;
}

// Empty without a prompt, a running operation or a selected point; the count test also protects
// the index count - 1. The result is in input plane coordinates, so it may be compared with
// trackedPoint but not with world points.
std::optional<PNT_3D> CDynWindowSet::LastPointInPlane() const
{
    const IOperation* op = promptState ? Operation() : nullptr;
    if (!op || op->GetNoOperation() == 0 || op->GetNoPntSelected() == 0)
        return std::nullopt;
    return InputPlane().ToRefSys(op->GetPntSelected(op->GetNoPntSelected() - 1));
}

// A prefix in the first field decides before the setting does; the setting counts only when
// neither prefix is there.
bool CDynWindowSet::IsRelativeEntry() const
{
    const CDynDlgEditDouble& first = *m_firstEdit;
    return first.HasRelativePrefix() || (!first.HasAbsolutePrefix() && !Vars().HasAbsoluteDynPnt());
}

// --- tracking

namespace {

// The field's value as a length (prefixes allowed) or an angle in radians.
std::optional<double> LengthOf(CDynDlgEditDouble& field)
{
    double value = 0.0;
    // No value when the text cannot be read as a number, so that the callers leave the constraint
    // out instead of using 0.
    return field.GetFieldValue(value, true, false) ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> RadiansOf(CDynDlgEditDouble& field, const IAngleConverter& angles)
{
    double value = 0.0;
    if (!field.GetFieldValue(value, false, true))
        return std::nullopt;
    return angles.UnitsToRadians(value);
}

} // namespace

// Takes a world point and moves it to satisfy the locked fields. trackedPoint receives the result
// in input plane coordinates, which the field display and RepeatsLastPoint read. Which fields are
// visible chooses the case: one field alone, the first pair as polar or Cartesian values, or
// length and angle.
void CDynWindowSet::TrackPoint(PNT_3D& point)
{
    if (!promptState || !Controller())
        return;
    const krt::geom::CRefSys plane = InputPlane();
    const IAngleConverter& angles = GetAngleConverter(*Controller());
    const std::optional<PNT_3D> last = LastPointInPlane();
    PNT_3D p = plane.ToRefSys(point);
    trackedPoint = p;
    // The polar constraints need the last point; a locked length goes first, then a locked angle.
    const auto polar = [&](CDynDlgEditDouble& lengthField, CDynDlgEditDouble& angleField) {
        if (!last)
            return false;
        bool changed = false;
        if (lengthField.IsLocked())
            if (const std::optional<double> length = LengthOf(lengthField)) {
                ApplyLengthConstraint(p, *last, *length, !IsRelativeEntry());
                changed = true;
            }
        if (angleField.IsLocked())
            if (const std::optional<double> radians = RadiansOf(angleField, angles)) {
                // In relative entry the turn is about the point the length was measured from, so
                // the length survives it: last point (1,1), length 5 and 90 degrees give (1,6). In
                // the other order the length would be laid off along an angle computed back from
                // the turned point.
                ApplyAngleConstraint(p, IsRelativeEntry() ? *last : PNT_3D::Origin, *radians);
                changed = true;
            }
        return changed;
    };
    const bool single = !m_secondEdit->IsVisible() && !m_thirdEdit->IsVisible() && !m_lengthEdit->IsVisible() &&
                        !m_angleEdit->IsVisible();
    // With one field the locked length goes into trackedPoint alone; the caller's point stays as
    // it came.
    if (single) {
        if (promptState->countRange.max == 1 && m_firstEdit->IsLocked() && last)
            if (const std::optional<double> length = LengthOf(*m_firstEdit)) {
                ApplyLengthConstraint(p, *last, *length, !IsRelativeEntry());
                trackedPoint = p;
            }
        return;
    }
    if (m_firstEdit->IsVisible() && m_secondEdit->IsVisible()) {
        if (mode == DynMode::NextPoint && m_secondEdit->IsAngleForm()) {
            if (polar(*m_firstEdit, *m_secondEdit))
                point = plane.ToWorld(p);
            trackedPoint = p;
            return;
        }
        // Cartesian: each locked component is replaced in the input plane, then the point goes back to world.
        const PNT_3D base = IsRelativeEntry() && last ? *last : PNT_3D::Origin;
        // A component without a lock follows the cursor. With base (10,10,0), 5 locked in the
        // first field and the cursor at (12,17,0), the point becomes (15,17,0).
        double value = 0.0;
        if (m_firstEdit->IsLocked() && m_firstEdit->GetFieldValue(value, true, false))
            p.x = base.x + value;
        if (m_secondEdit->IsLocked() && m_secondEdit->GetFieldValue(value, false, false))
            p.y = base.y + value;
        if (m_thirdEdit->IsLocked() && m_thirdEdit->GetFieldValue(value, false, false))
            p.z = base.z + value;
        // Without a lock the caller's point is left untouched, which spares it the rounding of the
        // way to the plane and back.
        if (m_firstEdit->IsLocked() || m_secondEdit->IsLocked() || m_thirdEdit->IsLocked())
            point = plane.ToWorld(p);
        trackedPoint = p;
        return;
    }
    if (mode == DynMode::NextPoint) {
        if (polar(*m_lengthEdit, *m_angleEdit))
            point = plane.ToWorld(p);
        trackedPoint = p;
    }
}

// Measures from the same base the entry is read with, so the shown value and a typed one mean the
// same. From (1,1) to (4,5) the length is 5 and the angle about 53.13 degrees, converted to the
// current angle unit.
void CDynWindowSet::DisplayPolar(const PNT_3D& p, CDynDlgEditDouble& field, bool isLength)
{
    if (!promptState || !Controller() || (!m_pointLabel->HasWindow() && !field.HasWindow()))
        return;
    const std::optional<PNT_3D> last = LastPointInPlane();
    const PNT_3D base = IsRelativeEntry() && last ? *last : PNT_3D::Origin;
    const IAngleConverter& angles = GetAngleConverter(*Controller());
    const double value = isLength ? base.dist(p) : angles.RadiansToUnits(base.angle(p));
    field.SetFieldValue(value, !isLength, angles.GetFormat());
    // From here on the dimension fields hold a real value, and RepeatsLastPoint goes by the
    // coordinates instead of this flag.
    if (&field == m_lengthEdit.get() || &field == m_angleEdit.get())
        m_dimensionsUnset = false;
}

// Writes p into the fields that are not locked, so the user's values stand while the others follow
// the cursor. force overrides the locks for the coordinate fields only. p must be in input plane
// coordinates.
void CDynWindowSet::RefreshFields(const PNT_3D& p, bool force)
{
    if (!promptState || !Controller())
        return;
    bool anyWindow = false;
    for (CDynDlgBase* window : All())
        anyWindow = anyWindow || window->HasWindow();
    if (!anyWindow)
        return;
    if (!m_firstEdit->IsVisible()) {
        const bool lengthLocked = m_lengthEdit->IsLocked();
        const bool angleLocked = m_angleEdit->IsLocked();
        if (!angleLocked && !lengthLocked) {
            DisplayPolar(p, *m_angleEdit, false);
            DisplayPolar(p, *m_lengthEdit, true);
        } else if (angleLocked && !lengthLocked) {
            DisplayPolar(p, *m_lengthEdit, true);
        } else if (lengthLocked && !angleLocked) {
            DisplayPolar(p, *m_angleEdit, false);
        }
    } else if (mode == DynMode::NextPoint && m_secondEdit->IsAngleForm()) {
        if (!m_firstEdit->IsLocked())
            DisplayPolar(p, *m_firstEdit, true);
        if (!m_secondEdit->IsLocked())
            DisplayPolar(p, *m_secondEdit, false);
    } else {
        const std::optional<PNT_3D> last = LastPointInPlane();
        PNT_3D v = p;
        // Relative entry shows the step from the last point: with that at (10,10,0) and p at
        // (15,17,0) the fields show 5, 7 and 0.
        if (IsRelativeEntry() && last)
            v = PNT_3D(p.x - last->x, p.y - last->y, p.z - last->z);
        const unsigned format = GetAngleConverter(*Controller()).GetFormat();
        const double values[3] = {v.x, v.y, v.z};
        CDynDlgEditDouble* fields[3] = {m_firstEdit.get(), m_secondEdit.get(), m_thirdEdit.get()};
        for (std::size_t i = 0; i < 3; ++i)
            if (fields[i]->HasWindow() && (force || !fields[i]->IsLocked()))
                fields[i]->SetFieldValue(values[i], false, format);
    }
    // The text was just replaced, so it is selected again; the next key typed then overwrites the
    // cursor's value instead of adding to it.
    if (CDynDlgEditDouble* field = FocusedNumeric())
        field->SelectAll();
}

// A hidden field does not count, even if it still carries a lock from an earlier entry form.
bool CDynWindowSet::FieldHoldsValue() const
{
    for (const CDynDlgEditDouble* field :
         {m_firstEdit.get(), m_secondEdit.get(), m_thirdEdit.get(), m_lengthEdit.get(), m_angleEdit.get()})
        if (field->IsVisible() && (field->IsTyped() || field->IsLocked()))
            return true;
    return false;
}

bool CDynWindowSet::HoldsGivenAnswer() const
{
    return FieldHoldsValue() || m_optionList->GetSelectedIndex() != -1;
}

bool CDynWindowSet::RepeatsLastPoint() const
{
    // Only a point answer of a further point: the length and angle, or two coordinates.
    const bool polar = m_lengthEdit->IsVisible() || (m_secondEdit->IsVisible() && m_secondEdit->IsAngleForm());
    // A typed or locked value is a given answer even when it equals the last point, so it ends the
    // test here.
    if (mode != DynMode::NextPoint || !(polar || m_secondEdit->IsVisible()) || FieldHoldsValue())
        return false;
    const std::optional<PNT_3D> last = LastPointInPlane();
    if (!last)
        return false;
    // The length and angle fields start at zero, the last point, until the cursor gives them a value.
    if (m_lengthEdit->IsVisible() && m_dimensionsUnset)
        return true;
    return Same(trackedPoint.x, last->x) && Same(trackedPoint.y, last->y) && Same(trackedPoint.z, last->z);
}

// Reads the point from the fields' texts, not from trackedPoint. On false, ComposeDynInputText
// sends the texts as they stand; out may then already hold a new x and y, so it must not be used.
bool CDynWindowSet::PointFromPolarFields(PNT_3D& out)
{
    const bool firstPair = m_secondEdit->IsAngleForm();
    CDynDlgEditDouble& distanceField = firstPair ? *m_firstEdit : *m_lengthEdit;
    CDynDlgEditDouble& angleField = firstPair ? *m_secondEdit : *m_angleEdit;
    if (!distanceField.IsVisible() || !angleField.IsVisible() || !Controller())
        return false;
    const std::optional<double> distance = LengthOf(distanceField);
    const std::optional<double> radians = RadiansOf(angleField, GetAngleConverter(*Controller()));
    if (!distance || !radians)
        return false;
    out.x = *distance * std::cos(*radians);
    out.y = *distance * std::sin(*radians);
    // One test of relative entry for the shown and the sent point: "@", "#" and the setting.
    const std::optional<PNT_3D> last = LastPointInPlane();
    // Distance 5 at 90 degrees from the last point (1,1,0) gives (1,6,0). Otherwise the point
    // counts from the origin and needs a height of its own: the third field's, or the operation's
    // elevation for the length and angle fields.
    if (IsRelativeEntry() && last) {
        out.x += last->x;
        out.y += last->y;
        out.z = last->z;
    } else if (firstPair) {
        double z = 0.0;
        if (!m_thirdEdit->GetFieldValue(z, false, false))
            return false;
        out.z = z;
    } else {
        const IOperation* op = Operation();
        out.z = op ? op->GetCurElavation() : 0.0;
    }
    // The fields speak of the input plane; the answer is a world point.
    out = InputPlane().ToWorld(out);
    return true;
}

// --- the dimension preview

qor::CLtype* CDynWindowSet::LoadDotLinetype(qor::CData& data)
{
    // Falls back to the continuous linetype when the file does not load or has no DOT entry. The
    // result is kept in m_dotLinetype, so AddSkeletonItems comes here only while that is empty.
    krt::String path;
    qor::CLtypeLoader loader(qor::GetMainStyleTable(data));
    qor::CLtype* dot = nullptr;
    if (krt::FGetSpecialFolderPathAndSubDir(1, "Support\\quor.lin", path) && loader.Load(path.view()).IsOk())
        for (unsigned i = 0; i < loader.GetNoLtypes() && !dot; ++i)
            if (qor::CLtype* ltype = loader.GetLtype(i); ltype && ltype->GetName() == "DOT")
                dot = ltype;
    m_dotLinetype = dot ? krt::Ref<qor::CLtype>(dot) : krt::Ref<qor::CLtype>(qor::GetLtypeContinuous(data));
    return m_dotLinetype.get();
}

namespace {

// The first of the world points that projects inside the view, else the fallback brought to the view's nearest
// edge; in screen pixels. A fallback far off the view would put its field beyond the screen, at pixels near the
// end of the int range that the placement's sums then overflow.
bool ProjectToScreen(const std::vector<PNT_3D>& points, const PNT_3D& fallback, CQUORView& view,
                     const krt::geom::CWndVpt& viewport, int out[2])
{
    // On false, out is left unwritten and the anchor keeps its former position, since the callers
    // do not test the result.
    const IProjector* projector = view.GetProjector();
    if (!projector)
        return false;
    const krt::geom::RECT_2D& window = viewport.GetWindowRect();
    PNT_2D taken;
    bool found = false;
    for (const PNT_3D& p : points) {
        PNT_2D q;
        if (projector->To2D(p, q) && q.x >= window.xmin && q.x <= window.xmax && q.y >= window.ymin &&
            q.y <= window.ymax) {
            taken = q;
            found = true;
            break;
        }
    }
    if (!found) {
        // A NaN or infinite coordinate has to be turned away before the clamp, which would let a
        // NaN through to the conversion into whole pixels.
        if (!projector->To2D(fallback, taken) || !std::isfinite(taken.x) || !std::isfinite(taken.y))
            return false;
        // In a window from 0 to 100 a fallback at x = 5000 ends up at 100, on the edge nearest to
        // it.
        taken.x = std::min(std::max(taken.x, window.xmin), window.xmax);
        taken.y = std::min(std::max(taken.y, window.ymin), window.ymax);
    }
    const QPoint screen = ToLogicalScreen(
        view.clientToScreen(QPoint(viewport.GetViewXInt(taken.x), viewport.GetViewYInt(taken.y))), view);
    out[0] = screen.x();
    out[1] = screen.y();
    return true;
}

} // namespace

// Draws the preview from the last point to the cursor and sets the two anchors. It needs a cursor
// away from the last point, as equal points give neither a direction nor an arc.
void CDynWindowSet::AddSkeletonItems(COperationSkeletonMark& mark)
{
    if (!m_angleEdit->IsVisible() && !m_lengthEdit->IsVisible())
        return;
    const IOperation* op = Operation();
    const std::optional<PNT_3D> last = LastPointInPlane();
    CQUOR* controller = Controller();
    CQUORView* view = ActiveView();
    if (!op || !last || !controller || !view)
        return;
    const krt::geom::CRefSys plane = InputPlane();
    const PNT_3D cur = plane.ToRefSys(op->GetValuePoint(-1));
    if (Same(cur.x, last->x) && Same(cur.y, last->y) && Same(cur.z, last->z))
        return;
    const krt::geom::CWndVpt* viewport = view->GetWndVpt();
    if (!viewport)
        return;
    if (!m_dotLinetype && !LoadDotLinetype(*controller->GetData()))
        return;
    // Offsets are multiplied by this size of one pixel in drawing units, so they look the same at
    // every zoom.
    const double pixel = viewport->GetPixelSize();
    const double a = last->angle(cur);
    AddLengthDimension(mark, *last, cur, a, pixel, *view);
    AddAngleDimension(mark, *last, cur, a, pixel, *view);
}

void CDynWindowSet::AddLengthDimension(COperationSkeletonMark& mark, const PNT_3D& base, const PNT_3D& cur,
                                       double angle, double pixel, CQUORView& view)
{
    const krt::geom::CRefSys plane = InputPlane();
    // The dimension line stays on the side of the x axis: to the right of the direction past half a turn.
    const double side = angle > kPi ? 1.0 : -1.0;
    const krt::geom::LINE_3D line = OffsetSegment(base, cur, side * 50 * pixel);
    // The extension lines stop one pixel short of the dimension line: at a pixel size of 0.2 it
    // lies 10 units off and they are 9.8 long.
    const krt::geom::LINE_3D ends = OffsetSegment(base, cur, side * 49 * pixel);
    qor::CLtype& dots = *m_dotLinetype;
    const PNT_3D a = plane.ToWorld(line.p1);
    const PNT_3D b = plane.ToWorld(line.p2);
    mark.AddConstructionLineLtype(a, b, dots, pixel, &view);
    mark.AddConstructionLineLtype(plane.ToWorld(base), plane.ToWorld(ends.p1), dots, pixel, &view);
    mark.AddConstructionLineLtype(plane.ToWorld(cur), plane.ToWorld(ends.p2), dots, pixel, &view);
    const PNT_3D middle((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    // The field goes to the middle of the dimension line; if that is outside the view, the end at
    // the cursor is used, brought to the edge.
    ProjectToScreen({middle}, b, view, *view.GetWndVpt(), lengthAnchor);
}

void CDynWindowSet::AddAngleDimension(COperationSkeletonMark& mark, const PNT_3D& base, const PNT_3D& cur, double angle,
                                      double pixel, CQUORView& view)
{
    const krt::geom::CRefSys plane = InputPlane();
    const double radius = base.dist2D(cur);
    // The shorter way between the plane's x axis and the direction of the cursor.
    const bool reversed = angle > kPi;
    // The angle is taken to run from 0 to 2 pi. At 60 degrees the arc goes from 0 to 60, at 270
    // degrees from 270 to 360, so it never spans more than half a turn.
    const double from = reversed ? angle : 0.0;
    const double to = reversed ? 2 * kPi : angle;
    // The arc entity lives in the system of its extrusion: its angles are turned by that system's x axis.
    const krt::geom::CEcs ecs(plane.GetZAxis());
    // In a plane turned 30 degrees about world z, turn is 30 degrees, and an arc from 0 to 60 is
    // stored as 30 to 90. Without it the arc would start at the wrong axis.
    const krt::geom::VECTOR_3D planeX = ecs.VectorToRefSys(plane.GetXAxis());
    const double turn = std::atan2(planeX.y, planeX.x);
    const PNT_3D centre = ecs.ToRefSys(plane.ToWorld(PNT_3D(base.x, base.y, base.z)));
    if (krt::Ref<qor::CEntArc> arc = CreateConstructionEntArcLtype(
            *Controller(), krt::geom::ARC_3D(centre, radius, from + turn, to + turn), m_dotLinetype.get(), pixel)) {
        {
            // The inner block ends the modification before the mark receives the arc. The
            // extrusion belongs in it, because centre and angles were computed for that system.
            qor::CModifyingEnt modifying(*arc);
            arc->SetLineWidth(qor::lw000);
            arc->SetExtrusion(plane.GetZAxis());
        }
        mark.AddEntity(*arc, false, &view);
    }
    const std::vector<PNT_3D> points = ArcPoints(base, radius, from, to, kArcPoints);
    // The list is empty when the cursor differs from the base in z alone, which makes the radius
    // 0; there is then no axis line to draw and the anchor stays.
    if (points.empty())
        return;
    // The end of the arc on the x axis: the last point when the arc runs up to 2 pi, else the
    // first.
    const PNT_3D axisPoint = reversed ? points.back() : points.front();
    mark.AddConstructionLineLtype(plane.ToWorld(base), plane.ToWorld(axisPoint), *m_dotLinetype, pixel, &view);
    // The field sits on the half of the arc that ends at the cursor.
    std::vector<PNT_3D> towardCursor;
    // Of 64 points half is 32. A reversed arc starts at the cursor, so it is walked from 32 down
    // to 0, the other from 32 up to 63. Both begin in the middle, so ProjectToScreen prefers that
    // and moves toward the cursor only when it is out of view.
    const std::size_t half = points.size() / 2;
    if (reversed)
        for (std::size_t i = half + 1; i-- > 0;)
            towardCursor.push_back(plane.ToWorld(points[i]));
    else
        for (std::size_t i = half; i < points.size(); ++i)
            towardCursor.push_back(plane.ToWorld(points[i]));
    ProjectToScreen(towardCursor, plane.ToWorld(axisPoint), view, *view.GetWndVpt(), angleAnchor);
}
