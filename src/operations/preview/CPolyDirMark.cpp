#include "operations/preview/CPolyDirMark.h"

krt::Ref<CPolyDirMark> CPolyDirMark::Create(std::uint32_t colourIndex, std::uint32_t arrowSize)
{
    return krt::Ref<CPolyDirMark>::Adopt(new CPolyDirMark(colourIndex, arrowSize));
}
