#pragma once
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

// Makes the strategies by which snappers choose among candidates; the host may give its own to CreateQUOR.
class ISnapperStrategyFactory : public krt::IRefCounter
{};

// The factory a document uses when the host gives none.
class CDefaultSnapperStrategyFactory final : public ISnapperStrategyFactory
{
public:
    static krt::Ref<CDefaultSnapperStrategyFactory> Create()
    {
        return krt::Ref<CDefaultSnapperStrategyFactory>::Adopt(new CDefaultSnapperStrategyFactory);
    }

private:
    CDefaultSnapperStrategyFactory() = default;
};
