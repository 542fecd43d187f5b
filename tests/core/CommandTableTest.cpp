/*
 * Feeds operation numbers with command ids to the command generator and then looks commands up by
 * name, and names up by operation number. The table is state shared by the whole process, so the
 * fixture destroys the singletons around each case. A generation replaces the whole table, so user
 * commands have to be added after the numbered ones. Both the pair form and the single array form
 * are exercised, along with the key that tells which array the present table came from.
 */
#include "core/CQUOR.h"
#include "core/CQUORCommandTableGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Each case starts before any generation.
class CommandTable : public testing::Test
{
protected:
    void SetUp() override { krt::ISingleton::DestroyAll(); }
    void TearDown() override { krt::ISingleton::DestroyAll(); }
};

TEST_F(CommandTable, RegisteredNumbersAndUserCommandsAreFoundByName)
{
    // Before any generation a lookup answers -1, the same value as for an unknown name later on.
    EXPECT_EQ(FindCommandId("_line"), -1);
    EXPECT_EQ(GetOperationCommandName(2), ""); // names are loaded by the first generation

    // Each pair holds an operation number and the command id that a lookup returns: operation 80
    // brings "_circle", so that name finds 900. Lookups ignore case.
    const TMenu2QUORCommand pairs[] = {{80, 900}, {4, 901}, {152, 902}};
    CQUORCommandTableGenerator::AddQUORCommands(3, pairs, nullptr);
    const TCommand user[] = {{"rilievo", 5000}};
    CQUORCommandTableGenerator::AddUserCommands(1, user);

    EXPECT_EQ(FindCommandId("_CIRCLE"), 900);
    EXPECT_EQ(FindCommandId("cerchio"), 901);
    EXPECT_EQ(FindCommandId("_mirror"), 902);
    EXPECT_EQ(FindCommandId("Rilievo"), 5000);
    EXPECT_EQ(FindCommandId("_line"), -1);
    EXPECT_EQ(FindCommandId(""), -1);
    // The reverse lookup takes the operation number, not the command id, and does not need the
    // number to be registered: 137 is in no pair.
    EXPECT_EQ(GetOperationCommandName(152), "specchio");
    EXPECT_EQ(GetOperationCommandName(137), "elevazione");
    EXPECT_FALSE(CQUORCommandTableGenerator::GetInstance().HasTableKey());
    // Without a key the pair array itself identifies the table.
    EXPECT_TRUE(CQUORCommandTableGenerator::IsCommandTablePresent(pairs));

    // A new generation drops the host's commands.
    CQUORCommandTableGenerator::AddQUORCommands(3, pairs, nullptr);
    EXPECT_EQ(FindCommandId("rilievo"), -1);
    EXPECT_EQ(FindCommandId("_mirror"), 902);
}

TEST_F(CommandTable, EachNumberBringsAllItsNamesInTableOrder)
{
    const TMenu2QUORCommand pairs[] = {{3, 30}, {80, 800}, {155, 1550}, {2, 20}, {13, 130}};
    const std::uint32_t key[] = {1};
    CQUORCommandTableGenerator::AddQUORCommands(5, pairs, key);
    const CQUORCommandTableGenerator& table = CQUORCommandTableGenerator::GetInstance();

    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (const TCommand& command : table.Commands())
        entries.emplace_back(command.name.str(), command.commandId);
    // Entries follow the order of the pairs, not the size of the numbers. Numbers 3 and 2 bring
    // two names each, 155 brings the same name twice, and 13 brings nothing.
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"_circle", 30},   {"cerchio", 30}, {"_circle", 800}, {"_strati", 1550},
        {"_strati", 1550}, {"_line", 20},   {"linea", 20}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(FindCommandId("_circle"), 30); // the pair registered first
    EXPECT_EQ(FindCommandId("LINEA"), 20);
    EXPECT_TRUE(table.HasTableKey());
    EXPECT_TRUE(CQUORCommandTableGenerator::IsCommandTablePresent(key));
    EXPECT_FALSE(CQUORCommandTableGenerator::IsCommandTablePresent(pairs));

    EXPECT_EQ(GetOperationCommandName(80), "_circle");
    EXPECT_EQ(GetOperationCommandName(2), "_line");
    EXPECT_EQ(GetOperationCommandName(0), "Comando");
    EXPECT_EQ(GetOperationCommandName(158), "_delTri");
    // 13 was registered above but has no row, so it is as nameless as the numbers beyond the table
    // and the negative ones.
    for (int none : {13, 64, 159, -1, -1000000})
        EXPECT_EQ(GetOperationCommandName(none), "") << none;
}

TEST_F(CommandTable, TheOneArrayFormIsItsOwnKey)
{
    // The host registers through the controller; the pair form without a key clears the flag first.
    const TMenu2QUORCommand pairs[] = {{2, 7002}};
    CQUOR::AddQUORCommands(1, pairs, nullptr);
    ASSERT_FALSE(CQUORCommandTableGenerator::GetInstance().HasTableKey());
    const std::uint32_t numbers[] = {49, 138};
    // In this form every number is also its own command id, hence 49 for "_select". The call
    // replaces the pair registered before.
    CQUOR::AddQUORCommands(2, numbers);
    EXPECT_TRUE(CQUORCommandTableGenerator::GetInstance().HasTableKey());
    EXPECT_TRUE(CQUOR::IsCommandTablePresent(numbers));
    EXPECT_FALSE(CQUOR::IsCommandTablePresent(pairs));
    EXPECT_EQ(FindCommandId("_line"), -1);
    EXPECT_EQ(FindCommandId("_select"), 49);
    EXPECT_EQ(FindCommandId("corrisprop"), 138);

    // A count of zero with a null array still counts as a generation: it empties the table and the
    // former key no longer matches.
    CQUORCommandTableGenerator::AddQUORCommands(0, static_cast<const std::uint32_t*>(nullptr));
    EXPECT_EQ(FindCommandId("_select"), -1);
    EXPECT_FALSE(CQUORCommandTableGenerator::IsCommandTablePresent(numbers));
}

// Every row's text is in the string table: registering every number gives 184 named entries.
TEST_F(CommandTable, EveryRowHasItsName)
{
    std::vector<std::uint32_t> numbers;
    for (std::uint32_t n = 0; n <= 200; ++n)
        numbers.push_back(n);
    CQUORCommandTableGenerator::AddQUORCommands(static_cast<std::uint32_t>(numbers.size()), numbers.data());

    const auto commands = CQUORCommandTableGenerator::GetInstance().Commands();
    ASSERT_EQ(commands.size(), 184u);
    std::set<std::uint32_t> distinct;
    for (const TCommand& command : commands) {
        EXPECT_FALSE(command.name.IsEmpty()) << command.commandId;
        distinct.insert(command.commandId);
    }
    // Of the 201 numbers offered, 143 have rows; the 41 further entries are additional names of
    // those same numbers.
    EXPECT_EQ(distinct.size(), 143u);
}

} // namespace
