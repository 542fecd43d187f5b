#include "CommandTable.h"

#include "core/CQUOR.h"
#include "core/CQUORCommandTableGenerator.h"
#include "support/Drafting.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using namespace host;

// Library numbers a person reaches otherwise than by a name and a menu entry of their own, and why.
const std::map<long, const char*> kReachedOtherwise = {
    {0, "the word of the idle prompt, no command"},
    {140, "marks the start of cycling through overlapping picks, no command"},
    {141, "marks the end of cycling through overlapping picks, no command"},
    {4, "circle by centre and diameter: a keyword of \"_circle\""},
    {5, "circle by two points: a keyword of \"_circle\""},
    {6, "circle by three points: a keyword of \"_circle\""},
    {80, "circle by three points in their own plane: a keyword of \"_circle\""},
    {9, "arc with a diameter: a keyword of \"_arc\""},
    {10, "arc by three points: a keyword of \"_arc\""},
    {81, "arc by three points in their own plane: a keyword of \"_arc\""},
    {154, "the dynamic-input page of the options that \"_options\" opens"},
};

// Beyond the greatest operation number, with room.
constexpr long kLastProbed = 400;

class Reach : public qor::test::Drafting
{
protected:
    // Whether starting the number runs something: an operation of that number, or a dialog.
    bool Runs(long number)
    {
        Sink().operations.clear();
        unansweredModals.clear();
        Doc().execute(number, 0, -1);
        Doc().executeUser(number, nullptr, 0);
        const bool ran = Sink().operations.find("init " + std::to_string(number) + ",") != std::string::npos ||
                         !unansweredModals.empty();
        Doc().stopExecute();
        return ran;
    }
};

// Every number the library runs or names is reached from the host by its menu entry and by a name that, typed,
// starts that very entry; the exceptions are listed above, with their reasons.
TEST_F(Reach, EveryCommandOfTheLibraryHasAMenuEntryAndATypedName)
{
    std::set<long> commands;
    for (long n = 0; n <= kLastProbed; ++n)
        if (Runs(n) || !GetOperationCommandName(static_cast<int>(n)).IsEmpty())
            commands.insert(n);
    ASSERT_GT(commands.size(), 140u);

    RegisterTypedCommands();
    for (long n : commands) {
        if (kReachedOtherwise.contains(n))
            continue;
        EXPECT_NE(FindRow(n), nullptr) << "no menu entry for " << n << " " << GetOperationCommandName(int(n)).str();
        const std::string typed = TypedNameOf(n);
        EXPECT_FALSE(typed.empty()) << "no typed name for " << n;
        EXPECT_EQ(FindCommandId(typed), static_cast<int>(CommandIdOfNumber(n))) << typed;
    }
    for (const auto& [n, why] : kReachedOtherwise)
        EXPECT_TRUE(commands.contains(n)) << "an exception for a number the library does not know: " << n;
    for (const CommandRow& row : CommandRows())
        if (row.IsLibraryCommand()) {
            EXPECT_TRUE(commands.contains(row.number)) << "a menu entry that runs nothing: " << row.number;
        }
}

} // namespace
