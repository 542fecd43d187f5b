#pragma once
#include "platform/kit/IRefCounter.h"

// Something every view of a document draws over the picture (grips, polyline directions, previews); the
// views' mark drawers hold them with their insert flags.
class IMark : public krt::IRefCounter
{};
