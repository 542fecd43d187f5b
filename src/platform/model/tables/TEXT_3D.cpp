/*
 * Works out where a line of text falls on the drawing plane and compares and names such records.
 * The corner calculation measures the string in units of text height, scales it by the context's
 * height and width factor, then shifts, slants, mirrors and rotates the box about the anchor. The
 * style may be null, in which case the box is estimated from the character count.
 */
#include "platform/model/tables/TEXT_3D.h"

#include "platform/model/fonts/ICADFont.h"
#include "platform/model/tables/CStyle.h"

#include <cmath>

namespace qor {

TEXT_3D::TEXT_3D() = default;
TEXT_3D::TEXT_3D(const CTextContext& context, CStyle* style, const krt::geom::PNT_3D& point, TextJust just,
                 std::uint16_t flags)
    : m_context(context), m_style(style), m_point(point), m_just(just), m_flags(flags)
{}
TEXT_3D::TEXT_3D(const TEXT_3D&) = default;
TEXT_3D& TEXT_3D::operator=(const TEXT_3D&) = default;
TEXT_3D::~TEXT_3D() = default;

void TEXT_3D::SetStyle(CStyle* style)
{
    m_style = krt::Ref<CStyle>(style);
}

bool operator==(const TEXT_3D& a, const TEXT_3D& b)
{
    // Styles are compared by identity, so two distinct styles with the same font and values make
    // the records differ. The other members compare by value.
    return a.m_context == b.m_context && a.m_style == b.m_style && a.m_point == b.m_point && a.m_just == b.m_just &&
           a.m_flags == b.m_flags;
}

namespace {

struct TextBox
{
    double width = 0.0;  // along the baseline, text heights
    double top = 1.0;    // above the baseline
    double bottom = 0.0; // below it (negative)
};

// The box of the string in text heights: from the style's font, or one height per character without one.
TextBox MeasureText(const krt::String& text, const CStyle* style)
{
    TextBox box;
    const ICADFont* font = style ? style->GetFont() : nullptr;
    // A zero cap height would divide by zero below, so such a font is treated like a missing one.
    if (font && font->GetCapHeight() != 0) {
        int width = 0;
        int top = 0;
        int bottom = 0;
        font->GetTextExtent(text.c_str(), style->IsHoriz(), false, false, width, top, bottom);
        const double unit = 1.0 / font->GetCapHeight();
        box.width = width * unit;
        // The box covers at least baseline to cap height. With cap height 20 and an extent of 50,
        // 18, -6, the width is 2.5, the top rises from 0.9 to 1.0 and the bottom is -0.3.
        box.top = std::max(1.0, top * unit);
        box.bottom = std::min(0.0, bottom * unit);
    } else {
        box.width = static_cast<double>(text.Length());
    }
    return box;
}

} // namespace

void TEXT_3D::GetExtremes(double x[4], double y[4]) const
{
    const double height = m_context.GetHeight();
    const TextBox box = MeasureText(m_context.GetText(), m_style.get());
    const double width = box.width * height * m_context.GetWidthFactor();
    const double top = box.top * height;
    const double bottom = box.bottom * height;

    // Offsets that bring the justification's point to the anchor.
    const auto just = static_cast<std::uint32_t>(m_just);
    // Relies on TextJust listing three columns per row: MiddleCenter is 7, so column 1 and row 2,
    // which centres the box both ways.
    const std::uint32_t column = just % 3; // left, centre, right
    const std::uint32_t row = just / 3;    // baseline, top, middle, bottom
    const double dx = column == 0 ? 0.0 : column == 1 ? -width / 2.0 : -width;
    const double dy = row == 0 ? 0.0 : row == 1 ? -top : row == 2 ? -(top + bottom) / 2.0 : -bottom;

    const double shear = std::tan(m_context.GetOblique());
    const double cx[4] = {0.0, width, width, 0.0};
    const double cy[4] = {bottom, bottom, top, top};
    const double c = std::cos(m_context.GetRotate());
    const double s = std::sin(m_context.GetRotate());
    for (int i = 0; i < 4; ++i) {
        // The slant uses the height measured from the anchor, so the anchor itself stays put
        // whatever the oblique angle. Mirroring comes before rotation, so it acts along the text's
        // own axes.
        double lx = cx[i] + dx + (cy[i] + dy) * shear;
        double ly = cy[i] + dy;
        if (IsBackward())
            lx = -lx;
        if (IsUpsideDown())
            ly = -ly;
        x[i] = m_point.x + lx * c - ly * s;
        y[i] = m_point.y + lx * s + ly * c;
    }
}

krt::String TEXT_3D::GetAlignName(std::uint32_t just)
{
    static constexpr const char* kNames[kTextJustCount] = {
        "Sinistra",       "Centro",           "Destra",           "Alto a sinistra",
        "Alto al centro", "Alto a destra",    "Medio a sinistra", "Medio al centro",
        "Medio a destra", "Basso a sinistra", "Basso al centro",  "Basso a destra",
    };
    return just < kTextJustCount ? krt::String(kNames[just]) : krt::String();
}

} // namespace qor
