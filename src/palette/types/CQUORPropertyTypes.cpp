/*
 * Implements the value types behind the property rows: how a value is turned into text, read back,
 * compared, listed and drawn. Numbers follow the document's unit and angle settings, table items
 * travel as pointers to objects of the document, and fixed choices are looked up in the constant
 * tables below. List entries pass as 64-bit item data, which EnumValues produces and the DrawItem
 * methods take back, with krt::kEmptyItemData standing for differing values. CQUORPropertyTypes
 * holds one object of each type for a document and owns the run-time string lists, so it must
 * outlive the rows and values that point into it.
 */
#include "palette/types/CQUORPropertyTypes.h"

#include "palette/types/ArrowPictures.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/ItemPainters.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CHatchType.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <limits>

using krt::CPolyValue;
using krt::String;
using qor::Str;

namespace {

// The no-value marker is shown as nothing.
constexpr double kNoValue = 1.7e200;

// In these tables the number is the property's value and the position is its place in the list.
// Lookups go by number, so rows can be moved freely, but a number must not appear twice: ToString
// would show the first text for both.
constexpr TDiscreteItem kTextAlign[] = {
    {0, Str::AlignLeft},        {1, Str::AlignCenter},     {2, Str::AlignRight},         {3, Str::AlignTopLeft},
    {4, Str::AlignTopCenter},   {5, Str::AlignTopRight},   {6, Str::AlignMiddleLeft},    {7, Str::AlignMiddleCenter},
    {8, Str::AlignMiddleRight}, {9, Str::AlignBottomLeft}, {10, Str::AlignBottomCenter}, {11, Str::AlignBottomRight},
};
// The numbers 0 to 19 are also indexes into the pictures from MakeArrowPictures. Number 20 has no
// picture and is drawn as text.
constexpr TDiscreteItem kArrows[] = {
    {0, Str::ArrowClosedFilled}, {1, Str::ArrowClosedBlank},    {2, Str::ArrowClosed},    {3, Str::ArrowDot},
    {4, Str::ArrowArchTick},     {5, Str::ArrowOblique},        {6, Str::ArrowOpen},      {7, Str::ArrowOrigin},
    {8, Str::ArrowOrigin2},      {9, Str::ArrowOpen90},         {10, Str::ArrowOpen30},   {11, Str::ArrowDotSmall},
    {12, Str::ArrowDotBlank},    {13, Str::ArrowDotSmallBlank}, {14, Str::ArrowBox},      {15, Str::ArrowBoxFilled},
    {16, Str::ArrowDatum},       {17, Str::ArrowDatumFilled},   {18, Str::ArrowIntegral}, {19, Str::ArrowNone},
    {20, Str::ArrowUser},
};
// ColorChoose is a command in the list, not a colour, and gets its own treatment in
// CQUORPropertyTypeClass_Colors::DrawItem.
constexpr TDiscreteItem kColors[] = {
    {0, Str::ColorByBlockName}, {256, Str::ColorByLayerName},
    {1, Str::ColorRed},         {2, Str::ColorYellow},
    {3, Str::ColorGreen},       {4, Str::ColorCyan},
    {5, Str::ColorBlue},        {6, Str::ColorMagenta},
    {7, Str::ColorWhite},       {propvalue::ColorChoose, Str::ColorChoose},
};
// The three special widths are listed first although their numbers are the highest. Numbers 24 to
// 28 have no entry, so ToString gives an empty text for them.
constexpr TDiscreteItem kLineWidths[] = {
    {29, Str::LwDefault}, {30, Str::LwByLayer}, {31, Str::LwByBlock}, {0, Str::Lw000},  {1, Str::Lw005},
    {2, Str::Lw009},      {3, Str::Lw013},      {4, Str::Lw015},      {5, Str::Lw018},  {6, Str::Lw020},
    {7, Str::Lw025},      {8, Str::Lw030},      {9, Str::Lw035},      {10, Str::Lw040}, {11, Str::Lw050},
    {12, Str::Lw053},     {13, Str::Lw060},     {14, Str::Lw070},     {15, Str::Lw080}, {16, Str::Lw090},
    {17, Str::Lw100},     {18, Str::Lw106},     {19, Str::Lw120},     {20, Str::Lw140}, {21, Str::Lw158},
    {22, Str::Lw200},     {23, Str::Lw211},
};
constexpr TDiscreteItem kDimTextHorz[] = {
    {0, Str::DimTextCentered},     {1, Str::DimTextFirstExt},      {2, Str::DimTextSecondExt},
    {3, Str::DimTextOverFirstExt}, {4, Str::DimTextOverSecondExt},
};
constexpr TDiscreteItem kDimTextVert[] = {{0, Str::DimTextVCentered}, {1, Str::DimTextAbove}, {2, Str::DimTextOutside}};
constexpr TDiscreteItem kDimFit[] = {
    {0, Str::DimFitBoth}, {1, Str::DimFitArrows}, {2, Str::DimFitText}, {3, Str::DimFitBest}};
constexpr TDiscreteItem kDecimalSeparator[] = {{0, Str::DecSepComma}, {1, Str::DecSepPoint}, {2, Str::DecSepBlank}};
// The numbers agree with the kinds of CQUORPropertyTypeClass_DiscreteIntFormat::SetFormat: 0
// scientific, 1 decimal.
constexpr TDiscreteItem kUnitFormat[] = {{0, Str::UnitScientific}, {1, Str::UnitDecimal}};
// The same four numbers select the precision list in
// CQUORPropertyTypeClass_DiscreteIntAngFormat::SetFormat, so the two must be changed together.
constexpr TDiscreteItem kAngleUnitFormat[] = {
    {0, Str::AngDecDegrees}, {1, Str::AngDms}, {2, Str::AngGrads}, {3, Str::AngRadians}};

// Nine precisions 0 to 8 whose texts have consecutive string ids.
struct TPrecisionList
{
    explicit constexpr TPrecisionList(Str first)
    {
        // Precision 3 of the decimal list gets the id PrecDec0 + 3. A new string id put inside
        // such a run would shift all the texts after it.
        for (std::int32_t i = 0; i < 9; ++i)
            items[i] = {i, static_cast<Str>(static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(i))};
    }
    TDiscreteItem items[9]{};
};
constexpr TPrecisionList kPrecScientific(Str::PrecSci0);
constexpr TPrecisionList kPrecDecimal(Str::PrecDec0);
constexpr TPrecisionList kPrecDms(Str::PrecDms0);
constexpr TPrecisionList kPrecGrads(Str::PrecGrad0);
constexpr TPrecisionList kPrecRadians(Str::PrecRad0);

// Equal doubles show the same; otherwise the texts decide.
bool SameShown(const krt::CPropertyTypeClass& type, const CPolyValue& a, const CPolyValue& b)
{
    // Emptiness is settled before the texts are compared, because a distance with the no-value
    // marker also shows an empty text and would pass for an empty value.
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() && b.IsEmpty();
    if (a == b)
        return true;
    // Two doubles that differ only beyond the shown precision count as equal here, so a row does
    // not report a difference that the user cannot see.
    return type.ToString(a) == type.ToString(b);
}

// The pointer carries no type of its own and the cast is not checked, so Item must be the class
// the value was made from. Values of another kind, empty ones included, give null.
template <class Item>
const Item* ItemOf(const CPolyValue& value)
{
    return value.GetType() == CPolyValue::Pointer ? static_cast<const Item*>(value.GetPointerValue()) : nullptr;
}

template <class Item>
void PushItem(std::vector<std::int64_t>& values, const Item* item)
{
    // The pointer itself becomes the item data and krt::ValueOfItemData turns it back, so the item
    // has to live as long as the list. The const_cast is needed because CPolyValue takes a plain
    // void pointer.
    values.push_back(krt::ItemDataOf(CPolyValue(const_cast<void*>(static_cast<const void*>(item)))));
}

TDrawItem ItemFor(QPainter& painter, const QRect& rect, std::int64_t data, bool selected)
{
    TDrawItem item(painter, rect, data);
    item.selected = selected;
    item.palette = QApplication::palette();
    return item;
}

} // namespace

// --- distances

CQUORPropertyTypeClass_DblDist::CQUORPropertyTypeClass_DblDist(const CQUOR& document)
    : krt::CPropertyTypeClass_Dbl(false, kNoValue, kNoValue), m_document(document)
{}

// Read from the document at each call, so a change of units takes effect at once. QuickSelMatches
// takes its tolerance from this count as well: precision 3 means 0.0005.
int CQUORPropertyTypeClass_DblDist::GetNoDec() const
{
    unsigned format = 0;
    unsigned precision = 0;
    GetUnitSystem(m_document, format, precision);
    return static_cast<int>(precision);
}

String CQUORPropertyTypeClass_DblDist::ToString(const CPolyValue& value) const
{
    const double number = value.GetDoubleValue();
    // NaN needs its own test, since it is equal to nothing. The marker can be compared exactly
    // because it is a fixed constant, not the result of a calculation.
    if (value.IsEmpty() || std::isnan(number) || number == kNoValue)
        return {};
    return krt::CPropertyTypeClass_Dbl::ToString(value);
}

bool CQUORPropertyTypeClass_DblDist::AreEqual(const CPolyValue& a, const CPolyValue& b) const
{
    return SameShown(*this, a, b);
}

CQUORPropertyTypeClass_DblDistCond::CQUORPropertyTypeClass_DblDistCond(const CQUOR& document, int condition,
                                                                       bool emptyForLargest)
    : CQUORPropertyTypeClass_DblDist(document), m_condition(condition), m_emptyForLargest(emptyForLargest)
{}

String CQUORPropertyTypeClass_DblDistCond::ToString(const CPolyValue& value) const
{
    // The largest double stands for "no limit given" in such a row and shows as nothing. This is
    // tested first, as the base class would write the number out.
    if (m_emptyForLargest && value.GetType() == CPolyValue::Double &&
        value.GetDoubleValue() == std::numeric_limits<double>::max())
        return {};
    return CQUORPropertyTypeClass_DblDist::ToString(value);
}

bool CQUORPropertyTypeClass_DblDistCond::FromString(std::string_view text, CPolyValue& value) const
{
    // Parsing goes into a local value, so the caller's value stays as it was when the text or the
    // condition refuses the input.
    CPolyValue parsed;
    if (!CQUORPropertyTypeClass_DblDist::FromString(text, parsed))
        return false;
    const double number = parsed.GetDoubleValue();
    // Condition 1 wants zero or more, 2 more than zero, 3 anything but zero; other numbers set no
    // limit. A typed -2 passes only 3 and a typed 0 only 1. The negated form of the first two also
    // refuses NaN, for which every ordering test is false.
    if ((m_condition == 1 && !(number >= 0.0)) || (m_condition == 2 && !(number > 0.0)) ||
        (m_condition == 3 && !(number != 0.0)))
        return false;
    value = parsed;
    return true;
}

// --- angles

CQUORPropertyTypeClass_DblAngle::CQUORPropertyTypeClass_DblAngle(const CQUOR& document)
    : krt::CPropertyTypeClass_Dbl(false, kNoValue, kNoValue), m_document(document)
{}

String CQUORPropertyTypeClass_DblAngle::ToString(const CPolyValue& value) const
{
    if (value.GetType() != CPolyValue::Double)
        return {};
    // Values are held in radians, and the document's converter decides the unit and the precision
    // of the text.
    return GetAngleConverter(m_document).RadAngleToString(value.GetDoubleValue());
}

bool CQUORPropertyTypeClass_DblAngle::FromString(std::string_view text, CPolyValue& value) const
{
    // A text the converter cannot read leaves the value untouched.
    const std::optional<double> radians = GetAngleConverter(m_document).ParseRadAngle(text);
    if (!radians)
        return false;
    value.SetDouble(*radians);
    return true;
}

bool CQUORPropertyTypeClass_DblAngle::AreEqual(const CPolyValue& a, const CPolyValue& b) const
{
    return SameShown(*this, a, b);
}

String CQUORPropertyTypeClass_DblLenAngle::ToString(const CPolyValue& value) const
{
    if (value.GetType() != CPolyValue::Double)
        return {};
    // ToString and FromString must use the same pair of converter calls, the RadLenAngle ones
    // here, or a shown text would not read back as the same angle.
    return GetAngleConverter(m_document).RadLenAngleToString(value.GetDoubleValue());
}

bool CQUORPropertyTypeClass_DblLenAngle::FromString(std::string_view text, CPolyValue& value) const
{
    const std::optional<double> radians = GetAngleConverter(m_document).ParseRadLenAngle(text);
    if (!radians)
        return false;
    value.SetDouble(*radians);
    return true;
}

CQUORPropertyTypeClass_Bool::CQUORPropertyTypeClass_Bool(Str falseText, Str trueText)
{
    // The two texts are loaded once, when the type is made, whereas the discrete lists load theirs
    // at each use.
    SetString(qor::LoadStr(falseText), qor::LoadStr(trueText));
}

// --- table items

bool CQUORPropertyTypeClass_TableItem::FromString(std::string_view text, CPolyValue& value) const
{
    // Items are chosen from the list; a typed text never names one.
    (void)text;
    (void)value;
    // Quick select can still take a typed name, because ReadReference stores the text for pointer
    // rows without coming here.
    return false;
}

String CQUORPropertyTypeClass_Layer::ToString(const CPolyValue& value) const
{
    const qor::CLayer* layer = ItemOf<qor::CLayer>(value);
    // A value that holds no layer gives an empty text rather than an error; the other table items
    // below do the same.
    return layer ? layer->GetName() : String();
}

void CQUORPropertyTypeClass_Layer::EnumValues(std::vector<std::int64_t>& values, bool& pointers) const
{
    values.clear();
    pointers = true;
    qor::CData::CLayerIterator walk(*m_document.GetData());
    // Private layers are not offered, but a value that already refers to one still shows its name
    // through ToString.
    while (const qor::CLayer* layer = walk.GetNext())
        if (!layer->IsPrivate())
            PushItem(values, layer);
}

String CQUORPropertyTypeClass_Ltype::ToString(const CPolyValue& value) const
{
    (void)value;
    // A linetype is presented by the picture that DrawItem paints, so there is no text to return.
    return {};
}

void CQUORPropertyTypeClass_Ltype::DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData,
                                            bool selected) const
{
    TDrawItem item = ItemFor(painter, rect, itemData, selected);
    // Differing values are not a pointer, so this case must be caught before the data is read as a
    // linetype.
    if (itemData == krt::kEmptyItemData)
        item.data = itemdata::LtypeVaries;
    else
        item.ltype = static_cast<const qor::CLtype*>(krt::ValueOfItemData(itemData, true).GetPointerValue());
    DrawItemLtype(item, &m_document);
}

void CQUORPropertyTypeClass_Ltype::EnumValues(std::vector<std::int64_t>& values, bool& pointers) const
{
    values.clear();
    pointers = true;
    // The list begins with continuous, by layer and by block, in that order, and the remaining
    // linetypes follow by name. The slots keep this order whatever the order of the document's
    // table.
    const qor::CLtype* special[3] = {};
    std::vector<const qor::CLtype*> others;
    qor::CData::CLtypeIterator walk(*m_document.GetData());
    while (const qor::CLtype* ltype = walk.GetNext()) {
        if (ltype->IsContinuous())
            special[0] = ltype;
        else if (ltype->IsByLayer())
            special[1] = ltype;
        else if (ltype->IsByBlock())
            special[2] = ltype;
        else
            others.push_back(ltype);
    }
    std::sort(others.begin(), others.end(),
              [](const qor::CLtype* a, const qor::CLtype* b) { return a->GetName().view() < b->GetName().view(); });
    // A slot stays null when the document has no such linetype, and it is then left out.
    for (const qor::CLtype* ltype : special)
        if (ltype)
            PushItem(values, ltype);
    for (const qor::CLtype* ltype : others)
        PushItem(values, ltype);
}

String CQUORPropertyTypeClass_Drawing::ToString(const CPolyValue& value) const
{
    const qor::CDrawing* drawing = ItemOf<qor::CDrawing>(value);
    return drawing ? drawing->GetName() : String();
}

void CQUORPropertyTypeClass_Drawing::EnumValues(std::vector<std::int64_t>& values, bool& pointers) const
{
    values.clear();
    pointers = true;
    // Only drawings of the type given to the constructor are listed; the set below asks for type
    // 0.
    for (const qor::CDrawing* drawing : m_document.GetData()->GetDrawingManager().GetAllDrawingsForType(m_drawingType))
        PushItem(values, drawing);
}

String CQUORPropertyTypeClass_Style::ToString(const CPolyValue& value) const
{
    const qor::CStyle* style = ItemOf<qor::CStyle>(value);
    return style ? style->GetFullName() : String();
}

void CQUORPropertyTypeClass_Style::EnumValues(std::vector<std::int64_t>& values, bool& pointers) const
{
    values.clear();
    pointers = true;
    qor::CData::CStyleIterator walk(*m_document.GetData());
    while (const qor::CStyle* style = walk.GetNext())
        PushItem(values, style);
}

String CQUORPropertyTypeClass_DimStyle::ToString(const CPolyValue& value) const
{
    const qor::CDimStyle* style = ItemOf<qor::CDimStyle>(value);
    return style ? style->GetFullName() : String();
}

void CQUORPropertyTypeClass_DimStyle::EnumValues(std::vector<std::int64_t>& values, bool& pointers) const
{
    values.clear();
    pointers = true;
    qor::CData::CDimStyleIterator walk(*m_document.GetData());
    while (const qor::CDimStyle* style = walk.GetNext())
        PushItem(values, style);
}

String CQUORPropertyTypeClass_HatchType::ToString(const CPolyValue& value) const
{
    const qor::CHatchType* pattern = ItemOf<qor::CHatchType>(value);
    return pattern ? pattern->GetName() : String();
}

bool CQUORPropertyTypeClass_HatchType::AreEqual(const CPolyValue& a, const CPolyValue& b) const
{
    const qor::CHatchType* first = ItemOf<qor::CHatchType>(a);
    const qor::CHatchType* second = ItemOf<qor::CHatchType>(b);
    // Without two patterns to name, the values are equal when neither has one and both are empty
    // or both are not. An empty value thus differs from a null pattern pointer.
    if (!first || !second)
        return first == second && a.IsEmpty() == b.IsEmpty();
    // Patterns are compared by name, case aside, so two separate pattern objects with the same
    // name count as one.
    return first->GetName().CompareIgnoreCase(second->GetName().view()) == 0;
}

// --- fixed lists

String CQUORPropertyTypeClass_DiscreteIntBase::ToString(const CPolyValue& value) const
{
    if (value.GetType() != CPolyValue::Int32)
        return {};
    for (const TDiscreteItem& item : m_items)
        if (item.value == value.GetInt32Value())
            return qor::LoadStr(item.text);
    // A number that is not in the table gives an empty text, as does a value that is not an Int32.
    return {};
}

bool CQUORPropertyTypeClass_DiscreteIntBase::FromString(std::string_view text, CPolyValue& value) const
{
    for (const TDiscreteItem& item : m_items)
        if (qor::LoadStr(item.text) == text) {
            value.SetInt32(item.value);
            return true;
        }
    return false;
}

void CQUORPropertyTypeClass_DiscreteIntBase::EnumValues(std::vector<std::int64_t>& values, bool& pointers) const
{
    values.clear();
    pointers = false;
    // Entries keep the order of the table, which puts the special choices where the list wants
    // them.
    for (const TDiscreteItem& item : m_items)
        values.push_back(item.value);
}

void CQUORPropertyTypeClass_DiscreteIntBase::DrawText(QPainter& painter, const QRect& rect, std::int64_t itemData,
                                                      bool selected, int indent) const
{
    // The cast to 32 bits undoes the widening in EnumValues, so ToString finds the number again.
    const String text = itemData == krt::kEmptyItemData ? qor::LoadStr(Str::Varie)
                                                        : ToString(CPolyValue(static_cast<std::int32_t>(itemData)));
    const QPalette palette = QApplication::palette();
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The text starts 3 pixels after the indent. For arrows the indent is 15, so it starts at 18,
    // five pixels past a picture that ends at 13. Text too long for the rest is cut with an
    // ellipsis.
    const QRect area = rect.adjusted(indent + 3, 0, 0, 0);
    const QString shown =
        painter.fontMetrics().elidedText(QString::fromUtf8(text.c_str()), Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

CQUORPropertyTypeClass_Arrows::CQUORPropertyTypeClass_Arrows(const CQUOR& document)
    : CQUORPropertyTypeClass_DiscreteIntBase(kArrows), m_document(document)
{}

CQUORPropertyTypeClass_Arrows::~CQUORPropertyTypeClass_Arrows() = default;

void CQUORPropertyTypeClass_Arrows::DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData,
                                             bool selected) const
{
    constexpr int kPicture = 11;
    const QRect area = rect.adjusted(0, 0, 0, -1);
    // Differing values have no single picture, so only the text is drawn, without an indent.
    if (itemData == krt::kEmptyItemData) {
        DrawText(painter, area, itemData, selected, 0);
        return;
    }
    // The pictures are made at the first drawing and kept, so a type that is never painted costs
    // nothing and later items reuse them.
    if (m_pictures.empty())
        m_pictures = MakeArrowPictures(*m_document.GetData()->GetObjectFactory(), kPicture);
    // The user block, 20, lies past the last picture and skips this step. Its text keeps the
    // indent and lines up with the others.
    if (itemData >= 0 && itemData < static_cast<std::int64_t>(m_pictures.size()))
        painter.drawPixmap(area.left() + 2, area.top() + (area.height() - kPicture) / 2,
                           m_pictures[static_cast<std::size_t>(itemData)]);
    DrawText(painter, area, itemData, selected, kPicture + 4);
}

CQUORPropertyTypeClass_Colors::CQUORPropertyTypeClass_Colors(const CQUOR& document)
    : CQUORPropertyTypeClass_DiscreteIntBase(kColors), m_document(document)
{}

void CQUORPropertyTypeClass_Colors::DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData,
                                             bool selected) const
{
    if (itemData == krt::kEmptyItemData) {
        DrawText(painter, rect, itemData, selected, 0);
        return;
    }
    // The value of the choose entry is not a colour number, so the painter is given its own code
    // for that entry, and the last argument below tells it which case it has.
    TDrawItem item =
        ItemFor(painter, rect, itemData == propvalue::ColorChoose ? itemdata::ColorOther : itemData, selected);
    DrawItemColor(item, &m_document, itemData == propvalue::ColorChoose);
}

CQUORPropertyTypeClass_LtWidth::CQUORPropertyTypeClass_LtWidth(const CQUOR& document)
    : CQUORPropertyTypeClass_DiscreteIntBase(kLineWidths), m_document(document)
{}

void CQUORPropertyTypeClass_LtWidth::DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData,
                                              bool selected) const
{
    // The width painter expects a real width number, so differing values are written as text
    // before it is reached.
    if (itemData == krt::kEmptyItemData) {
        DrawText(painter, rect, itemData, selected, 0);
        return;
    }
    DrawItemLineWidth(ItemFor(painter, rect, itemData, selected), &m_document, m_layer, 0);
}

void CQUORPropertyTypeClass_DiscreteIntFormat::SetFormat(std::uint32_t kind)
{
    // Another kind leaves the list from the previous call in place.
    if (kind == 0)
        m_items = kPrecScientific.items;
    else if (kind == 1)
        m_items = kPrecDecimal.items;
}

void CQUORPropertyTypeClass_DiscreteIntAngFormat::SetFormat(std::uint32_t kind)
{
    switch (kind) {
    case 0:
        // Decimal degrees share the texts of decimal lengths; the other angle formats have lists
        // of their own.
        m_items = kPrecDecimal.items;
        break;
    case 1:
        m_items = kPrecDms.items;
        break;
    case 2:
        m_items = kPrecGrads.items;
        break;
    case 3:
        m_items = kPrecRadians.items;
        break;
    default:
        break;
    }
}

// --- run-time lists

CQUORPropertyTypeClass_ComboStrings::CQUORPropertyTypeClass_ComboStrings(std::vector<String> strings)
{
    m_strings.reserve(strings.size());
    // Each string gets its own allocation because its address is the value that EnumValues hands
    // out. The address then holds even if the vector's storage moves.
    for (String& text : strings)
        m_strings.push_back(std::make_unique<String>(std::move(text)));
}

String CQUORPropertyTypeClass_ComboStrings::ToString(const CPolyValue& value) const
{
    const String* text = ItemOf<String>(value);
    // The value must point to a living string; the result is a copy, so the caller does not depend
    // on it afterwards.
    return text ? *text : String();
}

void CQUORPropertyTypeClass_ComboStrings::EnumValues(std::vector<std::int64_t>& values, bool& pointers) const
{
    values.clear();
    pointers = true;
    for (const auto& text : m_strings)
        PushItem(values, text.get());
}

bool CQUORPropertyTypeClass_ComboStrings::AreEqual(const CPolyValue& a, const CPolyValue& b) const
{
    const String* first = ItemOf<String>(a);
    const String* second = ItemOf<String>(b);
    // Texts are compared by content, not by address, so a string from PoolString equals the listed
    // one with the same text. If one side has no string, they are equal only when the other has
    // none either.
    return first && second ? *first == second->view() : first == second;
}

bool CQUORPropertyTypeClass_ComboStrings::AreSameComboItem(const CPolyValue& value, std::int64_t itemData) const
{
    const String* listed = ItemOf<String>(krt::ValueOfItemData(itemData, true));
    const String* shown = ItemOf<String>(value);
    // The shown value may point to a string outside this list, so the entry is found by its text.
    // Unlike in AreEqual, two missing strings do not match, and a value without a string selects
    // no entry.
    return listed && shown && *listed == shown->view();
}

// --- the set

CQUORPropertyTypes::CQUORPropertyTypes(const CQUOR& document)
    : typeDist(document), typeAngle(document), typeLenAngle(document), typeDistPositive(document, 2, false),
      typeDistNonNegative(document, 1, true), typeDistNonZero(document, 3, false), typeYesNo(Str::No, Str::Yes),
      typeDisabledEnabled(Str::PropDisabled, Str::PropEnabled), typeOffOn(Str::PropOff, Str::PropOn),
      typeHiddenVisible(Str::PropHidden, Str::PropVisible), typeLayer(document), typeStyle(document),
      typeDimStyle(document), typeHatchType(document), typeLtype(document), typeDrawing(document, 0),
      typeTextAlign(kTextAlign), typeArrows(document), typeColors(document), typeLtWidth(document),
      typeDimTextHorzPos(kDimTextHorz), typeDimTextVertPos(kDimTextVert), typeDimFit(kDimFit),
      typeDecimalSeparator(kDecimalSeparator), typeUnitFormat(kUnitFormat), typeAngleUnitFormat(kAngleUnitFormat),
      idMaker(0x1E00000)
{}

CQUORPropertyTypes::~CQUORPropertyTypes() = default;

// Returns a member of the set, not a new object, so all rows of one kind share it. Changing such
// an object, as SetFormat does, affects every row that uses it.
krt::CPropertyTypeClass& CQUORPropertyTypes::Get(PropType type)
{
    switch (type) {
    case PropType::String:
        return typeString;
    case PropType::Int32:
        return typeInt32;
    case PropType::Dist:
        return typeDist;
    case PropType::Angle:
        return typeAngle;
    case PropType::LenAngle:
        return typeLenAngle;
    case PropType::DistPositive:
        return typeDistPositive;
    case PropType::DistNonNegative:
        return typeDistNonNegative;
    case PropType::DistNonZero:
        return typeDistNonZero;
    case PropType::YesNo:
        return typeYesNo;
    case PropType::DisabledEnabled:
        return typeDisabledEnabled;
    case PropType::OffOn:
        return typeOffOn;
    case PropType::HiddenVisible:
        return typeHiddenVisible;
    case PropType::Layer:
        return typeLayer;
    case PropType::Style:
        return typeStyle;
    case PropType::DimStyle:
        return typeDimStyle;
    case PropType::HatchType:
        return typeHatchType;
    case PropType::Ltype:
        return typeLtype;
    case PropType::Drawing:
        return typeDrawing;
    case PropType::TextAlign:
        return typeTextAlign;
    case PropType::Arrows:
        return typeArrows;
    case PropType::Colors:
        return typeColors;
    case PropType::LtWidth:
        return typeLtWidth;
    case PropType::DimTextHorzPos:
        return typeDimTextHorzPos;
    case PropType::DimTextVertPos:
        return typeDimTextVertPos;
    case PropType::DimFit:
        return typeDimFit;
    case PropType::DecimalSeparator:
        return typeDecimalSeparator;
    case PropType::UnitFormat:
        return typeUnitFormat;
    case PropType::AngleUnitFormat:
        return typeAngleUnitFormat;
    // These two get their list from SetFormat, so it must be called with the current format before
    // a row lists or shows a precision.
    case PropType::Precision:
        return typePrecision;
    case PropType::AnglePrecision:
        return typeAnglePrecision;
    }
    // Reached only by a number that is no listed PropType. The switch has no default case, which
    // lets compilers warn when a new enumerator is not handled.
    return typeString;
}

CQUORPropertyTypeClass_ComboStrings& CQUORPropertyTypes::AddComboStrings(std::vector<String> strings)
{
    // Held through a pointer, so references returned earlier stay valid when the vector grows. The
    // list lives as long as the set, and each call adds a new one.
    m_comboStrings.push_back(std::make_unique<CQUORPropertyTypeClass_ComboStrings>(std::move(strings)));
    return *m_comboStrings.back();
}

const String& CQUORPropertyTypes::PoolString(String text)
{
    // Gives a text a lasting address, so that a pointer value can refer to it until the set is
    // destroyed. Equal texts are not merged: two calls with the same text give two addresses,
    // which is why the string lists compare by content.
    m_stringPool.push_back(std::make_unique<String>(std::move(text)));
    return *m_stringPool.back();
}
