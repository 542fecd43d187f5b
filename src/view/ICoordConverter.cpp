/*
 * Writes a coordinate with the converter's precision and reads one back, storing the result only
 * after the parse succeeded and the number proved finite.
 */
#include "view/ICoordConverter.h"

#include "platform/kit/Numbers.h"

#include <cmath>

krt::String CDecimalCoordConverter::ToString(double value) const
{
    return krt::StringDaDouble(value, 0, static_cast<int>(GetPrecision()));
}

bool CDecimalCoordConverter::FromString(const krt::String& text, double& value) const
{
    const std::optional<double> parsed = krt::ParseDouble(text.view());
    if (!parsed || !std::isfinite(*parsed))
        return false;
    value = *parsed;
    return true;
}
