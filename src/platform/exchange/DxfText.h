#pragma once

#include "platform/kit/String.h"

#include <string>
#include <string_view>

namespace qor::dxf {

// How the strings of a file are encoded: UTF-8 from version 2007 on, an 8-bit code page before (the values
// past Utf8 are the kit's code pages, in its order).
enum class TextEncoding
{
    Utf8,
    Windows1252,
    Latin1,
    Windows1250,
    Windows1251,
    Windows1253,
    Windows1254,
    Windows1255,
    Windows1256,
    Windows1257,
    Windows1258,
    Latin2,
    Latin9,
    Dos437,
    Dos850,
};

// The code page of an 8-bit encoding (Windows-1252 for UTF-8, which falls back to it for bytes that are no
// UTF-8).
krt::CodePage CodePageOf(TextEncoding encoding) noexcept;
TextEncoding EncodingOf(krt::CodePage page) noexcept;

// The encoding named by $DWGCODEPAGE ("ANSI_1250" .. "ANSI_1258", "ISO8859-1", "-2", "-15", "DOS437",
// "DOS850", ...); false when it is not one we know (the caller falls back to 1252 and says so).
bool EncodingOfCodePage(std::string_view name, TextEncoding& encoding);
// The $DWGCODEPAGE name of an encoding, the first of its names ("ANSI_1250", "DOS850", "UTF-8").
std::string_view CodePageName(TextEncoding encoding) noexcept;

// A string of the file as UTF-8: bytes decoded, "\U+XXXX" turned into the character, and the control codes
// "%%c", "%%d", "%%p" and "%%%" into diameter, degree, plus-minus and percent.
krt::String DecodeText(std::string_view bytes, TextEncoding encoding);

// A UTF-8 string as the file wants it: UTF-8 itself, or the code page with "\U+XXXX" for what it lacks. Line
// breaks, which no group may hold, become "\U+000A".
std::string EncodeText(std::string_view utf8, TextEncoding encoding);

} // namespace qor::dxf
