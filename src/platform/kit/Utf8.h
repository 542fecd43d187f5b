#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 decoding and encoding for the kit's string work.
namespace krt::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at `pos` and advances past it; a malformed sequence gives U+FFFD and one byte.
char32_t Decode(std::string_view text, std::size_t& pos) noexcept;
void Append(std::string& out, char32_t c);
// Byte offset of the character with the given index, or text.size() past the end.
std::size_t OffsetOfCharacter(std::string_view text, std::size_t index) noexcept;
std::size_t CountCharacters(std::string_view text) noexcept;

char32_t ToLower(char32_t c) noexcept;
char32_t ToUpper(char32_t c) noexcept;

} // namespace krt::utf8
