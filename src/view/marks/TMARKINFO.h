#pragma once
#include "platform/kit/Ref.h"

#include <cstdint>

class IMark;

// One mark of a mark drawer, or of the controller's global marks, with the flags it was added with.
struct TMARKINFO
{
    krt::Ref<IMark> mark;
    std::uint32_t flags = 0;
};
