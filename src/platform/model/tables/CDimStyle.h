#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/tables/CTableImp.h"

#include <cstdint>

namespace qor {

class CBlock;
class CStyle;

// The settings of a dimension style. Defaults are the program's: every fresh style record starts from them.
// Colours are entity colour indices (0 by block). Zero suppression: 0 leading and trailing, 1 none,
// 2 trailing only, 3 leading only. A null arrow block is arrowhead type 0.
struct TDimStyle
{
    double dimLineExtension = 0.0;
    double extLineExtension = 1.25;
    double extLineOffset = 0.625;
    double arrowSize = 2.5;
    double textHeight = 2.5;
    double textGap = 0.625;
    double valueIncrement = 0.0;
    double linearScale = 1.0;
    krt::String prefix;
    krt::String suffix;
    CStyle* textStyle = nullptr;
    CBlock* arrowBlock1 = nullptr;
    CBlock* arrowBlock2 = nullptr;
    std::uint32_t textVertical = 1;     // 0 centred, 1 above, 2 outside
    std::uint32_t textHorizontal = 0;   // 0 centred, 1 at ext. line 1, 2 at ext. line 2, 3 over 1, 4 over 2
    std::uint32_t fitOption = 3;        // 0 text and arrows, 1 arrows, 2 text, 3 best fit
    std::uint32_t linearFormat = 1;     // 0 scientific, 1 decimal
    std::uint32_t decimalSeparator = 1; // 0 comma, 1 point, 2 space
    std::uint32_t linearZeros = 2;
    std::uint32_t angularFormat = 0; // 0 decimal degrees, 1 d m s, 2 grads, 3 radians
    std::uint32_t angularZeros = 1;
    std::uint16_t dimLineColor = 0;
    std::uint16_t extLineColor = 0;
    std::uint16_t textColor = 0;
    std::uint16_t linearPrecision = 2;
    std::uint16_t angularPrecision = 0;
    std::uint8_t suppressDimLine1 = 0;
    std::uint8_t suppressDimLine2 = 0;
    std::uint8_t suppressExtLine1 = 0;
    std::uint8_t suppressExtLine2 = 0;
    std::uint8_t reservedFlag = 0;
    std::uint8_t textInsideHorizontal = 0;
    std::uint8_t textOutsideHorizontal = 0;
    std::uint8_t placeTextManually = 0;
    std::uint8_t alwaysDrawDimLine = 1;

    friend bool operator==(const TDimStyle&, const TDimStyle&) = default;
};

// What dimension styles and their overrides share.
class IDimStyle
{
public:
    // Arrowheads: 0 to 19 predefined, 20 a block chosen by the user.
    enum enumDimArrowType : std::uint32_t
    {
        arrowClosedFilled = 0,
        arrowClosedBlank = 1,
        arrowClosed = 2,
        arrowDot = 3,
        arrowArchTick = 4,
        arrowOblique = 5,
        arrowOpen = 6,
        arrowOriginIndicator = 7,
        arrowOriginIndicator2 = 8,
        arrowOpen90 = 9,
        arrowOpen30 = 10,
        arrowDotSmall = 11,
        arrowDotBlank = 12,
        arrowDotSmallBlank = 13,
        arrowBox = 14,
        arrowBoxFilled = 15,
        arrowDatumTriangle = 16,
        arrowDatumTriangleFilled = 17,
        arrowIntegral = 18,
        arrowNone = 19,
        arrowUserBlock = 20,
        arrowTypeCount = 21,
    };

    virtual ~IDimStyle() = default;
    virtual const TDimStyle& GetData() const = 0;
};

// A named dimension style of the document. Changing it does not rebuild its dimensions by itself: the
// caller rebuilds those that use it (GetNoRef counts the inserted dimensions that use it).
class CDimStyle final : public ITableItem, public IDimStyle
{
public:
    static krt::Ref<CDimStyle> Create(const krt::String& name, const TDimStyle& data, std::uint32_t flags = 0);

    const TDimStyle& GetData() const override { return m_data; }
    void SetData(const TDimStyle& data);

protected:
    krt::Ref<ITableItem> NewCopy() const override;
    void AssignValues(const ITableItem& other) override;
    bool EqualValues(const ITableItem& other) const override;
    void CountItemUses(int delta) const override;

private:
    CDimStyle(const krt::String& name, const TDimStyle& data, std::uint32_t flags);
    CDimStyle(const CDimStyle& other);
    ~CDimStyle() override;
    // Keeps the text style and arrow blocks alive (TDimStyle holds them as plain pointers).
    void HoldItems();

    TDimStyle m_data;
    krt::Ref<CStyle> m_heldStyle;
    krt::Ref<CBlock> m_heldArrow1;
    krt::Ref<CBlock> m_heldArrow2;
};

// A base style with local changes: what a dimension carries, and the current style of a document.
class COverriddenDimStyle final : public IDimStyle
{
public:
    COverriddenDimStyle();
    explicit COverriddenDimStyle(CDimStyle* base);
    COverriddenDimStyle(CDimStyle* base, const TDimStyle& data);
    COverriddenDimStyle(const COverriddenDimStyle& other);
    COverriddenDimStyle& operator=(const COverriddenDimStyle& other);
    ~COverriddenDimStyle() override;

    CDimStyle* GetBaseDimStyle() const noexcept { return m_base.get(); }
    void SetBaseDimStyle(CDimStyle* base);
    // The base's values with the local changes applied.
    const TDimStyle& GetData() const override { return m_data; }
    void SetData(const TDimStyle& data) { m_data = data; }
    // True when any field differs from the base's.
    bool HasDataRedefined() const;
    // 0 when the data are equal (the base is not compared).
    int Compare(const COverriddenDimStyle& other) const { return m_data == other.m_data ? 0 : 1; }

    friend bool operator==(const COverriddenDimStyle& a, const COverriddenDimStyle& b)
    {
        return a.m_base == b.m_base && a.m_data == b.m_data;
    }

private:
    krt::Ref<CDimStyle> m_base;
    TDimStyle m_data;
};

class CDimStyleTable final : public TTable<CDimStyle>
{
public:
    explicit CDimStyleTable(CData* data) : TTable(data, false) {}
};

} // namespace qor
