/*
 * Holds a text style's font file names, sizes and faces, and resolves the font through the shared
 * font table on request. Single-value setters store through the Change helper and announce only a
 * difference, while SetStyle announces unconditionally. AssignValues and EqualValues serve the
 * base's memento handling and have to be extended together with the fields.
 */
#include "platform/model/tables/CStyle.h"

#include "platform/model/fonts/CFontTable.h"

namespace qor {

krt::Ref<CStyle> CStyle::Create(const krt::String& name, const krt::String& fontFile, double height, double widthFactor,
                                double oblique, std::uint16_t genFlags)
{
    krt::Ref<CStyle> style = krt::Ref<CStyle>::Adopt(new CStyle(name, 0));
    style->m_fontFile = fontFile;
    style->m_height = height;
    style->m_widthFactor = widthFactor;
    style->m_oblique = oblique;
    style->m_genFlags = genFlags;
    return style;
}

ICADFont* CStyle::GetFont() const
{
    // Looked up by file name on each call and not cached, so the answer follows the font table's
    // present content. A name the table cannot resolve yields the table's default font.
    CFontTable& fonts = CFontTable::GetInstance();
    if (ICADFont* font = fonts.Get(m_fontFile))
        return font;
    return fonts.GetDefault();
}

void CStyle::SetFont(const krt::String& fontFile, const krt::String& bigFontFile)
{
    // Both names must match for the call to be dropped; leaving out the big font argument passes
    // its default and so replaces the one set before.
    if (fontFile == m_fontFile && bigFontFile == m_bigFontFile)
        return;
    m_fontFile = fontFile;
    m_bigFontFile = bigFontFile;
    AnnounceChange();
}

void CStyle::SetLastHeight(double height)
{
    m_lastHeight = height; // a remembered choice, not a change of the drawing
}

void CStyle::SetStyle(const krt::String& fontFile, double height, double widthFactor, double oblique,
                      std::uint16_t genFlags, bool vertical)
{
    m_fontFile = fontFile;
    m_height = height;
    m_widthFactor = widthFactor;
    m_oblique = oblique;
    m_genFlags = genFlags;
    m_vertical = vertical;
    AnnounceChange();
}

namespace {

// Sets the field and announces the change when the value differs.
template <class T>
bool Change(T& field, T value)
{
    // The result tells the caller whether the field was written; the announcement itself is made
    // by the caller.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void CStyle::SetFixedHeight(double height)
{
    if (Change(m_height, height))
        AnnounceChange();
}

void CStyle::SetWidthScale(double widthFactor)
{
    if (Change(m_widthFactor, widthFactor))
        AnnounceChange();
}

void CStyle::SetOblique(double oblique)
{
    if (Change(m_oblique, oblique))
        AnnounceChange();
}

void CStyle::SetHoriz(bool horizontal)
{
    // The field stores the opposite sense, so horizontal true is kept as m_vertical false.
    if (Change(m_vertical, !horizontal))
        AnnounceChange();
}

void CStyle::SetBold(bool bold)
{
    if (Change(m_bold, bold))
        AnnounceChange();
}

void CStyle::SetItalic(bool italic)
{
    if (Change(m_italic, italic))
        AnnounceChange();
}

krt::Ref<ITableItem> CStyle::NewCopy() const
{
    return krt::Ref<ITableItem>::Adopt(new CStyle(*this));
}

void CStyle::AssignValues(const ITableItem& other)
{
    const auto& style = static_cast<const CStyle&>(other);
    m_fontFile = style.m_fontFile;
    m_bigFontFile = style.m_bigFontFile;
    m_height = style.m_height;
    // Copied here although EqualValues does not compare it: restoring a memento brings the last
    // height back only when something else differs too.
    m_lastHeight = style.m_lastHeight;
    m_widthFactor = style.m_widthFactor;
    m_oblique = style.m_oblique;
    m_genFlags = style.m_genFlags;
    m_vertical = style.m_vertical;
    m_shape = style.m_shape;
    m_bold = style.m_bold;
    m_italic = style.m_italic;
}

bool CStyle::EqualValues(const ITableItem& other) const
{
    const auto& style = static_cast<const CStyle&>(other);
    // m_lastHeight is left out on purpose of the comparison, in line with SetLastHeight, which
    // does not announce: a style differing only there counts as unchanged.
    return m_fontFile == style.m_fontFile && m_bigFontFile == style.m_bigFontFile && m_height == style.m_height &&
           m_widthFactor == style.m_widthFactor && m_oblique == style.m_oblique && m_genFlags == style.m_genFlags &&
           m_vertical == style.m_vertical && m_shape == style.m_shape && m_bold == style.m_bold &&
           m_italic == style.m_italic;
}

} // namespace qor
