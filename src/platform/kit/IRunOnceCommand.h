#pragma once

#include <memory>

namespace krt {

// A piece of one-time initialisation that the kit runs once, before the first document is made.
class IRunOnceCommand
{
public:
    virtual ~IRunOnceCommand() = default;
    virtual void Run() = 0;
};

// The kit owns the command from now on.
void RegisterForRunOnce(std::unique_ptr<IRunOnceCommand> command);
inline void RegisterForRunOnce(IRunOnceCommand* command)
{
    RegisterForRunOnce(std::unique_ptr<IRunOnceCommand>(command));
}

// Runs, in the order they were registered, the commands that have not run yet (those registered meanwhile
// included) and destroys each after its run. A command that throws is destroyed too and the exception passes
// on; the commands after it wait for the next call.
void ExecuteRunOnceCommands();
bool HasPendingRunOnceCommands();

} // namespace krt
