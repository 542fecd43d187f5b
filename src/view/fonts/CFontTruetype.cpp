/*
 * Measures a TrueType family once and answers metric queries from the resulting tables. The metric
 * queries call Prepare first, which fills the mutable members on the first call and returns at
 * once afterwards. Text extents are sums, maxima and minima over the per-code tables, in units of
 * the measuring font, while GetVerticalOffset scales to the height and rotation of the text
 * context.
 */
#include "view/fonts/CFontTruetype.h"

#include "platform/model/tables/TEXT_3D.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <cmath>

namespace view {

namespace {
constexpr unsigned kFirstCode = 32;

int Round(double v)
{
    return static_cast<int>(std::lround(v));
}
} // namespace

void CFontTruetype::Prepare() const
{
    if (m_prepared)
        return;
    // Set before either path runs, so a font first queried while the context is closed keeps its
    // placeholder cells even if the context opens later.
    m_prepared = true;
    if (!IsFontDCOpen()) {
        // Without the font context nothing can be measured: the cells of the placeholder, scaled to the
        // measuring height, so that texts still have a size.
        m_tm = {kMeasureHeight, kMeasureHeight, 0, 0, 0};
        for (unsigned c = kFirstCode; c < 256; ++c) {
            m_advance[c] = kMeasureHeight;
            m_top[c] = kMeasureHeight;
        }
        return;
    }
    QFont font(QString::fromUtf8(GetName().c_str()));
    font.setPixelSize(kMeasureHeight);
    const QRawFont raw = QRawFont::fromFont(font);
    m_measured = raw.isValid();
    // A raw font that is not valid leaves the metrics at zero; GetCapHeight then still answers 1.
    if (!m_measured)
        return;
    m_tm.ascent = Round(raw.ascent());
    m_tm.descent = Round(raw.descent());
    m_tm.height = m_tm.ascent + m_tm.descent;
    // An ascent of 93 and a descent of 25 make a height of 118 and a leading of 18; a total below
    // the measuring height counts as 0.
    m_tm.internalLeading = std::max(0, m_tm.height - kMeasureHeight);
    m_tm.externalLeading = Round(raw.leading());
    for (unsigned c = kFirstCode; c < 256; ++c) {
        const std::string byte(1, static_cast<char>(c));
        const QString text = QString::fromUtf8(krt::String::FromCodePage(byte).c_str());
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        if (glyphs.isEmpty())
            continue;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        m_advance[c] = advances.isEmpty() ? 0 : Round(advances.front().x());
        const QRectF box = raw.boundingRect(glyphs.front());
        if (!box.isEmpty()) {
            // Qt's box has y growing downwards from the baseline, the tables have it growing
            // upwards: a box from -70 to 5 is stored as top 70 and bottom -5. A glyph without ink
            // keeps 0 for both but still has its advance.
            m_top[c] = Round(-box.top());
            m_bottom[c] = Round(-box.bottom());
        }
    }
}

bool CFontTruetype::IsMeasured() const
{
    Prepare();
    return m_measured;
}

const CFontTruetype::TextMetrics& CFontTruetype::GetTextMetrics() const
{
    Prepare();
    return m_tm;
}

int CFontTruetype::Advance(unsigned code) const
{
    Prepare();
    return code < 256 ? m_advance[code] : 0;
}

int CFontTruetype::Top(unsigned code) const
{
    Prepare();
    return code < 256 ? m_top[code] : 0;
}

int CFontTruetype::Bottom(unsigned code) const
{
    Prepare();
    return code < 256 ? m_bottom[code] : 0;
}

int CFontTruetype::GetCapHeight() const
{
    Prepare();
    // The model divides by the cap height: a family without an "A" still answers a height.
    return m_top['A'] > 0 ? m_top['A'] : std::max(1, m_tm.ascent);
}

int CFontTruetype::GetLeading() const
{
    Prepare();
    return m_tm.internalLeading;
}

int CFontTruetype::GetDescent() const
{
    Prepare();
    return m_tm.descent;
}

bool CFontTruetype::GetVerticalOffset(const TDeviceMapping& dc, const qor::CTextContext& context,
                                      const krt::geom::Matrix44& m, bool upsideDown, bool, double& dx, double& dy) const
{
    Prepare();
    const double r = context.GetRotate();
    const double h = context.GetHeight();
    double q = dc.viewportExtentY != 0 ? static_cast<double>(dc.windowExtentY) / dc.viewportExtentY : 1.0;
    if (upsideDown)
        q = -q;
    // The line pitch, scaled so that the ascent matches the context's height: leading 0, height
    // 120, ascent 80 and h = 10 give 15.
    const double k = m_tm.ascent != 0 ? (m_tm.externalLeading + m_tm.height) * h / m_tm.ascent : 0.0;
    const double c = std::cos(r), s = std::sin(r);
    // The row vector (-s, c), the text's up direction after rotation, goes through the upper left
    // 2 x 2 part of m and is stretched by q * k; the translation plays no part. With no rotation
    // and an identity matrix the offset is (0, q * k).
    dx = (q * c * m[1][0] - q * s * m[0][0]) * k;
    dy = (q * c * m[1][1] - q * s * m[0][1]) * k;
    return true;
}

void CFontTruetype::GetTextExtent(const char* text, bool horizontal, bool, bool, int& width, int& top,
                                  int& bottom) const
{
    Prepare();
    width = top = bottom = 0;
    const std::string codes = krt::String(text).ToCodePage();
    auto it =
        std::find_if(codes.begin(), codes.end(), [](char c) { return static_cast<unsigned char>(c) >= kFirstCode; });
    if (it == codes.end())
        return;
    const unsigned c0 = static_cast<unsigned char>(*it);
    // Starting from the first counted character instead of 0 keeps bottom above the baseline when
    // all the ink lies above it.
    width = m_advance[c0];
    top = m_top[c0];
    bottom = m_bottom[c0];
    for (++it; it != codes.end(); ++it) {
        const unsigned c = static_cast<unsigned char>(*it);
        if (c < kFirstCode)
            continue;
        if (horizontal) {
            width += m_advance[c];
            top = std::max(top, m_top[c]);
            bottom = std::min(bottom, m_bottom[c]);
        } else {
            width = std::max(width, m_advance[c]);
            // Stacked text keeps the first character's top, and each later one lowers bottom by
            // its ink height: two glyphs from 0 to 70 end at -70.
            bottom += m_bottom[c] - m_top[c];
        }
    }
}

} // namespace view
