/*
 * Converts row values between CPolyValue, the text shown or typed, and the 64-bit item data
 * carried by list entries. The base class draws and compares list items by rebuilding a value from
 * the item data and passing it to the type's ToString or AreEqual. The numeric and bool parsers
 * store a result only once the whole text is accepted, so a false return leaves the caller's value
 * as it was.
 */
#include "platform/window/propertygrid/CPropertyTypeClass.h"

#include <QtCore/QRect>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace krt {
namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Packs a value into one integer: a pointer as its address, an empty value as the kEmptyItemData
// marker, anything else through its 32-bit integer reading.
std::int64_t ItemDataOf(const CPolyValue& value)
{
    switch (value.GetType()) {
    case CPolyValue::Empty:
        return kEmptyItemData;
    case CPolyValue::Pointer:
        return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(value.GetPointerValue()));
    default:
        return value.GetInt32Value();
    }
}

CPolyValue ValueOfItemData(std::int64_t data, bool pointer)
{
    // The integer does not tell which kind it came from, so the caller's flag must match; an
    // address read as a number would be cut to 32 bits.
    if (pointer)
        return CPolyValue(reinterpret_cast<void*>(static_cast<std::intptr_t>(data)));
    return CPolyValue(static_cast<std::int32_t>(data));
}

String FormatFixed(double value, int decimals)
{
    // The largest double has 309 digits before the point, which leaves room for a sign, the point
    // and 89 decimals; beyond that the conversion fails and the result is empty.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    // Drops the sign of a value that rounds to zero: -0.04 with one decimal gives "-0.0" and
    // becomes "0.0", while "-0.5" keeps its sign.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos)
        text.remove_prefix(1);
    return String(text);
}

bool ParseDouble(std::string_view text, double& value)
{
    text = Trimmed(text);
    // std::from_chars takes a minus sign but not a plus, so a typed plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Comparing end with the end of the text refuses trailing characters, as in "12x"; isfinite
    // refuses "inf" and "nan", which from_chars accepts.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool CPropertyTypeClass::FromString(std::string_view text, CPolyValue& value) const
{
    value.SetString(String(text));
    return true;
}

void CPropertyTypeClass::DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData, bool selected) const
{
    if (itemData == kEmptyItemData)
        return;
    bool pointers = GetType() == ptPointer;
    const QPalette palette = QApplication::palette();
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const String text = ToString(ValueOfItemData(itemData, pointers));
    painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(text.c_str()));
}

void CPropertyTypeClass::EnumValues(std::vector<std::int64_t>& values, bool& pointers) const
{
    values.clear();
    pointers = GetType() == ptPointer;
}

bool CPropertyTypeClass::AreSameComboItem(const CPolyValue& value, std::int64_t itemData) const
{
    // The value's own kind decides how the item data is read, so both sides compare alike; an
    // empty value matches no item.
    return !value.IsEmpty() && AreEqual(value, ValueOfItemData(itemData, value.GetType() == CPolyValue::Pointer));
}

bool CPropertyTypeClass_String::FromString(std::string_view text, CPolyValue& value) const
{
    value.SetString(String(text));
    return true;
}

String CPropertyTypeClass_Int32::ToString(const CPolyValue& value) const
{
    return String(std::to_string(value.GetInt32Value()));
}

bool CPropertyTypeClass_Int32::FromString(std::string_view text, CPolyValue& value) const
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // "12.5" fails because parsing stops at the point, "2147483648" because it exceeds 32 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    value.SetInt32(parsed);
    return true;
}

String CPropertyTypeClass_Dbl::ToString(const CPolyValue& value) const
{
    return FormatFixed(value.GetDoubleValue(), GetNoDec());
}

bool CPropertyTypeClass_Dbl::FromString(std::string_view text, CPolyValue& value) const
{
    double parsed = 0;
    if (!ParseDouble(text, parsed))
        return false;
    // Both limits are themselves allowed, and a number outside them is refused rather than
    // clamped.
    if (m_limited && (parsed < m_minimum || parsed > m_maximum))
        return false;
    value.SetDouble(parsed);
    return true;
}

bool CPropertyTypeClass_Dbl::AreEqual(const CPolyValue& a, const CPolyValue& b) const
{
    // Two values are the same row value when they show the same.
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() && b.IsEmpty();
    // With two decimals, 1.001 and 1.004 both give "1.00" and count as equal.
    return ToString(a) == ToString(b);
}

String CPropertyTypeClass_Bool::ToString(const CPolyValue& value) const
{
    return m_texts[value.GetBoolValue() ? 1 : 0];
}

bool CPropertyTypeClass_Bool::FromString(std::string_view text, CPolyValue& value) const
{
    text = Trimmed(text);
    // False is tried first, so it wins if both texts are the same; "0" and "1" work whatever the
    // texts are.
    for (int state = 0; state < 2; ++state)
        if (m_texts[state].CompareIgnoreCase(text) == 0 || text == (state ? "1" : "0")) {
            value.SetBool(state == 1);
            return true;
        }
    return false;
}

void CPropertyTypeClass_Bool::SetString(String falseText, String trueText)
{
    m_texts[0] = std::move(falseText);
    m_texts[1] = std::move(trueText);
}

} // namespace krt
