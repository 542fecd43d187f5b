#pragma once

#include "platform/kit/String.h"

#include <array>

// One byte of an 8-bit code page to and from its character.
namespace krt {

// Code points of bytes 0x80 to 0xFF of the page (0: a byte the page leaves unassigned).
const std::array<char16_t, 128>& UpperHalfOf(CodePage page) noexcept;

// The character of a byte. An unassigned byte from 0x80 to 0x9F keeps its C1 code point, so that any such byte
// survives a round trip; one above gives U+FFFD.
char32_t DecodeCodePageByte(unsigned char byte, CodePage page) noexcept;
// The byte of a character in the page, or -1 when the page lacks it.
int EncodeCodePageChar(char32_t c, CodePage page) noexcept;

} // namespace krt
