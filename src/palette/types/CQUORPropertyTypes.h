#pragma once

#include "platform/window/propertygrid/CPropertyIdMaker.h"
#include "platform/window/propertygrid/CPropertyTypeClass.h"
#include "resources/strings/Str.h"

#include <QtGui/QPixmap>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CQUOR;
namespace qor {
class CLayer;
}

// The value types of the palette's rows, over the property grid's own: distances in the document's units,
// angles through its angle system, the document's tables as lists, and fixed lists of coded values.

// A distance shown with the document's unit precision; the no-value marker 1.7e200 shows empty.
class CQUORPropertyTypeClass_DblDist : public krt::CPropertyTypeClass_Dbl
{
public:
    explicit CQUORPropertyTypeClass_DblDist(const CQUOR& document);
    int GetNoDec() const override;
    krt::String ToString(const krt::CPolyValue& value) const override;
    bool AreEqual(const krt::CPolyValue& a, const krt::CPolyValue& b) const override;

protected:
    const CQUOR& m_document;
};

// A distance with a condition on typed values: 1 at least 0, 2 above 0, 3 not 0, anything else every value.
class CQUORPropertyTypeClass_DblDistCond : public CQUORPropertyTypeClass_DblDist
{
public:
    CQUORPropertyTypeClass_DblDistCond(const CQUOR& document, int condition, bool emptyForLargest);
    krt::String ToString(const krt::CPolyValue& value) const override;
    bool FromString(std::string_view text, krt::CPolyValue& value) const override;

private:
    int m_condition;
    bool m_emptyForLargest;
};

// A direction in radians, shown and typed in the document's angle system (from its start, in its sense).
// A text that is not a number is refused: it must never turn an entity to the start direction.
class CQUORPropertyTypeClass_DblAngle : public krt::CPropertyTypeClass_Dbl
{
public:
    explicit CQUORPropertyTypeClass_DblAngle(const CQUOR& document);
    krt::String ToString(const krt::CPolyValue& value) const override;
    bool FromString(std::string_view text, krt::CPolyValue& value) const override;
    bool AreEqual(const krt::CPolyValue& a, const krt::CPolyValue& b) const override;

protected:
    const CQUOR& m_document;
};

// An angular amount (an arc's span): the document's unit, neither start nor sense.
class CQUORPropertyTypeClass_DblLenAngle : public CQUORPropertyTypeClass_DblAngle
{
public:
    using CQUORPropertyTypeClass_DblAngle::CQUORPropertyTypeClass_DblAngle;
    krt::String ToString(const krt::CPolyValue& value) const override;
    bool FromString(std::string_view text, krt::CPolyValue& value) const override;
};

// A yes/no value with two texts of the string table.
class CQUORPropertyTypeClass_Bool : public krt::CPropertyTypeClass_Bool
{
public:
    CQUORPropertyTypeClass_Bool(qor::Str falseText, qor::Str trueText);
};

// The base of the lists of table items: pointer values, a drop-down list.
class CQUORPropertyTypeClass_TableItem : public krt::CPropertyTypeClass
{
public:
    explicit CQUORPropertyTypeClass_TableItem(const CQUOR& document) : m_document(document) {}
    int GetType() const override { return krt::ptPointer; }
    int GetCtrlType() const override { return krt::ctCombo; }
    bool FromString(std::string_view text, krt::CPolyValue& value) const override;

protected:
    const CQUOR& m_document;
};

// The document's layers, private ones left out.
class CQUORPropertyTypeClass_Layer : public CQUORPropertyTypeClass_TableItem
{
public:
    using CQUORPropertyTypeClass_TableItem::CQUORPropertyTypeClass_TableItem;
    krt::String ToString(const krt::CPolyValue& value) const override;
    void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const override;
};

// The document's linetypes: continuous, by layer and by block first, then the others by name; drawn as
// samples.
class CQUORPropertyTypeClass_Ltype : public CQUORPropertyTypeClass_TableItem
{
public:
    using CQUORPropertyTypeClass_TableItem::CQUORPropertyTypeClass_TableItem;
    int GetCtrlType() const override { return krt::ctOwnerDrawCombo; }
    krt::String ToString(const krt::CPolyValue& value) const override;
    void DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData, bool selected) const override;
    void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const override;
};

// The drawings of one drawing type, in the drawing manager's order.
class CQUORPropertyTypeClass_Drawing : public CQUORPropertyTypeClass_TableItem
{
public:
    CQUORPropertyTypeClass_Drawing(const CQUOR& document, std::uint32_t drawingType)
        : CQUORPropertyTypeClass_TableItem(document), m_drawingType(drawingType)
    {}
    krt::String ToString(const krt::CPolyValue& value) const override;
    void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const override;

private:
    std::uint32_t m_drawingType;
};

// Text styles, every item of the table by full name.
class CQUORPropertyTypeClass_Style : public CQUORPropertyTypeClass_TableItem
{
public:
    using CQUORPropertyTypeClass_TableItem::CQUORPropertyTypeClass_TableItem;
    krt::String ToString(const krt::CPolyValue& value) const override;
    void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const override;
};

// Dimension styles, every item of the table by full name.
class CQUORPropertyTypeClass_DimStyle : public CQUORPropertyTypeClass_TableItem
{
public:
    using CQUORPropertyTypeClass_TableItem::CQUORPropertyTypeClass_TableItem;
    krt::String ToString(const krt::CPolyValue& value) const override;
    void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const override;
};

// A hatch pattern (a qor::CHatchType pointer), chosen through the row's button; two values are the same
// pattern when they have the same name.
class CQUORPropertyTypeClass_HatchType : public CQUORPropertyTypeClass_TableItem
{
public:
    using CQUORPropertyTypeClass_TableItem::CQUORPropertyTypeClass_TableItem;
    int GetCtrlType() const override { return krt::ctEdit; }
    krt::String ToString(const krt::CPolyValue& value) const override;
    bool AreEqual(const krt::CPolyValue& a, const krt::CPolyValue& b) const override;
};

// One entry of a fixed list: its value and the string of its text.
struct TDiscreteItem
{
    std::int32_t value;
    qor::Str text;
};

// A fixed list of 32-bit coded values, each shown with its text.
class CQUORPropertyTypeClass_DiscreteIntBase : public krt::CPropertyTypeClass
{
public:
    explicit CQUORPropertyTypeClass_DiscreteIntBase(std::span<const TDiscreteItem> items = {}) : m_items(items) {}
    int GetType() const override { return krt::ptInt32; }
    int GetCtrlType() const override { return krt::ctCombo; }
    krt::String ToString(const krt::CPolyValue& value) const override;
    bool FromString(std::string_view text, krt::CPolyValue& value) const override;
    void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const override;
    std::span<const TDiscreteItem> Items() const noexcept { return m_items; }

protected:
    // Writes the entry's text as an owner-drawn list does, after a picture of `indent` pixels.
    void DrawText(QPainter& painter, const QRect& rect, std::int64_t itemData, bool selected, int indent) const;
    std::span<const TDiscreteItem> m_items;
};

// Dimension arrow heads, each entry with its picture drawn from the arrow's block (made on first use).
class CQUORPropertyTypeClass_Arrows : public CQUORPropertyTypeClass_DiscreteIntBase
{
public:
    explicit CQUORPropertyTypeClass_Arrows(const CQUOR& document);
    ~CQUORPropertyTypeClass_Arrows() override;
    int GetCtrlType() const override { return krt::ctOwnerDrawCombo; }
    void DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData, bool selected) const override;

private:
    const CQUOR& m_document;
    mutable std::vector<QPixmap> m_pictures;
};

// Colour indices: by block, by layer, the seven named colours and the entry that opens the colour dialog.
class CQUORPropertyTypeClass_Colors : public CQUORPropertyTypeClass_DiscreteIntBase
{
public:
    explicit CQUORPropertyTypeClass_Colors(const CQUOR& document);
    int GetCtrlType() const override { return krt::ctOwnerDrawCombo; }
    void DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData, bool selected) const override;

private:
    const CQUOR& m_document;
};

// Line-width codes, drawn as samples; "DaLayer" is drawn with the width of the reference layer.
class CQUORPropertyTypeClass_LtWidth : public CQUORPropertyTypeClass_DiscreteIntBase
{
public:
    explicit CQUORPropertyTypeClass_LtWidth(const CQUOR& document);
    int GetCtrlType() const override { return krt::ctOwnerDrawCombo; }
    void DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData, bool selected) const override;
    void SetLayer(const qor::CLayer* layer) noexcept { m_layer = layer; }
    const qor::CLayer* GetLayer() const noexcept { return m_layer; }

private:
    const CQUOR& m_document;
    const qor::CLayer* m_layer = nullptr;
};

// The precisions of numbers: kind 0 scientific, 1 decimal; empty until a kind is set.
class CQUORPropertyTypeClass_DiscreteIntFormat : public CQUORPropertyTypeClass_DiscreteIntBase
{
public:
    void SetFormat(std::uint32_t kind);
};

// The precisions of angles: 0 decimal degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians.
class CQUORPropertyTypeClass_DiscreteIntAngFormat : public CQUORPropertyTypeClass_DiscreteIntBase
{
public:
    void SetFormat(std::uint32_t kind);
};

// A list of texts made at run time; the values are pointers to the type's own copies.
class CQUORPropertyTypeClass_ComboStrings : public krt::CPropertyTypeClass
{
public:
    explicit CQUORPropertyTypeClass_ComboStrings(std::vector<krt::String> strings);
    int GetType() const override { return krt::ptPointer; }
    int GetCtrlType() const override { return krt::ctCombo; }
    krt::String ToString(const krt::CPolyValue& value) const override;
    void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const override;
    bool AreEqual(const krt::CPolyValue& a, const krt::CPolyValue& b) const override;
    bool AreSameComboItem(const krt::CPolyValue& value, std::int64_t itemData) const override;

private:
    std::vector<std::unique_ptr<krt::String>> m_strings;
};

// The names of the shared value types, as the extractors' row tables name them.
enum class PropType : std::uint8_t
{
    String,
    Int32,
    Dist,
    Angle,
    LenAngle,
    DistPositive,
    DistNonNegative,
    DistNonZero,
    YesNo,
    DisabledEnabled,
    OffOn,
    HiddenVisible,
    Layer,
    Style,
    DimStyle,
    HatchType,
    Ltype,
    Drawing,
    TextAlign,
    Arrows,
    Colors,
    LtWidth,
    DimTextHorzPos,
    DimTextVertPos,
    DimFit,
    DecimalSeparator,
    UnitFormat,
    AngleUnitFormat,
    Precision,
    AnglePrecision,
};

// The value types of one document, shared by all the extractors of a palette or quick-select run, with the
// id maker of run-time rows and the lists and strings that extractors make while listing. It owns all of
// them, so that a pointer value handed to the grid stays valid as long as the set.
class CQUORPropertyTypes
{
public:
    explicit CQUORPropertyTypes(const CQUOR& document);
    CQUORPropertyTypes(const CQUORPropertyTypes&) = delete;
    CQUORPropertyTypes& operator=(const CQUORPropertyTypes&) = delete;
    ~CQUORPropertyTypes();

    krt::CPropertyTypeClass& Get(PropType type);

    // Keeps a list type made at run time, or a string whose address is handed out as a value.
    CQUORPropertyTypeClass_ComboStrings& AddComboStrings(std::vector<krt::String> strings);
    const krt::String& PoolString(krt::String text);

    krt::CPropertyTypeClass_String typeString;
    krt::CPropertyTypeClass_Int32 typeInt32;
    CQUORPropertyTypeClass_DblDist typeDist;
    CQUORPropertyTypeClass_DblAngle typeAngle;
    CQUORPropertyTypeClass_DblLenAngle typeLenAngle;
    CQUORPropertyTypeClass_DblDistCond typeDistPositive;
    CQUORPropertyTypeClass_DblDistCond typeDistNonNegative;
    CQUORPropertyTypeClass_DblDistCond typeDistNonZero;
    CQUORPropertyTypeClass_Bool typeYesNo;
    CQUORPropertyTypeClass_Bool typeDisabledEnabled;
    CQUORPropertyTypeClass_Bool typeOffOn;
    CQUORPropertyTypeClass_Bool typeHiddenVisible;
    CQUORPropertyTypeClass_Layer typeLayer;
    CQUORPropertyTypeClass_Style typeStyle;
    CQUORPropertyTypeClass_DimStyle typeDimStyle;
    CQUORPropertyTypeClass_HatchType typeHatchType;
    CQUORPropertyTypeClass_Ltype typeLtype;
    CQUORPropertyTypeClass_Drawing typeDrawing;
    CQUORPropertyTypeClass_DiscreteIntBase typeTextAlign;
    CQUORPropertyTypeClass_Arrows typeArrows;
    CQUORPropertyTypeClass_Colors typeColors;
    CQUORPropertyTypeClass_LtWidth typeLtWidth;
    CQUORPropertyTypeClass_DiscreteIntBase typeDimTextHorzPos;
    CQUORPropertyTypeClass_DiscreteIntBase typeDimTextVertPos;
    CQUORPropertyTypeClass_DiscreteIntBase typeDimFit;
    CQUORPropertyTypeClass_DiscreteIntBase typeDecimalSeparator;
    CQUORPropertyTypeClass_DiscreteIntBase typeUnitFormat;
    CQUORPropertyTypeClass_DiscreteIntBase typeAngleUnitFormat;
    CQUORPropertyTypeClass_DiscreteIntFormat typePrecision;
    CQUORPropertyTypeClass_DiscreteIntAngFormat typeAnglePrecision;
    krt::CPropertyIdMaker idMaker;

private:
    std::vector<std::unique_ptr<CQUORPropertyTypeClass_ComboStrings>> m_comboStrings;
    std::vector<std::unique_ptr<krt::String>> m_stringPool;
};

// The colour list's entry that opens the colour dialog, and the arrow list's that asks for a user block.
namespace propvalue {
constexpr std::int32_t ColorChoose = 300;
constexpr std::int32_t ArrowUser = 20;
} // namespace propvalue
