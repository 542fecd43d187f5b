/*
 * Checks the state behind the command line: its list of recalled commands and the aliases it loads
 * from a file. The constructor reads that file, so a test that needs aliases writes it first, and
 * SetAliases writes it back for the next state to read. All tests share the one path on disk,
 * which the fixture clears around each of them.
 */
#include "platform/exchange/linetypes/SupportFiles.h"
#include "prompt/protocol/CPromptState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path AliasFile()
{
    return std::filesystem::path(qor::GetSpecialFolderSubDirPath(1, qor::kAliasFile).str());
}

// The folder is created first, since opening a stream does not create it. Binary mode keeps the
// line ends as given, and the temporary stream closes the file before the function returns.
void WriteAliasFile(const std::string& text)
{
    std::filesystem::create_directories(AliasFile().parent_path());
    std::ofstream(AliasFile(), std::ios::binary) << text;
}

class PromptState : public testing::Test
{
protected:
    // Removing a file that does not exist is no error, so this also works on the first run.
    void SetUp() override { std::filesystem::remove(AliasFile()); }
    void TearDown() override { std::filesystem::remove(AliasFile()); }
};

TEST_F(PromptState, RecallListKeepsTheNewestThousandWithoutNeighbouringRepeats)
{
    CPromptState state(nullptr, 0, CPromptState::kDefaultPrompt);
    state.AddToCommandHistory("");
    EXPECT_TRUE(state.commandHistory.empty());
    for (int i = 0; i < 1001; ++i)
        state.AddToCommandHistory(std::to_string(i));
    // The numbers 0 to 1000 are 1001 entries, so the first one, "0", has been pushed out.
    ASSERT_EQ(state.commandHistory.size(), 1000u);
    EXPECT_EQ(state.commandHistory.front(), "1");
    EXPECT_EQ(state.commandHistory.back(), "1000");
    // The newest again adds nothing; at the limit it still drops the oldest.
    state.AddToCommandHistory("1000");
    EXPECT_EQ(state.commandHistory.size(), 999u);
    EXPECT_EQ(state.commandHistory.back(), "1000");
    state.AddToCommandHistory("_LINE");
    state.AddToCommandHistory("_line");
    EXPECT_EQ(state.commandHistory.back(), "_line"); // compared exactly
}

TEST_F(PromptState, AliasFileIsReadInPairsAndWrittenBack)
{
    // Nine words parted by spaces, a tab and both kinds of line end: four pairs and one word left
    // over, of which three pairs stay.
    WriteAliasFile("l _line\r\n  c\t_circle\nlongword " + std::string(300, 'x') + "\npl _pline odd\n");
    CPromptState state(nullptr, 0, CPromptState::kDefaultPrompt);
    ASSERT_EQ(state.aliases.size(), 3u);
    EXPECT_EQ(state.aliases[0].alias, "l");
    EXPECT_EQ(state.aliases[0].command, "_line");
    EXPECT_EQ(state.aliases[1].alias, "c");
    EXPECT_EQ(state.aliases[1].command, "_circle");
    // The word of 300 characters drops its pair; the odd last word is ignored.
    EXPECT_EQ(state.aliases[2].alias, "pl");
    EXPECT_EQ(state.aliases[2].command, "_pline");

    state.SetAliases({{"z", "_zoom"}, {"ll", "l"}});
    std::ifstream in(AliasFile(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new list replaces the three earlier pairs in the file.
    EXPECT_EQ(written, "z _zoom\nll l\n");
    CPromptState again(nullptr, 0, CPromptState::kDefaultPrompt);
    ASSERT_EQ(again.aliases.size(), 2u);
    // An alias may name another alias: the state keeps the text "l" and does not resolve it on
    // loading.
    EXPECT_EQ(again.aliases[1].command, "l");
}

TEST_F(PromptState, MissingAliasFileGivesNoAliases)
{
    CPromptState state(nullptr, 0, CPromptState::kDefaultPrompt);
    EXPECT_TRUE(state.aliases.empty());
    EXPECT_FALSE(state.IsCommandRunning());
}

} // namespace
