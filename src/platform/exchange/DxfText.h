#pragma once

#include "platform/kit/String.h"

#include <string>
#include <string_view>

namespace qor::dxf {

// How the strings of a file are encoded: UTF-8 from version 2007 on, an 8-bit code page before.
enum class TextEncoding
{
    Utf8,
    Windows1252,
    Latin1,
};

// The encoding named by $DWGCODEPAGE ("ANSI_1252", "ISO8859-1", ...); false when it is not one we know (the
// caller falls back to 1252 and says so).
bool EncodingOfCodePage(std::string_view name, TextEncoding& encoding);

// A string of the file as UTF-8: bytes decoded, "\U+XXXX" turned into the character, and the control codes
// "%%c", "%%d", "%%p" and "%%%" into diameter, degree, plus-minus and percent.
krt::String DecodeText(std::string_view bytes, TextEncoding encoding);

// A UTF-8 string as the file wants it: UTF-8 itself, or the code page with "\U+XXXX" for what it lacks. Line
// breaks, which no group may hold, become "\U+000A".
std::string EncodeText(std::string_view utf8, TextEncoding encoding);

} // namespace qor::dxf
