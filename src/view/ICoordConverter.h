#pragma once
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>

// The unit system of a document: how coordinates are written and read. Shared by reference: a holder keeps a
// replaced converter alive.
class ICoordConverter : public krt::IRefCounter
{
public:
    std::uint32_t GetPrecision() const noexcept { return m_precision; }
    virtual krt::String ToString(double value) const = 0;
    // False, and value unchanged, when the text is not one finite number.
    virtual bool FromString(const krt::String& text, double& value) const = 0;
    virtual std::uint32_t GetKind() const = 0;

protected:
    explicit ICoordConverter(std::uint32_t precision) noexcept : m_precision(precision) {}

private:
    std::uint32_t m_precision;
};

// Decimal numbers with a fixed number of decimals (kind 2).
class CDecimalCoordConverter final : public ICoordConverter
{
public:
    static constexpr std::uint32_t kKind = 2;
    static krt::Ref<CDecimalCoordConverter> Create(std::uint32_t precision)
    {
        return krt::Ref<CDecimalCoordConverter>::Adopt(new CDecimalCoordConverter(precision));
    }
    krt::String ToString(double value) const override;
    bool FromString(const krt::String& text, double& value) const override;
    std::uint32_t GetKind() const override { return kKind; }

private:
    explicit CDecimalCoordConverter(std::uint32_t precision) noexcept : ICoordConverter(precision) {}
};
