#pragma once

#include "platform/kit/CPolyValue.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

class QPainter;
class QRect;

namespace krt {

// The kind of value a row type holds; list types answer Int32 or Pointer.
enum enumPropertyType : int
{
    ptOther = 0,
    ptString = 1,
    ptInt32 = 2,
    ptPointer = 3,
    ptDouble = 4,
    ptBool = 5,
};

// The editor the grid gives a row of a type.
enum enumControlType : int
{
    ctEdit = 0,
    ctCombo = 1,
    ctOwnerDrawCombo = 2,
    ctCheck = 3,
};

// The item data of a list entry or an owner-drawn cell for a value, and back: integers as themselves,
// pointers as their address; an empty value draws as kEmptyItemData (the entities differ).
constexpr std::int64_t kEmptyItemData = -4;
std::int64_t ItemDataOf(const CPolyValue& value);
CPolyValue ValueOfItemData(std::int64_t data, bool pointer);

// A row's value type: how its value is shown, read back from typed text, listed and drawn. One instance
// serves every row of its kind; the grid never owns it.
class CPropertyTypeClass
{
public:
    virtual ~CPropertyTypeClass() = default;
    virtual int GetType() const { return ptOther; }
    virtual int GetCtrlType() const { return ctEdit; }
    virtual String ToString(const CPolyValue& value) const { return value.GetStringValue(); }
    // False refuses the text; the value is then left as it was.
    virtual bool FromString(std::string_view text, CPolyValue& value) const;
    // Draws one list entry or the cell of an owner-drawn row; the default writes the value's text.
    virtual void DrawItem(QPainter& painter, const QRect& rect, std::int64_t itemData, bool selected) const;
    // The values a drop-down list offers, and whether they are pointers.
    virtual void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const;
    virtual bool AreEqual(const CPolyValue& a, const CPolyValue& b) const { return a == b; }
    // Whether a list entry (by its item data) shows the value.
    virtual bool AreSameComboItem(const CPolyValue& value, std::int64_t itemData) const;
};

// Plain text, any text accepted.
class CPropertyTypeClass_String : public CPropertyTypeClass
{
public:
    int GetType() const override { return ptString; }
    bool FromString(std::string_view text, CPolyValue& value) const override;
};

// A 32-bit integer, typed as decimal digits.
class CPropertyTypeClass_Int32 : public CPropertyTypeClass
{
public:
    int GetType() const override { return ptInt32; }
    String ToString(const CPolyValue& value) const override;
    bool FromString(std::string_view text, CPolyValue& value) const override;
};

// A double shown with a fixed number of decimals; with `limited`, typed values outside [minimum, maximum]
// are refused.
class CPropertyTypeClass_Dbl : public CPropertyTypeClass
{
public:
    CPropertyTypeClass_Dbl(bool limited, double minimum, double maximum, int decimals = 6)
        : m_limited(limited), m_minimum(minimum), m_maximum(maximum), m_decimals(decimals)
    {}
    int GetType() const override { return ptDouble; }
    String ToString(const CPolyValue& value) const override;
    bool FromString(std::string_view text, CPolyValue& value) const override;
    bool AreEqual(const CPolyValue& a, const CPolyValue& b) const override;
    virtual int GetNoDec() const { return m_decimals; }
    void SetNoDec(int decimals) { m_decimals = decimals; }

private:
    bool m_limited;
    double m_minimum;
    double m_maximum;
    int m_decimals;
};

// A yes/no value shown with its two texts and edited with a check.
class CPropertyTypeClass_Bool : public CPropertyTypeClass
{
public:
    int GetType() const override { return ptBool; }
    int GetCtrlType() const override { return ctCheck; }
    String ToString(const CPolyValue& value) const override;
    // Either text (letter case aside), "0" or "1".
    bool FromString(std::string_view text, CPolyValue& value) const override;
    void SetString(String falseText, String trueText);

private:
    String m_texts[2] = {"No", "Si"};
};

// Shows a double with a number of decimals: the point as decimal mark, never "-0.00".
String FormatFixed(double value, int decimals);
// Reads a whole text (blanks around it allowed) as a finite double; nullopt-like false when it is not one.
bool ParseDouble(std::string_view text, double& value);

} // namespace krt
