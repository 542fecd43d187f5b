#pragma once
#include "platform/kit/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

class IAngleConverter;
struct TAction;

// What ParseTypedInput read.
enum class ParseResult : int
{
    Ambiguous = -3, // matches more than one keyword
    Rejected = -2,  // a character or form the grammar does not allow
    Keyword = -1,
    Empty = 0, // nothing to read and no default keyword
    EmptyWithDefault = -4,
    One = 1,
    Two = 2,
    Three = 3,
    TooMany = 4,
};

struct TParsedInput
{
    ParseResult result = ParseResult::Empty;
    double components[3] = {0, 0, 0};
    // Index in the actions of the keyword found, -1 none.
    std::int32_t option = -1;
    bool relative = false; // "@"; cleared by "#"
    bool star = false;     // "*"
    bool polar = false;    // "d<a": the components were converted from a distance and an angle
};

// Reads a typed answer: a keyword of the state, or up to three numbers as an absolute, relative or polar
// coordinate: x; x,y; x,y,z; d<a; d<a,z; each optionally after "@" (relative), "#" (absolute) or "*". A comma
// never stands for a decimal mark. Numbers are gathered without a length limit; a sign that does not start a
// number ("1-2") and a second decimal point ("1.2.3") are rejected. The angle of a polar form is in the
// document's angle units.
TParsedInput ParseTypedInput(std::string_view text, const std::vector<TAction>& actions, bool hasDefaultOption,
                             const IAngleConverter& angles);
