#include "prompt/protocol/CPrompt.h"

CPrompt::CPrompt(krt::GWnd* parent) : m_parent(parent) {}

CPrompt::~CPrompt() = default;
