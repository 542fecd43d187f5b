#pragma once

#include "platform/kit/IniFields.h"

#include <cmath>
#include <limits>
#include <span>
#include <type_traits>

// Settings rows with the range their readers rely on. The settings file is edited by hand and by other
// versions: a value outside its row's range (a palette index past the table, a size the views cannot draw, a
// number that is not finite) falls back to the key's default, which is the member's value before the read.
template <class Owner>
struct SettingField
{
    krt::IniField<Owner> field;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

template <class Owner>
constexpr SettingField<Owner> Bounded(krt::IniField<Owner> field, double min, double max)
{
    return {field, min, max};
}

template <class Owner>
void ReadSettingFields(const krt::CIniFile& ini, std::span<const SettingField<Owner>> rows, Owner& owner)
{
    for (const SettingField<Owner>& row : rows) {
        std::visit(
            [&](auto member) {
                auto& value = owner.*member;
                const auto fallback = value;
                krt::ReadIniFields(ini, std::span(&row.field, 1), owner);
                using V = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
                    const double read = static_cast<double>(value);
                    if (!std::isfinite(read) || read < row.min || read > row.max)
                        value = fallback;
                }
            },
            row.field.member);
    }
}

template <class Owner>
void WriteSettingFields(krt::CIniFile& ini, std::span<const SettingField<Owner>> rows, const Owner& owner)
{
    for (const SettingField<Owner>& row : rows)
        krt::WriteIniFields(ini, std::span(&row.field, 1), owner);
}
