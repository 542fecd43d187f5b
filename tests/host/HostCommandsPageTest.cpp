#include "CommandTable.h"
#include "HostTestApp.h"

#include <core/CQUORCommandTableGenerator.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace host;

std::string ReadPage()
{
    std::ifstream file(QOR_COMMANDS_PAGE);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The commands page lists every name a person can type to start an entry of the host's command table, written as
// code ("`_line`"), so that a new name cannot go undocumented.
TEST(HostCommandTable, EveryTypedNameIsOnTheCommandsPage)
{
    test::App();
    RegisterTypedCommands();
    const std::string page = ReadPage();
    ASSERT_FALSE(page.empty()) << QOR_COMMANDS_PAGE;
    std::size_t names = 0;
    for (const TCommand& command : CQUORCommandTableGenerator::GetInstance().Commands()) {
        const std::string name = command.name.str();
        // A name shared with an earlier entry starts that one, and is listed there.
        if (name.empty() || FindCommandId(name) != static_cast<int>(command.commandId))
            continue;
        ++names;
        EXPECT_NE(page.find('`' + name + '`'), std::string::npos) << name;
    }
    EXPECT_GT(names, 160u);
}

} // namespace
