#pragma once
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

// The lights of a document that shaded views use.
class CLightModel : public krt::IRefCounter
{
public:
    static krt::Ref<CLightModel> Create();

private:
    CLightModel() = default;
};
