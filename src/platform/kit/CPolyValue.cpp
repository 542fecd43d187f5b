#include "platform/kit/CPolyValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace krt {

namespace {

template <class T, class Storage>
const std::vector<T>* ArrayOf(const Storage& value) noexcept
{
    return std::get_if<std::vector<T>>(&value);
}

std::int32_t ToInt32(double value) noexcept
{
    if (!std::isfinite(value))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::round(value), lowest, highest));
}

} // namespace

bool CPolyValue::GetBoolValue() const noexcept
{
    if (const auto* b = std::get_if<bool>(&m_value))
        return *b;
    if (const auto* i = std::get_if<std::int32_t>(&m_value))
        return *i != 0;
    if (const auto* d = std::get_if<double>(&m_value))
        return *d != 0.0;
    return false;
}

std::int32_t CPolyValue::GetInt32Value() const noexcept
{
    if (const auto* i = std::get_if<std::int32_t>(&m_value))
        return *i;
    if (const auto* b = std::get_if<bool>(&m_value))
        return *b ? 1 : 0;
    if (const auto* d = std::get_if<double>(&m_value))
        return ToInt32(*d);
    return 0;
}

double CPolyValue::GetDoubleValue() const noexcept
{
    if (const auto* d = std::get_if<double>(&m_value))
        return *d;
    if (const auto* i = std::get_if<std::int32_t>(&m_value))
        return *i;
    if (const auto* b = std::get_if<bool>(&m_value))
        return *b ? 1.0 : 0.0;
    return 0.0;
}

String CPolyValue::GetStringValue() const
{
    if (const auto* s = std::get_if<String>(&m_value))
        return *s;
    return {};
}

void* CPolyValue::GetPointerValue() const noexcept
{
    if (const auto* p = std::get_if<void*>(&m_value))
        return *p;
    return nullptr;
}

bool CPolyValue::CreateArray(Type elementType, std::size_t elements)
{
    switch (elementType) {
    case Bool:
        m_value = std::vector<bool>(elements, false);
        return true;
    case Int32:
        m_value = std::vector<std::int32_t>(elements, 0);
        return true;
    case Double:
        m_value = std::vector<double>(elements, 0.0);
        return true;
    case Text:
        m_value = std::vector<String>(elements);
        return true;
    default:
        return false;
    }
}

std::size_t CPolyValue::GetNoArrayElements() const
{
    return std::visit(
        [](const auto& value) -> std::size_t {
            using V = std::decay_t<decltype(value)>;
            if constexpr (requires { value.size(); } && !std::is_same_v<V, String>)
                return value.size();
            else
                return 0;
        },
        m_value);
}

double CPolyValue::GetDoubleValue(std::size_t index) const noexcept
{
    if (const auto* a = ArrayOf<double>(m_value); a && index < a->size())
        return (*a)[index];
    if (const auto* a = ArrayOf<std::int32_t>(m_value); a && index < a->size())
        return (*a)[index];
    return 0.0;
}

std::int32_t CPolyValue::GetInt32Value(std::size_t index) const noexcept
{
    if (const auto* a = ArrayOf<std::int32_t>(m_value); a && index < a->size())
        return (*a)[index];
    if (const auto* a = ArrayOf<double>(m_value); a && index < a->size())
        return ToInt32((*a)[index]);
    return 0;
}

bool CPolyValue::GetBoolValue(std::size_t index) const noexcept
{
    if (const auto* a = ArrayOf<bool>(m_value); a && index < a->size())
        return (*a)[index];
    return false;
}

String CPolyValue::GetStringValue(std::size_t index) const
{
    if (const auto* a = ArrayOf<String>(m_value); a && index < a->size())
        return (*a)[index];
    return {};
}

bool CPolyValue::SetDoubleValue(std::size_t index, double value) noexcept
{
    auto* a = std::get_if<std::vector<double>>(&m_value);
    if (!a || index >= a->size())
        return false;
    (*a)[index] = value;
    return true;
}

bool CPolyValue::SetInt32Value(std::size_t index, std::int32_t value) noexcept
{
    auto* a = std::get_if<std::vector<std::int32_t>>(&m_value);
    if (!a || index >= a->size())
        return false;
    (*a)[index] = value;
    return true;
}

bool CPolyValue::SetBoolValue(std::size_t index, bool value) noexcept
{
    auto* a = std::get_if<std::vector<bool>>(&m_value);
    if (!a || index >= a->size())
        return false;
    (*a)[index] = value;
    return true;
}

bool CPolyValue::SetStringValue(std::size_t index, String value)
{
    auto* a = std::get_if<std::vector<String>>(&m_value);
    if (!a || index >= a->size())
        return false;
    (*a)[index] = std::move(value);
    return true;
}

std::span<const std::int32_t> CPolyValue::GetInt32s() const noexcept
{
    if (const auto* a = ArrayOf<std::int32_t>(m_value))
        return *a;
    return {};
}

} // namespace krt
