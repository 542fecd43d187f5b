#include "prompt/protocol/CPromptState.h"

CPromptState::CPromptState(CQUOR* owner, std::uint32_t idle, std::uint32_t promptId)
    : idleCommand(idle), promptStringId(promptId), m_owner(owner)
{}

CPromptState::~CPromptState() = default;

void CPromptState::SetAliases(std::vector<TAliasItem> list)
{
    aliases = std::move(list);
}
