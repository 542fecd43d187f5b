#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/tables/CTableImp.h"

namespace qor {

class ICADFont;

// A text style: the font (found in the font table by file name), a fixed height (0: chosen per text),
// width factor, oblique angle and generation flags.
class CStyle final : public ITableItem
{
public:
    static krt::Ref<CStyle> Create(const krt::String& name, const krt::String& fontFile, double height = 0.0,
                                   double widthFactor = 1.0, double oblique = 0.0, std::uint16_t genFlags = 0);

    const krt::String& GetFontFile() const noexcept { return m_fontFile; }
    const krt::String& GetBigFontFile() const noexcept { return m_bigFontFile; }
    // The font from the font table; null when it is not loaded.
    ICADFont* GetFont() const;
    void SetFont(const krt::String& fontFile, const krt::String& bigFontFile = {});
    double GetHeight() const noexcept { return m_height; }
    // The height last given to a text of this style, offered for the next one.
    double GetLastHeight() const noexcept { return m_lastHeight; }
    void SetLastHeight(double height);
    double GetWidthFactor() const noexcept { return m_widthFactor; }
    double GetOblique() const noexcept { return m_oblique; }
    std::uint16_t GetGenFlags() const noexcept { return m_genFlags; }
    // Horizontal (not vertical) text; shape files are styles of symbols, not of texts.
    bool IsHoriz() const noexcept { return !m_vertical; }
    bool IsShape() const noexcept { return m_shape; }
    // Bold and italic faces of a TrueType font (other fonts have none).
    bool IsBold() const noexcept { return m_bold; }
    bool IsItalic() const noexcept { return m_italic; }

    // One setting each, announced as a change of the style.
    void SetFixedHeight(double height);
    void SetWidthScale(double widthFactor);
    void SetOblique(double oblique);
    void SetHoriz(bool horizontal);
    void SetBold(bool bold);
    void SetItalic(bool italic);

    // Everything but the name at once.
    void SetStyle(const krt::String& fontFile, double height, double widthFactor, double oblique,
                  std::uint16_t genFlags, bool vertical = false);

protected:
    krt::Ref<ITableItem> NewCopy() const override;
    void AssignValues(const ITableItem& other) override;
    bool EqualValues(const ITableItem& other) const override;
    bool ChangeRegeneratesAll() const override { return true; }

private:
    CStyle(const krt::String& name, std::uint32_t flags) : ITableItem(name, flags) {}
    CStyle(const CStyle& other) = default;

    krt::String m_fontFile;
    krt::String m_bigFontFile;
    double m_height = 0.0;
    double m_lastHeight = 2.5;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    std::uint16_t m_genFlags = 0;
    bool m_vertical = false;
    bool m_shape = false;
    bool m_bold = false;
    bool m_italic = false;
};

class CStyleTable final : public TTable<CStyle>
{
public:
    explicit CStyleTable(CData* data) : TTable(data, true) {}
};

} // namespace qor
