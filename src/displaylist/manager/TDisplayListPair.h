#pragma once
#include <memory>

#include "displaylist/manager/CDisplayList.h"

namespace qor {
class CDrawing;
}

// One display list of a manager with the drawing it shows.
struct TDisplayListPair
{
    std::unique_ptr<CDisplayList> list;
    qor::CDrawing* drawing = nullptr;
};
