#pragma once

#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>

// Lengths and coordinates as the user reads and types them, in the document's length units. The document's
// settings hold one and replace it whenever the unit format or precision changes; prompts, the property
// palette and dialogs all convert through it, so they agree on every text.
class ICoordConverter : public krt::IRefCounter
{
public:
    // The unit formats a converter can stand for.
    enum Kind : std::uint32_t
    {
        Decimal = 2
    };

    explicit ICoordConverter(std::uint32_t precision) : m_precision(precision) {}

    // The value with exactly the converter's number of decimals; a value that rounds to zero has no minus sign.
    virtual krt::String ToString(double value) const = 0;
    // The number the text holds into `out`, or false (out unchanged) for a text that holds none or a value
    // outside (-1e100, 1e100).
    virtual bool FromString(const krt::String& text, double& out) const = 0;
    virtual std::uint32_t GetKind() const = 0;

    std::uint32_t GetPrecision() const noexcept { return m_precision; }

protected:
    ~ICoordConverter() override = default;

private:
    std::uint32_t m_precision;
};

// Plain decimal numbers: "1234.500". Typed text is read the way a field reads it: a leading number is taken
// and what follows is ignored ("3m" is 3), but a text without any number is refused instead of reading as 0.
class CDecimalCoordConverter : public ICoordConverter
{
public:
    static constexpr std::uint32_t kKind = Decimal;

    explicit CDecimalCoordConverter(std::uint32_t precision) : ICoordConverter(precision) {}
    static krt::Ref<CDecimalCoordConverter> Create(std::uint32_t precision)
    {
        return krt::MakeRef<CDecimalCoordConverter>(precision);
    }

    krt::String ToString(double value) const override;
    bool FromString(const krt::String& text, double& out) const override;
    std::uint32_t GetKind() const override { return kKind; }

protected:
    ~CDecimalCoordConverter() override = default;
};
