#pragma once

#include "platform/kit/String.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace krt {

// A value of one of a few kinds, as prompts, property rows and dialogs exchange them. The kind codes are
// fixed: the callers test them.
class CPolyValue
{
public:
    enum Type : int
    {
        Empty = 0,
        Bool = 1,
        Int32 = 2,
        Double = 3,
        Text = 4,
        DoubleArray = 5,
        Int32Array = 6,
        TextArray = 7,
        BoolArray = 8,
        Pointer = 9,
    };

    CPolyValue() = default;
    explicit CPolyValue(bool value) : m_value(value) {}
    explicit CPolyValue(std::int32_t value) : m_value(value) {}
    explicit CPolyValue(double value) : m_value(value) {}
    explicit CPolyValue(String value) : m_value(std::move(value)) {}
    explicit CPolyValue(const char* value) : m_value(String(value)) {}
    explicit CPolyValue(void* value) : m_value(value) {}
    explicit CPolyValue(std::vector<double> values) : m_value(std::move(values)) {}
    explicit CPolyValue(std::vector<std::int32_t> values) : m_value(std::move(values)) {}
    explicit CPolyValue(std::vector<String> values) : m_value(std::move(values)) {}
    explicit CPolyValue(std::vector<bool> values) : m_value(std::move(values)) {}

    Type GetType() const noexcept { return static_cast<Type>(kTypes[m_value.index()]); }
    bool IsEmpty() const noexcept { return m_value.index() == 0; }
    void Clear() { m_value = std::monostate{}; }

    void SetBool(bool value) { m_value = value; }
    void SetInt32(std::int32_t value) { m_value = value; }
    void SetDouble(double value) { m_value = value; }
    void SetString(String value) { m_value = std::move(value); }
    void SetPointer(void* value) { m_value = value; }

    // Reading a value of another kind gives the kind's zero (false, 0, 0.0, "", null); numbers convert
    // between bool, int32 and double.
    bool GetBoolValue() const noexcept;
    std::int32_t GetInt32Value() const noexcept;
    double GetDoubleValue() const noexcept;
    String GetStringValue() const;
    void* GetPointerValue() const noexcept;

    // An array of n zero elements of an element kind (Bool, Int32, Double or Text); false for another kind.
    bool CreateArray(Type elementType, std::size_t elements);
    std::size_t GetNoArrayElements() const;
    // Element access; an index outside the array or a different element kind gives zero or does nothing.
    double GetDoubleValue(std::size_t index) const noexcept;
    std::int32_t GetInt32Value(std::size_t index) const noexcept;
    bool GetBoolValue(std::size_t index) const noexcept;
    String GetStringValue(std::size_t index) const;
    bool SetDoubleValue(std::size_t index, double value) noexcept;
    bool SetInt32Value(std::size_t index, std::int32_t value) noexcept;
    bool SetBoolValue(std::size_t index, bool value) noexcept;
    bool SetStringValue(std::size_t index, String value);
    std::span<const std::int32_t> GetInt32s() const noexcept;

    // Same kind and same value; doubles compare exactly.
    friend bool operator==(const CPolyValue& a, const CPolyValue& b) { return a.m_value == b.m_value; }

private:
    using Storage = std::variant<std::monostate, bool, std::int32_t, double, String, void*, std::vector<double>,
                                 std::vector<std::int32_t>, std::vector<String>, std::vector<bool>>;
    static constexpr int kTypes[] = {Empty,   Bool,        Int32,      Double,    Text,
                                     Pointer, DoubleArray, Int32Array, TextArray, BoolArray};

    Storage m_value;
};

} // namespace krt
