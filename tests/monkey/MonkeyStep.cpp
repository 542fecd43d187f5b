/*
 * Turns a step into one line of text and back, and splits its arguments on demand. Parse undoes
 * ToLine: the number, one space, the verb, then the untouched rest.
 */
#include "MonkeyStep.h"

#include <charconv>

namespace qor::monkey {

std::string TMonkeyStep::ToLine() const
{
    std::string line = std::to_string(answers) + ' ' + verb;
    if (!args.empty())
        line += ' ' + args;
    return line;
}

std::optional<TMonkeyStep> TMonkeyStep::Parse(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    TMonkeyStep step;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), step.answers);
    // The end is tested before it is read, so "17" alone is refused without reading past the text.
    if (error != std::errc() || end == line.data() + line.size() || *end != ' ')
        return std::nullopt;
    line.remove_prefix(static_cast<std::size_t>(end - line.data()) + 1);
    const std::size_t space = line.find(' ');
    step.verb = std::string(line.substr(0, space));
    if (step.verb.empty())
        return std::nullopt;
    if (space != std::string_view::npos)
        step.args = std::string(line.substr(space + 1));
    return step;
}

std::vector<std::string> TMonkeyStep::Words() const
{
    std::vector<std::string> words;
    std::string_view rest = args;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        // A space at the front gives no word, so "120  88" yields two words, not three.
        if (space != 0)
            words.emplace_back(rest.substr(0, space));
        if (space == std::string_view::npos)
            break;
        rest.remove_prefix(space + 1);
    }
    return words;
}

std::vector<int> TMonkeyStep::Numbers() const
{
    std::vector<int> numbers;
    for (const std::string& word : Words()) {
        int value = 0;
        // A word without leading digits leaves value at 0, which keeps later numbers at their
        // index; "12x" reads as 12.
        std::from_chars(word.data(), word.data() + word.size(), value);
        numbers.push_back(value);
    }
    return numbers;
}

} // namespace qor::monkey
