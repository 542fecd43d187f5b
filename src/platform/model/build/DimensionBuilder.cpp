// The picture of a dimension. Linear, aligned and angular dimensions share one layout: a dimension path
// (a segment or an arc) from end 1 to end 2, measured by length along it; extension lines from the measured
// points to the ends; arrowheads at the ends, inside or outside; and the text, placed along the path, beside
// an end, over an extension line or where the user put it. Everything is laid out in the dimension's own
// system at the elevation of its dimension line, and written to the block by CDimBlockWriter.
#include "platform/model/build/DimensionBuilder.h"

#include "platform/model/build/dimension/DimBlockWriter.h"
#include "platform/model/build/dimension/DimGeometry.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/IEntVisitor.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace qor {

using krt::geom::CEcs;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_2D;
using krt::geom::VECTOR_3D;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTiny = 1e-9;
// Rays whose directions differ by less than this (radians) are one ray.
constexpr double kSameRay = 1e-12;

// Text placement codes of the style record.
enum class TextVertical : std::uint32_t
{
    Centred = 0,
    Above = 1,
    Outside = 2
};
enum class TextHorizontal : std::uint32_t
{
    Centred = 0,
    AtExt1 = 1,
    AtExt2 = 2,
    OverExt1 = 3,
    OverExt2 = 4
};
enum class Fit : std::uint32_t
{
    TextAndArrows = 0,
    Arrows = 1,
    Text = 2,
    Best = 3
};

VECTOR_2D Direction(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

double AngleOf(const VECTOR_2D& v)
{
    return std::atan2(v.y, v.x);
}

VECTOR_2D Unit(const VECTOR_2D& v, const VECTOR_2D& fallback)
{
    const double length = v.Norm();
    return length > kTiny ? v / length : fallback;
}

// A text angle turned by half a turn when needed so that the text reads from left to right.
double Readable(double angle)
{
    angle = std::remainder(angle, 2 * kPi);
    if (angle > kPi / 2 + 1e-9)
        angle -= kPi;
    else if (angle <= -kPi / 2 + 1e-9)
        angle += kPi;
    return angle;
}

// The dimension line or arc, walked by length from end 1 (t = 0) to end 2 (t = Length()).
class DimPath
{
public:
    static DimPath Segment(const PNT_2D& end1, const PNT_2D& end2, const VECTOR_2D& fallbackDir, const VECTOR_2D& away)
    {
        DimPath path;
        path.m_start = end1;
        path.m_dir = Unit(end2 - end1, fallbackDir);
        path.m_length = end1.dist(end2);
        path.m_away = away;
        return path;
    }
    static DimPath Arc(const TDimAngularArc& arc)
    {
        DimPath path;
        path.m_arc = arc;
        path.m_length = arc.radius * arc.sweep;
        return path;
    }

    double Length() const noexcept { return m_length; }
    PNT_2D PointAt(double t) const
    {
        if (!m_arc)
            return m_start + m_dir * t;
        const double angle = AngleAt(t);
        return m_arc->centre + Direction(angle) * m_arc->radius;
    }
    VECTOR_2D TangentAt(double t) const
    {
        if (!m_arc)
            return m_dir;
        return Direction(AngleAt(t)).Perp() * m_arc->sense;
    }
    // The side away from the measured points: the extension lines' side of a segment, outwards for an arc.
    VECTOR_2D AwayAt(double t) const { return m_arc ? Direction(AngleAt(t)) : m_away; }

    void Draw(CDimBlockWriter& out, double from, double to) const
    {
        if (to - from <= kTiny)
            return;
        if (!m_arc) {
            out.Line(PointAt(from), PointAt(to));
            return;
        }
        // Counter-clockwise from the start angle, taken in [0, 2 pi).
        double start = AngleAt(m_arc->sense > 0 ? from : to);
        start -= 2 * kPi * std::floor(start / (2 * kPi));
        out.Arc(m_arc->centre, m_arc->radius, start, start + (to - from) / m_arc->radius);
    }

private:
    double AngleAt(double t) const
    {
        return m_arc->radius > kTiny ? m_arc->angle1 + m_arc->sense * t / m_arc->radius : m_arc->angle1;
    }

    PNT_2D m_start;
    VECTOR_2D m_dir{1.0, 0.0};
    VECTOR_2D m_away{0.0, 1.0};
    double m_length = 0.0;
    std::optional<TDimAngularArc> m_arc;
};

// One extension line: from the measured point (less the offset) along its direction to past the path.
struct ExtLine
{
    PNT_2D origin; // the measured point
    VECTOR_2D dir; // from the measured point towards the path
    double reach;  // distance from the measured point to the path
};

// What the kinds hand to the common layout.
struct DimLayout
{
    DimPath path;
    ExtLine ext[2];
    double elevation = 0.0;
    bool isArc = false;
};

struct TextBox
{
    double width = 0.0;
    double height = 0.0;
};

// Whether the text and the arrowheads go between the extension lines.
struct DimFit
{
    bool textInside = true;
    bool arrowsInside = true;
};

// Where the text goes: its centre, its angle, the direction of the line it belongs to, and where it sits on
// the path (-1 when it is off it, so that the path is not broken for it).
struct DimTextPlace
{
    PNT_2D centre;
    double rotation = 0.0;
    double direction = 0.0;
    double along = -1.0;
};

class DimPictureBuilder
{
public:
    DimPictureBuilder(const CEntDimension& dimension, CBlock& block, CObjectFactory& factory)
        : m_dim(dimension), m_style(dimension.GetDimStyle().GetData()), m_block(block), m_factory(factory),
          m_ecs(dimension.GetExtrusion())
    {}

    TDimPictureResult Build(const DimLayout& layout);
    const CEcs& Ecs() const noexcept { return m_ecs; }

private:
    void DrawExtLines(CDimBlockWriter& out, const DimLayout& layout) const;
    void DrawArrow(CDimBlockWriter& out, std::uint32_t end, const PNT_2D& tip, double rotation) const;
    DimFit DecideFit(double length, double textSpace, double arrowSpace, bool textOffPath) const;
    DimTextPlace PlaceText(const DimLayout& layout, const DimFit& fit, const TextBox& box) const;
    void DrawDimLine(CDimBlockWriter& out, const DimPath& path, const DimFit& fit, const DimTextPlace& text,
                     const TextBox& box, bool ticks) const;
    TEXT_3D MakeText(const PNT_2D& centre, double rotation, double elevation) const;
    TextBox MeasureText(const TEXT_3D& text) const;
    CStyle* TextStyle() const;

    const CEntDimension& m_dim;
    const TDimStyle& m_style;
    CBlock& m_block;
    CObjectFactory& m_factory;
    CEcs m_ecs;
};

CStyle* DimPictureBuilder::TextStyle() const
{
    if (m_style.textStyle)
        return m_style.textStyle;
    const CData* data = m_block.GetData() ? m_block.GetData() : GetDimDocument(m_dim);
    return data ? GetStyleStandard(*data) : nullptr;
}

TEXT_3D DimPictureBuilder::MakeText(const PNT_2D& centre, double rotation, double elevation) const
{
    CStyle* style = TextStyle();
    double height = m_style.textHeight;
    double widthFactor = 1.0;
    double oblique = 0.0;
    if (style) {
        if (style->GetHeight() > 0.0)
            height = style->GetHeight();
        widthFactor = style->GetWidthFactor();
        oblique = style->GetOblique();
    }
    return TEXT_3D(CTextContext(m_dim.GetDisplayText(), height, oblique, widthFactor, rotation), style,
                   PNT_3D(centre.x, centre.y, elevation), TextJust::MiddleCenter);
}

TextBox DimPictureBuilder::MeasureText(const TEXT_3D& text) const
{
    TEXT_3D flat = text;
    flat.Context().SetRotate(0.0);
    double x[4], y[4];
    flat.GetExtremes(x, y);
    const auto [minX, maxX] = std::minmax({x[0], x[1], x[2], x[3]});
    const auto [minY, maxY] = std::minmax({y[0], y[1], y[2], y[3]});
    return {maxX - minX, std::max(maxY - minY, text.Context().GetHeight())};
}

void DimPictureBuilder::DrawExtLines(CDimBlockWriter& out, const DimLayout& layout) const
{
    const std::uint8_t suppressed[2] = {m_style.suppressExtLine1, m_style.suppressExtLine2};
    out.SetColor(static_cast<std::int16_t>(m_style.extLineColor));
    for (int i = 0; i < 2; ++i) {
        const ExtLine& ext = layout.ext[i];
        if (suppressed[i])
            continue;
        // An extension line runs from the offset to beyond the path, on either side of the measured point.
        const double sign = ext.reach >= 0.0 ? 1.0 : -1.0;
        const double reach = std::fabs(ext.reach);
        const double from = m_style.extLineOffset;
        const double to = reach + m_style.extLineExtension;
        if (reach <= kTiny || to - from <= kTiny)
            continue;
        out.Line(ext.origin + ext.dir * (sign * from), ext.origin + ext.dir * (sign * to));
    }
}

void DimPictureBuilder::DrawArrow(CDimBlockWriter& out, std::uint32_t end, const PNT_2D& tip, double rotation) const
{
    if (CBlock* block = end == 0 ? m_style.arrowBlock1 : m_style.arrowBlock2) {
        out.Insert(*block, tip, m_style.arrowSize, rotation);
        return;
    }
    // The closed filled arrowhead has no block: it is drawn in place.
    out.SetPlacement(tip, m_style.arrowSize, rotation);
    DrawDimArrowShape(out, IDimStyle::arrowClosedFilled);
    out.ResetPlacement();
}

DimFit DimPictureBuilder::DecideFit(double length, double textSpace, double arrowSpace, bool textOffPath) const
{
    if (textOffPath)
        return {true, length >= arrowSpace};
    if (length >= textSpace + arrowSpace)
        return {true, true};
    switch (static_cast<Fit>(m_style.fitOption)) {
    case Fit::TextAndArrows:
        return {false, false};
    case Fit::Arrows: // the arrows go out first
        return {length >= textSpace, false};
    case Fit::Text: // the text goes out first
        return {false, length >= arrowSpace};
    default: // whichever fits: the text alone, else the arrows alone, else neither
        if (length >= textSpace)
            return {true, false};
        return {false, length >= arrowSpace};
    }
}

DimTextPlace DimPictureBuilder::PlaceText(const DimLayout& layout, const DimFit& fit, const TextBox& box) const
{
    const DimPath& path = layout.path;
    const double length = path.Length();
    const auto horizontal = static_cast<TextHorizontal>(m_style.textHorizontal);
    const bool overExtLine = horizontal == TextHorizontal::OverExt1 || horizontal == TextHorizontal::OverExt2;
    const double halfWidth = box.width / 2;

    DimTextPlace place;
    if (m_dim.IsTextMoved()) {
        place.centre = m_dim.GetTextPnt().xy();
        place.direction = AngleOf(path.TangentAt(length / 2));
    } else if (overExtLine) {
        // Along the extension line, starting past the dimension line.
        const ExtLine& ext = layout.ext[horizontal == TextHorizontal::OverExt1 ? 0 : 1];
        const VECTOR_2D beyond = ext.dir * (ext.reach >= 0.0 ? 1.0 : -1.0);
        const double t = horizontal == TextHorizontal::OverExt1 ? 0.0 : length;
        place.centre = path.PointAt(t) + beyond * (m_style.textGap + halfWidth);
        place.direction = AngleOf(beyond);
    } else if (fit.textInside) {
        const double fromEnd = (fit.arrowsInside ? m_style.arrowSize : 0.0) + m_style.textGap + halfWidth;
        place.along = horizontal == TextHorizontal::AtExt1   ? std::min(fromEnd, length / 2)
                      : horizontal == TextHorizontal::AtExt2 ? std::max(length - fromEnd, length / 2)
                                                             : length / 2;
        place.centre = path.PointAt(place.along);
        place.direction = AngleOf(path.TangentAt(place.along));
    } else {
        // Beyond the end the text belongs to (end 2 unless it is placed at extension line 1).
        const bool atEnd1 = horizontal == TextHorizontal::AtExt1;
        const double t = atEnd1 ? 0.0 : length;
        const VECTOR_2D outwards = path.TangentAt(t) * (atEnd1 ? -1.0 : 1.0);
        const double beyond = (fit.arrowsInside ? 0.0 : 2 * m_style.arrowSize) + m_style.textGap + halfWidth;
        place.centre = path.PointAt(t) + outwards * beyond;
        place.direction = AngleOf(outwards);
    }

    const bool keepHorizontal = fit.textInside ? m_style.textInsideHorizontal != 0 : m_style.textOutsideHorizontal != 0;
    place.rotation = keepHorizontal ? 0.0 : Readable(place.direction);
    // A text along its line stands above it, or on the side away from the measured points, a gap away.
    const bool parallel = std::fabs(std::sin(place.rotation - place.direction)) < 1e-9;
    const auto vertical = static_cast<TextVertical>(m_style.textVertical);
    if (!m_dim.IsTextMoved() && parallel && vertical != TextVertical::Centred) {
        const VECTOR_2D up = Direction(place.rotation).Perp();
        const VECTOR_2D side =
            vertical == TextVertical::Outside && !overExtLine ? path.AwayAt(std::max(0.0, place.along)) : up;
        place.centre = place.centre + side * (m_style.textGap + box.height / 2);
        place.along = -1.0;
    }
    return place;
}

void DimPictureBuilder::DrawDimLine(CDimBlockWriter& out, const DimPath& path, const DimFit& fit,
                                    const DimTextPlace& text, const TextBox& box, bool ticks) const
{
    const double length = path.Length();
    const bool suppressed[2] = {m_style.suppressDimLine1 != 0, m_style.suppressDimLine2 != 0};
    out.SetColor(static_cast<std::int16_t>(m_style.dimLineColor));
    if (fit.textInside || fit.arrowsInside || m_style.alwaysDrawDimLine != 0) {
        // The whole path, less a suppressed half, less the room of a text that sits on it.
        const double from = suppressed[0] ? length / 2 : 0.0;
        const double to = suppressed[1] ? length / 2 : length;
        if (text.along >= 0.0) {
            const double slant = text.rotation - text.direction;
            const double half = m_style.textGap + box.width / 2 * std::fabs(std::cos(slant)) +
                                box.height / 2 * std::fabs(std::sin(slant));
            path.Draw(out, from, std::min(to, text.along - half));
            path.Draw(out, std::max(from, text.along + half), to);
        } else {
            path.Draw(out, from, to);
        }
        // Ticks and strokes cross the extension lines: the line runs past them.
        if (ticks && fit.arrowsInside && m_style.dimLineExtension > 0.0) {
            const double extend = m_style.dimLineExtension;
            if (!suppressed[0])
                out.Line(path.PointAt(0.0), path.PointAt(0.0) - path.TangentAt(0.0) * extend);
            if (!suppressed[1])
                out.Line(path.PointAt(length), path.PointAt(length) + path.TangentAt(length) * extend);
        }
    }

    // The arrowheads point outwards from inside, or inwards from outside with a tail; a suppressed half has none.
    for (std::uint32_t end = 0; end < 2; ++end) {
        if (suppressed[end])
            continue;
        const double t = end == 0 ? 0.0 : length;
        const PNT_2D tip = path.PointAt(t);
        const VECTOR_2D outwards = path.TangentAt(t) * (end == 0 ? -1.0 : 1.0);
        if (fit.arrowsInside) {
            DrawArrow(out, end, tip, AngleOf(outwards));
        } else {
            DrawArrow(out, end, tip, AngleOf(-outwards));
            out.Line(tip, tip + outwards * (2 * m_style.arrowSize));
        }
    }
}

TDimPictureResult DimPictureBuilder::Build(const DimLayout& layout)
{
    CData* data = m_block.GetData() ? m_block.GetData() : GetDimDocument(m_dim);
    CDimBlockWriter out(m_block, m_factory, m_dim.GetExtrusion(), layout.elevation, data ? data->GetLayer0() : nullptr,
                        data ? data->GetLtypeByBlock() : nullptr);
    DrawExtLines(out, layout);

    const bool ticks = UseExtendBeyondThickness(GetDimArrowBlockType(m_style.arrowBlock1)) ||
                       UseExtendBeyondThickness(GetDimArrowBlockType(m_style.arrowBlock2));
    const auto horizontal = static_cast<TextHorizontal>(m_style.textHorizontal);
    const bool textOffPath =
        m_dim.IsTextMoved() || horizontal == TextHorizontal::OverExt1 || horizontal == TextHorizontal::OverExt2;

    TEXT_3D text = MakeText({}, 0.0, layout.elevation);
    const TextBox box = MeasureText(text);
    const DimFit fit = DecideFit(layout.path.Length(), box.width + 2 * m_style.textGap,
                                 ticks ? 0.0 : 2 * m_style.arrowSize, textOffPath);
    const DimTextPlace place = PlaceText(layout, fit, box);
    DrawDimLine(out, layout.path, fit, place, box, ticks);

    out.SetColor(static_cast<std::int16_t>(m_style.textColor));
    text.Context().SetRotate(place.rotation);
    text.SetBasePoint(PNT_3D(place.centre.x, place.centre.y, layout.elevation));
    if (!text.GetText().IsEmpty())
        out.Text(text);
    return {text.GetBasePoint(), place.rotation};
}

// The kinds' geometry, in the dimension's own system.
class LayoutVisitor final : public IConstEntVisitor
{
public:
    explicit LayoutVisitor(const CEcs& ecs) : m_ecs(ecs) {}

    void visit(const CEntDimensionLinear& dim) override
    {
        Linear(dim.GetExtPnt1(), dim.GetExtPnt2(), dim.GetDimLinePnt(), dim.GetAngle());
    }
    void visit(const CEntDimensionAligned& dim) override
    {
        Linear(dim.GetExtPnt1(), dim.GetExtPnt2(), dim.GetDimLinePnt(), dim.GetLinearAngle());
    }
    void visit(const CEntDimensionAngular3Pt& dim) override
    {
        const TDimAngularArc arc =
            GetDimAngularArc(m_ecs, dim.GetVertex(), dim.GetPnt1(), dim.GetPnt2(), dim.GetArcPnt());
        DimLayout layout{DimPath::Arc(arc), {}, dim.GetArcPnt().z, true};
        const PNT_3D points[2] = {dim.GetPnt1(), dim.GetPnt2()};
        const double angles[2] = {arc.angle1, arc.angle2};
        for (int i = 0; i < 2; ++i) {
            const PNT_2D p = m_ecs.ToRefSys(points[i]).xy();
            const VECTOR_2D ray = Direction(angles[i]);
            const double distance = arc.centre.dist(p);
            layout.ext[i] = {p, ray, arc.radius - distance};
        }
        m_layout = layout;
    }

    std::optional<DimLayout> m_layout;

private:
    void Linear(const PNT_3D& ext1, const PNT_3D& ext2, const PNT_3D& dimLine, double angle)
    {
        const PNT_3D p1 = m_ecs.ToRefSys(ext1);
        const PNT_3D p2 = m_ecs.ToRefSys(ext2);
        const PNT_3D d = m_ecs.ToRefSys(dimLine);
        const VECTOR_2D u = Direction(angle);
        const PNT_2D feet[2] = {d.xy() + u * (p1.xy() - d.xy()).Dot(u), d.xy() + u * (p2.xy() - d.xy()).Dot(u)};
        const PNT_2D points[2] = {p1.xy(), p2.xy()};
        // The extension lines leave the measured points towards the dimension line.
        const VECTOR_2D normal = u.Perp();
        const double side = (d.xy() - MidPoint2D(points[0], points[1])).Dot(normal) >= 0.0 ? 1.0 : -1.0;
        const VECTOR_2D away = normal * side;
        DimLayout layout{DimPath::Segment(feet[0], feet[1], u, away), {}, d.z, false};
        for (int i = 0; i < 2; ++i) {
            const double reach = (feet[i] - points[i]).Dot(away);
            layout.ext[i] = {points[i], away, reach};
        }
        m_layout = layout;
    }
    static PNT_2D MidPoint2D(const PNT_2D& a, const PNT_2D& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

    const CEcs& m_ecs;
};

} // namespace

TDimAngularArc GetDimAngularArc(const CEcs& ecs, const PNT_3D& vertex, const PNT_3D& p1, const PNT_3D& p2,
                                const PNT_3D& arcPnt)
{
    TDimAngularArc arc;
    arc.centre = ecs.ToRefSys(vertex).xy();
    const PNT_2D a = ecs.ToRefSys(p1).xy();
    const PNT_2D b = ecs.ToRefSys(p2).xy();
    arc.radius = arc.centre.dist(arcPnt.xy());
    arc.angle1 = AngleOf(a - arc.centre);
    arc.angle2 = AngleOf(b - arc.centre);
    const double counterClockwise = std::fmod(arc.angle2 - arc.angle1 + 4 * kPi, 2 * kPi);
    // Two rays along one line on one side of the vertex make no angle, wherever the arc point lies: the
    // smaller of the two readings, not a whole turn round the vertex.
    if (counterClockwise <= kSameRay || counterClockwise >= 2 * kPi - kSameRay)
        return arc;
    const double toArcPnt = std::fmod(AngleOf(arcPnt.xy() - arc.centre) - arc.angle1 + 4 * kPi, 2 * kPi);
    if (toArcPnt <= counterClockwise) {
        arc.sweep = counterClockwise;
        arc.sense = 1.0;
    } else {
        arc.sweep = 2 * kPi - counterClockwise;
        arc.sense = -1.0;
    }
    return arc;
}

double GetDimLinearDistance(const CEcs& ecs, const PNT_3D& p1, const PNT_3D& p2, double angle)
{
    const VECTOR_3D delta = ecs.VectorToRefSys(p2 - p1);
    return std::fabs(delta.x * std::cos(angle) + delta.y * std::sin(angle));
}

CData* GetDimDocument(const CEntDimension& dimension)
{
    if (CData* data = dimension.GetData())
        return data;
    // A style's GetData is its record; the document is the table item's.
    if (const ITableItem* base = dimension.GetBaseDimStyle(); base && base->GetData())
        return base->GetData();
    return dimension.GetLayer() ? dimension.GetLayer()->GetData() : nullptr;
}

TDimPictureResult BuildDimensionPicture(const CEntDimension& dimension, CBlock& block, CObjectFactory* factory)
{
    block.GetEntTable().RemoveAll(false);
    krt::Ref<CObjectFactory> own;
    if (CData* data = GetDimDocument(dimension); !factory && data)
        factory = data->GetObjectFactory();
    if (!factory) {
        own = CObjectFactory::Create();
        factory = own.get();
    }
    DimPictureBuilder builder(dimension, block, *factory);
    LayoutVisitor layout(builder.Ecs());
    dimension.Accept(layout);
    if (!layout.m_layout)
        return {dimension.GetTextPnt(), 0.0};
    return builder.Build(*layout.m_layout);
}

void BuildDimensionBlock(const CEntDimension& dimension, CBlock& block, CObjectFactory* factory)
{
    BuildDimensionPicture(dimension, block, factory);
}

} // namespace qor
