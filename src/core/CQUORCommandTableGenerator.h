#pragma once

#include "platform/kit/ISingleton.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Which operation numbers the host makes typeable, and the command id a typed name of that number yields.
struct TMenu2QUORCommand
{
    std::uint32_t operationNumber;
    std::uint32_t commandId;
};

// One typed command: a name the command line accepts and the id it yields.
struct TCommand
{
    krt::String name;
    std::uint32_t commandId = 0;
};

// The typed-command list of the process: the library's command names for the operation numbers the host
// registered, then the host's own commands. The command line looks typed words up here, and echoes and prompts
// take a command's display name from it.
class CQUORCommandTableGenerator : public krt::TSingleton<CQUORCommandTableGenerator>
{
public:
    // Rebuilds the list from the pairs, in their order (each number's names in table order); the host's commands
    // added before are dropped. The key is what IsCommandTablePresent recognises; without one, the pairs'
    // address serves and the ids are host commands (HasTableKey false).
    void GenerateCommandTable(std::span<const TMenu2QUORCommand> pairs, const void* key);
    // Appends the host's commands, in their order.
    void AppendUserCommands(std::span<const TCommand> commands);

    bool HasTableKey() const noexcept { return m_hasKey; }
    bool IsKeyRemembered(const void* key) const noexcept { return key == m_key; }
    // The id of the first entry whose name matches ignoring case; -1 when none does.
    int FindId(std::string_view name) const;
    // The name of the number's first row; empty when it has none or no list was generated yet.
    krt::String OperationName(int operationNumber) const;
    std::span<const TCommand> Commands() const noexcept { return m_commands; }

    // The controller's entry points (its AddQUORCommands, AddUserCommands and IsCommandTablePresent forward
    // here). A count with a null array counts as none.
    static void AddQUORCommands(std::uint32_t count, const TMenu2QUORCommand* pairs, const std::uint32_t* key);
    // Each number registered under itself; the array is the key.
    static void AddQUORCommands(std::uint32_t count, const std::uint32_t* numbers);
    static void AddUserCommands(std::uint32_t count, const TCommand* commands);
    static bool IsCommandTablePresent(const void* key);

private:
    friend class krt::TSingleton<CQUORCommandTableGenerator>;
    CQUORCommandTableGenerator() = default;

    void LoadNames();

    std::vector<krt::String> m_names; // empty, or the text of every static row
    std::vector<TCommand> m_commands;
    const void* m_key = nullptr;
    bool m_hasKey = false;
};

// The command id of a typed name, -1 when no entry has it.
int FindCommandId(std::string_view name);
// The display name of an operation number: its first command name; empty when it has none.
krt::String GetOperationCommandName(int operationNumber);
