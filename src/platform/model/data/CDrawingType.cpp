/*
 * Default hooks of a drawing type: each request is accepted with its name untouched and token 0,
 * so releasing a token has nothing to do.
 */
#include "platform/model/data/CDrawingType.h"

namespace qor {

bool CDrawingType::RequestNewDrawing(krt::String& name, std::uint32_t& token)
{
    (void)name;
    token = 0;
    return true;
}

void CDrawingType::ReleaseNewDrawing(std::uint32_t token)
{
    (void)token;
}

} // namespace qor
