/*
 * Sends each modal run either to the real dialog or to the installed answerer. The answerer and
 * the depth counter are function-local statics shared by all callers, and Scope objects must end
 * in reverse order to restore their predecessors properly.
 */
#include "platform/window/ModalSeam.h"

#include "platform/window/GFocus.h"

#include <utility>

namespace krt {
namespace {

ModalSeam::Answerer& Installed()
{
    static ModalSeam::Answerer answerer;
    return answerer;
}

int& RunDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

ModalSeam::Scope::Scope(Answerer answerer) : m_previous(std::exchange(Installed(), std::move(answerer))) {}

ModalSeam::Scope::~Scope()
{
    Installed() = std::move(m_previous);
}

void ModalSeam::Install(Answerer answerer)
{
    Installed() = std::move(answerer);
}

void ModalSeam::Remove()
{
    Installed() = nullptr;
}

bool ModalSeam::IsInstalled()
{
    return static_cast<bool>(Installed());
}

int ModalSeam::Depth()
{
    return RunDepth();
}

int ModalSeam::Run(ModalRequest& request, const std::function<int()>& real,
                   const std::function<int(const Answerer&)>& answered)
{
    // Declared before the depth guard and so destroyed after it: the depth is already down when
    // the hold ends, also when a callback throws.
    GFocus::Hold hold;
    struct DepthGuard
    {
        DepthGuard() { ++RunDepth(); }
        ~DepthGuard() { --RunDepth(); }
    } depth;
    if (!Installed())
        return real();
    // A copy: the answerer may install another one while it runs.
    const Answerer answerer = Installed();
    return answered ? answered(answerer) : answerer(request);
}

} // namespace krt
