#pragma once

#include "platform/kit/String.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

// Numbers to and from text. A point is the decimal mark whatever the locale, and a value that rounds to zero
// is never shown with a minus sign.
namespace krt {

// The number at the start of the text (after blanks), read up to the first character that cannot belong to it;
// 0 when there is none. No error is reported: dialogs and prompts take what was typed.
double krt_atof(std::string_view text);

// The whole text (blanks around it allowed) as a number, or nothing when any of it is not part of one.
std::optional<double> ParseDouble(std::string_view text);
std::optional<std::int64_t> ParseInteger(std::string_view text);

// The value with a fixed number of decimals, right-aligned in at least `width` characters (0: no padding).
String StringDaDouble(double value, int width, int decimals);
// The number a field's text holds, read as krt_atof reads it.
double DoubleDaString(std::string_view text);

// The shortest text that reads back to the same double (for files that must round-trip exactly).
String ExactDoubleText(double value);

// One argument of krt_sprintf.
using PrintfArg = std::variant<long long, unsigned long long, double, std::string_view, const void*>;

// printf formatting over a list of arguments: flags - + space 0 #, width, precision (numbers or *), the
// conversions d i u x X o c s f F e E g G p and %%; length modifiers are accepted and ignored. A missing
// argument prints as nothing; numbers convert between integer and floating kinds.
String FormatPrintf(std::string_view format, std::span<const PrintfArg> args);

namespace detail {
template <class T>
PrintfArg ToPrintfArg(const T& value)
{
    using V = std::decay_t<T>;
    if constexpr (std::is_array_v<T> || (std::is_convertible_v<const T&, std::string_view> && !std::is_pointer_v<V>))
        return std::string_view(value); // literals, std::string, krt::String
    else if constexpr (std::is_enum_v<V>)
        return ToPrintfArg(static_cast<std::underlying_type_t<V>>(value));
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<double>(value);
    else if constexpr (std::is_integral_v<V>) {
        if constexpr (std::is_unsigned_v<V>)
            return static_cast<unsigned long long>(value);
        else
            return static_cast<long long>(value);
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
        return value != nullptr ? std::string_view(value) : std::string_view("(null)");
    else if constexpr (std::is_pointer_v<V>)
        return static_cast<const void*>(value);
    else
        static_assert(sizeof(V) == 0, "krt_sprintf: unsupported argument");
}
} // namespace detail

template <class... Args>
String krt_sprintf(std::string_view format, const Args&... args)
{
    const PrintfArg list[] = {detail::ToPrintfArg(args)..., PrintfArg(0LL)};
    return FormatPrintf(format, std::span<const PrintfArg>(list, sizeof...(Args)));
}

} // namespace krt
