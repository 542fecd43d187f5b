/*
 * Keeps the given document pointer and prompt id; flags changes nothing.
 */
#include "prompt/CPromptState.h"

CPromptState::CPromptState(CQUOR* quor, int flags, std::uint32_t defaultPrompt)
    : m_quor(quor), m_defaultPrompt(defaultPrompt)
{
    (void)flags;
}

CPromptState::~CPromptState() = default;
