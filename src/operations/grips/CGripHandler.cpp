#include "operations/grips/CGripHandler.h"

#include "operations/grips/IGrip.h"

CGripHandler::CGripHandler(qor::CData* data) : m_data(data) {}

CGripHandler::~CGripHandler() = default;

IGrip* CGripHandler::GetGrip(std::uint32_t i) const noexcept
{
    return i < m_grips.size() ? m_grips[i].get() : nullptr;
}
