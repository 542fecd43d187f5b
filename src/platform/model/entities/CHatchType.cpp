#include "platform/model/entities/CHatchType.h"

namespace qor {

CHatchType CHatchType::Solid()
{
    CHatchType solid("SOLID", {}, "Riempimento pieno");
    solid.m_solid = true;
    return solid;
}

} // namespace qor
