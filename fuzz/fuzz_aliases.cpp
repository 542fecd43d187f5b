// The alias file's reader on any text: every pair read is two words without blanks, and the text the list is
// saved as reads back to the same list.
#include "FuzzSupport.h"

#include "prompt/protocol/CPromptState.h"

using namespace qor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::vector<TAliasItem> aliases = ParseAliasText(AsText(bytes, size));
    std::string saved;
    for (const TAliasItem& item : aliases) {
        for (const krt::String* word : {&item.alias, &item.command}) {
            Require(!word->IsEmpty() && word->Length() <= 255, "a word is there and within its limit");
            Require(word->view().find_first_of(" \t\r\n\v\f") == std::string_view::npos, "a word has no blank");
        }
        saved += item.alias.str() + ' ' + item.command.str() + '\n';
    }
    const std::vector<TAliasItem> again = ParseAliasText(saved);
    Require(again.size() == aliases.size(), "the saved list reads back whole");
    for (std::size_t i = 0; i < again.size(); ++i)
        Require(again[i].alias == aliases[i].alias && again[i].command == aliases[i].command,
                "the saved list reads back in order");
    return 0;
}
