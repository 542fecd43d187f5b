#include "view/ICoordConverter.h"

#include "platform/kit/CAValueConverter.h"
#include "platform/kit/Numbers.h"

#include <climits>
#include <string_view>

namespace {

// Every value a user may mean lies well inside this; beyond it a text is a typing accident or an overflow.
constexpr double kLargestTypedValue = 1e100;

// True when the text holds a character that cannot be part of a plain number. Reading a text as a number
// gives 0 both for "0" and for "abc"; this tells the two apart.
bool ContainsNonNumericChar(std::string_view text)
{
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            return true;
    return false;
}

} // namespace

krt::String CDecimalCoordConverter::ToString(double value) const
{
    const std::uint32_t precision = GetPrecision();
    const int decimals = precision > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(precision);
    return krt::CAValueConverter::ToString(value, decimals, 0, ' ');
}

bool CDecimalCoordConverter::FromString(const krt::String& text, double& out) const
{
    const double value = krt::krt_atof(text.view());
    if (!(value > -kLargestTypedValue && value < kLargestTypedValue))
        return false;
    if (value == 0.0 && ContainsNonNumericChar(text.view()))
        return false;
    out = value;
    return true;
}
