/*
 * Checks that the host's table of command rows agrees with the library's operation numbers, the
 * typed names and the ids the window receives. The library's own names decide which numbers must
 * have a row, and the rows are then compared with the actions of a real frame. FindCommandId leads
 * from a typed name to an id, and NumberOfCommandId and ActionOfCommandId lead back from it. Typed
 * names must be registered before they are looked up.
 */
#include "CMainFrame.h"
#include "CommandTable.h"
#include "HostTestApp.h"

#include <core/CQUORCommandTableGenerator.h>

#include <gtest/gtest.h>

#include <QtGui/QAction>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace host;
using host::test::App;

// Drops the "&" that marks the Alt letter, so "&File" and "Fi&le" both read "File" and count as
// the same text.
std::string PlainText(const char* label)
{
    std::string text = label;
    std::erase(text, '&');
    return text;
}

// The operation numbers the library has command names for.
std::set<long> NamedNumbers()
{
    std::set<long> numbers;
    // Numbers from -1 to 399 are probed. An operation numbered 400 or more would go unchecked
    // until this bound is raised.
    for (long n = -1; n < 400; ++n)
        if (!GetOperationCommandName(static_cast<int>(n)).IsEmpty())
            numbers.insert(n);
    return numbers;
}

TEST(HostCommandTable, EveryCommandOfTheLibraryHasOneMenuEntryShowingItsTypedName)
{
    App();
    RegisterTypedCommands();
    const std::set<long> named = NamedNumbers();
    // A floor on the count, since an empty or short set would let the loops below pass while
    // checking little.
    ASSERT_GT(named.size(), 140u);
    CMainFrame frame;
    std::set<long> rows;
    for (const CommandRow& row : CommandRows()) {
        if (row.IsLibraryCommand()) {
            // insert reports false for a number already in the set, which is how a second row for
            // one command is caught.
            EXPECT_TRUE(rows.insert(row.number).second) << "twice: " << row.number;
        }
    }
    for (long n : named) {
        // These numbers are checked the other way round: they must have no row.
        if (IsPromptWordOnly(n)) {
            EXPECT_FALSE(rows.contains(n)) << n;
            continue;
        }
        ASSERT_TRUE(rows.contains(n)) << "no menu entry for " << n;
        const QAction* action = frame.ActionOf(CommandIdOfNumber(n));
        ASSERT_NE(action, nullptr) << n;
        // The name shown is one that, typed, starts this very entry.
        const std::string typed = TypedNameOf(n);
        // For number 8 the text must end in "(_arc)" and typing "_arc" must give that same id.
        // Number 9 has no name of its own, so its text may hold no parenthesis at all.
        if (!typed.empty()) {
            EXPECT_TRUE(action->text().endsWith(QStringLiteral("(%1)").arg(QString::fromStdString(typed))))
                << action->text().toStdString();
            EXPECT_EQ(FindCommandId(typed), static_cast<int>(CommandIdOfNumber(n))) << typed;
        } else {
            EXPECT_FALSE(action->text().contains(QLatin1Char('('))) << action->text().toStdString();
        }
    }
    // Names shared by variants start the first; the others show none rather than a name that starts another.
    const struct
    {
        long number;
        const char* typed;
    } shown[] = {
        {3, "_circle"},   {4, ""},      {5, ""},          {6, ""},          {80, ""},  {7, "_circletan"},
        {8, "_arc"},      {9, ""},      {81, ""},         {89, "_options"}, {154, ""}, {156, "_pasteclip"},
        {152, "_mirror"}, {43, "cima"}, {155, "_strati"},
    };
    for (const auto& s : shown)
        EXPECT_EQ(TypedNameOf(s.number), s.typed) << s.number;
    for (long n : rows)
        EXPECT_TRUE(named.contains(n)) << "a menu entry for a number without a command: " << n;
    // The circle and arc variants and the second options entry are entries of their own.
    for (long n : {3L, 4L, 5L, 6L, 80L, 8L, 9L, 10L, 81L, 89L, 154L})
        EXPECT_TRUE(rows.contains(n)) << n;
}

// Within each menu and submenu the entries read apart and Alt with one letter reaches exactly one of them; so do
// the titles on the menu bar.
TEST(HostCommandTable, EntriesOfAMenuHaveDistinctTextsAndMnemonics)
{
    // Gives the lower-case letter after the only "&", so "&File" gives "f". No "&", one at the
    // very end or a second one gives an empty string, which the loop below reports. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    const auto mnemonic = [](const char* label) {
        const std::string text = label;
        const std::size_t at = text.find('&');
        return at == std::string::npos || at + 1 == text.size() || text.find('&', at + 1) != std::string::npos
                   ? std::string()
                   : std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1]))));
    };
    std::map<std::pair<Menu, std::string>, std::vector<const char*>> groups;
    for (const CommandRow& row : CommandRows()) {
        // An empty submenu name stands for the menu's own level.
        groups[{row.menu, row.submenu ? row.submenu : ""}].push_back(row.label);
        if (row.submenu) {
            std::vector<const char*>& parent = groups[{row.menu, ""}];
            // A submenu's title competes for letters with the entries beside it, so it joins the
            // parent level, but once only. Comparing with a string_view compares the characters,
            // not the pointers, so rows that spell the submenu alike add one title.
            if (std::ranges::find(parent, std::string_view(row.submenu)) == parent.end())
                parent.push_back(row.submenu);
        }
    }
    std::vector<const char*> titles;
    // Relies on the Menu values being consecutive from File to Help.
    for (int m = static_cast<int>(Menu::File); m <= static_cast<int>(Menu::Help); ++m)
        titles.push_back(MenuTitle(static_cast<Menu>(m)));
    // The bar's titles become one more group, under a key that has to differ from every submenu
    // name of Help.
    groups[{Menu::Help, "the menu bar"}] = titles;
    for (const auto& [where, labels] : groups) {
        std::set<std::string> texts;
        std::set<std::string> keys;
        for (const char* label : labels) {
            const std::string key = mnemonic(label);
            EXPECT_FALSE(key.empty()) << label << ": one mnemonic";
            EXPECT_TRUE(keys.insert(key).second) << label << ": mnemonic taken in " << where.second;
            EXPECT_TRUE(texts.insert(PlainText(label)).second) << label << ": twice in " << where.second;
        }
    }
    // The library's property command and the palette's window are told apart.
    EXPECT_NE(PlainText(FindRow(30)->label), PlainText(FindRow(Action::Palette)->label));
    EXPECT_NE(PlainText(MenuTitle(Menu::Edit)), "Edita");
    EXPECT_NE(PlainText(MenuTitle(Menu::Modify)), "Edita");
}

TEST(HostCommandTable, TypedNamesComeBackToTheWindowAsItsCommandIds)
{
    RegisterTypedCommands();
    EXPECT_FALSE(CQUORCommandTableGenerator::GetInstance().HasTableKey()); // the keyless pair form
    // Capitals make no difference: "_LINE" finds number 2.
    EXPECT_EQ(FindCommandId("_LINE"), static_cast<int>(CommandIdOfNumber(2)));
    EXPECT_EQ(FindCommandId("cerchio"), static_cast<int>(CommandIdOfNumber(3))); // the first circle variant
    EXPECT_EQ(FindCommandId("_options"), static_cast<int>(CommandIdOfNumber(89)));
    const struct
    {
        const char* name;
        Action action;
    } transparent[] = {
        {"_disegno", Action::SnapFree},  {"_collPt", Action::SnapNode},        {"_ptMed", Action::SnapMid},
        {"_ptFin", Action::SnapEnd},     {"_perp", Action::SnapPerpendicular}, {"_inters", Action::SnapIntersection},
        {"_centro", Action::SnapCentre}, {"_quadr", Action::SnapQuadrant},     {"_tang", Action::SnapTangent},
        {"_ins", Action::SnapInsertion}, {"_near", Action::SnapNearest},       {"_coord", Action::SnapCoordinates},
        {"_libc", Action::SnapNone},
    };
    for (const auto& t : transparent) {
        const int id = FindCommandId(t.name);
        EXPECT_EQ(id, static_cast<int>(CommandIdOfAction(t.action))) << t.name;
        EXPECT_EQ(ActionOfCommandId(static_cast<std::uint32_t>(id)), t.action) << t.name;
    }
    EXPECT_EQ(NumberOfCommandId(CommandIdOfNumber(156)), 156);
    // The two kinds of id exclude each other: the id of an action gives no number, the id of a
    // number gives no action, and 0 gives no action either.
    EXPECT_FALSE(NumberOfCommandId(CommandIdOfAction(Action::Save)));
    EXPECT_FALSE(ActionOfCommandId(CommandIdOfNumber(2)));
    EXPECT_FALSE(ActionOfCommandId(0));
}

TEST(HostCommandTable, ToolbarsAndShortcutsNameExistingEntries)
{
    for (const ToolbarDef& bar : Toolbars()) {
        for (std::uint32_t id : bar.ids) {
            // A 0 in a bar names no entry. It has to be skipped here, because its empty action
            // would be dereferenced below.
            if (id == 0)
                continue;
            const std::optional<long> number = NumberOfCommandId(id);
            // An id that gives no number is looked up as an action.
            EXPECT_NE(number ? FindRow(*number) : FindRow(*ActionOfCommandId(id)), nullptr) << id;
        }
    }
    std::set<std::string> shortcuts;
    for (const CommandRow& row : CommandRows()) {
        if (row.shortcut) {
            // Qt treats a key sequence shared by two enabled actions as ambiguous and triggers
            // neither, so each may appear once. Rows without a shortcut hold null, which must not
            // reach std::string.
            EXPECT_TRUE(shortcuts.insert(row.shortcut).second) << row.shortcut;
        }
    }
    for (const char* key :
         {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Q", "Ctrl+Z", "Ctrl+Y", "Ctrl+V", "F3", "F7", "F8", "F12"})
        EXPECT_TRUE(shortcuts.contains(key)) << key;
}

} // namespace
