#include "platform/kit/IRunOnceCommand.h"

#include <deque>

namespace krt {

namespace {

std::deque<std::unique_ptr<IRunOnceCommand>>& Pending()
{
    static std::deque<std::unique_ptr<IRunOnceCommand>> pending;
    return pending;
}

} // namespace

void RegisterForRunOnce(std::unique_ptr<IRunOnceCommand> command)
{
    if (command)
        Pending().push_back(std::move(command));
}

void ExecuteRunOnceCommands()
{
    auto& pending = Pending();
    while (!pending.empty()) {
        // Taken off the list before it runs: a command that registers others or calls back here sees
        // itself done.
        const std::unique_ptr<IRunOnceCommand> command = std::move(pending.front());
        pending.pop_front();
        command->Run();
    }
}

bool HasPendingRunOnceCommands()
{
    return !Pending().empty();
}

} // namespace krt
