#pragma once

#include "platform/kit/String.h"
#include "platform/model/tables/CLtype.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace qor {

class CStyle;

// Why a linetype definition was refused; the values are those that error reports and their texts use.
enum class LtypeLoadError : unsigned
{
    BadAlignment = 1,      // the pattern line does not start with "A"
    BadSequence = 2,       // an empty field or a malformed text element
    UndefinedStyle = 3,    // a text element's style is neither in the drawing nor resolved
    TooFewDashes = 4,      // fewer than two elements
    UnsupportedText = 5,   // a text without its double quotes, or empty
    NegativeFirstDash = 6, // the pattern starts with a gap
    TextFirst = 7,         // the pattern starts with a text
};

// A refused definition, carried out of the pattern parser: the linetype's name and the reason.
class CLtypeLoaderLoadError : public std::exception
{
public:
    CLtypeLoaderLoadError(krt::String name, LtypeLoadError code) : m_name(std::move(name)), m_code(code) {}
    const krt::String& GetName() const noexcept { return m_name; }
    LtypeLoadError GetCode() const noexcept { return m_code; }
    const char* what() const noexcept override { return "bad linetype definition"; }

private:
    krt::String m_name;
    LtypeLoadError m_code;
};

// Finds the text style of a text element by name; null when there is none.
using LtypeStyleResolver = std::function<CStyle*(const krt::String& name)>;

// The pattern line of a definition ("A,.5,-.25,["GAS",STANDARD,S=.1],-.25"), in UTF-8, as its elements;
// throws CLtypeLoaderLoadError with the linetype's name when the line is not a valid pattern.
CLtypeComplexDashSeq ParseLtypePattern(std::string_view line, const krt::String& name,
                                       const LtypeStyleResolver& resolveStyle);

// The pattern line of a linetype, without its line end: lengths with six decimals, texts in their full form
// with the rotation in degrees in [0, 360). ParseLtypePattern reads it back.
std::string FormatLtypePattern(const CLtypeComplexDashSeq& dashes);

// The rotation of a text element read from a file, in degrees, as stored: radians in [0, 2 pi).
double LtypeTextRotationFromDegrees(double degrees);

} // namespace qor
