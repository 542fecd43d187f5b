#pragma once
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

#include <cstdint>

// An object snapper: finds the snap point of the kinds of its mask near the cursor.
class ISnapper : public krt::IRefCounter
{
public:
    virtual std::uint32_t GetMask() const = 0;
};

// The snapper of every kind of a mask.
class CSnapperMulti final : public ISnapper
{
public:
    static krt::Ref<CSnapperMulti> Create(std::uint32_t mask)
    {
        return krt::Ref<CSnapperMulti>::Adopt(new CSnapperMulti(mask));
    }
    std::uint32_t GetMask() const override { return m_mask; }

private:
    explicit CSnapperMulti(std::uint32_t mask) : m_mask(mask) {}
    std::uint32_t m_mask;
};
