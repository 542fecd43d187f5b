/*
 * Turns one typed answer into a keyword index or up to three numbers in a single left-to-right
 * pass. Digits, signs and points gather in a string; a comma, a "<" or the end of the text closes
 * it into the next component. Form errors stop the scan at once, while range and count checks wait
 * until the end, where a polar pair is also converted to x and y.
 */
#include "prompt/protocol/TypedInput.h"

#include "core/IAngleConverter.h"
#include "prompt/protocol/CPrompt.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

} // namespace

TParsedInput ParseTypedInput(std::string_view text, const std::vector<TAction>& actions, bool hasDefaultOption,
                             const IAngleConverter& angles)
{
    TParsedInput out;
    // Keywords first: a keyword "3p" is selected by "3" although "3" also reads as a number.
    const int keyword = CPrompt::FindKeyword(actions, text);
    if (keyword == -2) {
        out.result = ParseResult::Ambiguous;
        return out;
    }
    if (keyword >= 0) {
        out.option = keyword;
        out.result = ParseResult::Keyword;
        return out;
    }

    const auto reject = [&out] {
        // Clears the relative and polar flags, but leaves the star flag and the components
        // gathered so far.
        out.relative = false;
        out.polar = false;
        out.result = ParseResult::Rejected;
        return out;
    };
    int count = 0;
    std::string number;
    bool point = false;      // the number gathered holds a decimal point
    bool unreadable = false; // a number beyond the range of a double
    const auto endComponent = [&]() -> bool {
        // The count is checked before the store, which keeps the index below within the three
        // components.
        if (++count > 3)
            return false;
        double value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // Only noted here and rejected after the scan, so a fourth component still reports TooMany
        // first.
        if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
            unreadable = true;
        out.components[count - 1] = value;
        number.clear();
        point = false;
        return true;
    };

    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        const bool last = i + 1 == n;
        const bool digitNext = !last && IsDigit(text[i + 1]);
        if (IsDigit(c)) {
            number += c;
        } else if (c == '.') {
            if (!digitNext || point)
                return reject();
            number += c;
            point = true;
        } else if (c == '-') {
            // A sign starts a number; anywhere else ("1-2") it is no part of the grammar.
            if (!digitNext || !number.empty())
                return reject();
            number += c;
        } else if (c == ',') {
            if (i == 0 || last || !IsDigit(text[i - 1]))
                return reject();
            if (!endComponent()) {
                out.result = ParseResult::TooMany;
                return out;
            }
            continue;
        } else if (c == '<') {
            // The distance must be the first component, and the angle must begin with a digit:
            // "1,2<30" and "5<-30" are rejected.
            if (i == 0 || last || count != 0 || !IsDigit(text[i - 1]) || !digitNext || out.polar)
                return reject();
            endComponent();
            out.polar = true;
            continue;
        } else if (c == '@' || c == '#' || c == '*') {
            if (i != 0)
                return reject();
            if (c == '@')
                out.relative = true;
            else if (c == '#')
                out.relative = false;
            else
                out.star = true;
            continue;
        } else {
            return reject();
        }
        // No separator follows the last number, so the final character closes it. In "1,2,3,4"
        // this is where the fourth component is refused.
        if (last && !endComponent()) {
            out.result = ParseResult::TooMany;
            return out;
        }
    }

    // A relative answer needs at least two components, so "@5" and a lone "@" are rejected.
    if (unreadable || (out.relative && count < 2))
        return reject();
    if (out.polar && count != 2 && count != 3)
        return reject();
    if (out.polar) {
        // With angles in degrees, "10<90,5" holds 10, 90 and 5 here and becomes about 0, 10, 5; a
        // third component is left as typed. Both inputs are read before either slot is
        // overwritten.
        const double a = angles.UnitsToRadians(out.components[1]);
        const double d = out.components[0];
        out.components[0] = d * std::cos(a);
        out.components[1] = d * std::sin(a);
    }
    if (count == 0)
        out.result = hasDefaultOption ? ParseResult::EmptyWithDefault : ParseResult::Empty;
    else
        out.result = static_cast<ParseResult>(count);
    return out;
}
