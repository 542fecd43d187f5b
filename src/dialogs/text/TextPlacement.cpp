/*
 * Computes the plane and angle of new texts from the current UCS, and the step from one text line
 * to the next. The rotation given to NextTextLine is measured in that plane.
 */
#include "dialogs/text/TextPlacement.h"

#include "core/AngleWrap.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/fonts/ICADFont.h"
#include "platform/model/tables/CStyle.h"

#include <cmath>

namespace {

// Without a loaded font the line step keeps the proportions of the vector fonts: cap 6, leading 3, descent 1.
constexpr double kPlainLineRatio = 10.0 / 6.0;

double LineRatio(const qor::CStyle* style)
{
    const qor::ICADFont* font = style ? style->GetFont() : nullptr;
    // A cap height of 0 would divide by zero below.
    if (!font || font->GetCapHeight() == 0)
        return kPlainLineRatio;
    const double cap = font->GetCapHeight();
    return (cap + font->GetLeading() + font->GetDescent()) / cap;
}

} // namespace

TTextPlane TTextPlane::Current(const CQUOR& document)
{
    const krt::geom::CRefSys& ucs = GetCurUcsRefSys(document);
    TTextPlane plane{krt::geom::CEcs(ucs.GetZAxis()), 0.0};
    plane.ucsAngle = UcsAngle(ucs, plane.frame);
    return plane;
}

double TTextPlane::UcsAngle(const krt::geom::CRefSys& ucs, const krt::geom::CRefSys& frame)
{
    const krt::geom::VECTOR_3D& ex = frame.GetXAxis();
    // With the UCS X axis at angle a in the frame, the frame's X axis has the UCS components cos a
    // and -sin a, hence the minus.
    return std::atan2(-ex.Dot(ucs.GetYAxis()), ex.Dot(ucs.GetXAxis()));
}

krt::geom::PNT_3D NextTextLine(const krt::geom::PNT_3D& point, double rotation, double height, const qor::CStyle* style)
{
    const double step = height * LineRatio(style);
    const bool horizontal = !style || style->IsHoriz();
    // At rotation 0 and height 6 without a style, the step is 10 and the next line lies at y - 10.
    const double dx = horizontal ? std::sin(rotation) : std::cos(rotation);
    const double dy = horizontal ? -std::cos(rotation) : std::sin(rotation);
    return {point.x + step * dx, point.y + step * dy, point.z};
}

double WrapAngle(double radians)
{
    return WrapRadians(radians).value_or(0.0);
}
