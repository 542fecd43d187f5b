/*
 * Moves settings between an object's members and an ini file by a table whose rows pair a section
 * and key with a pointer to member. Helper functions build the rows; the read and write routines
 * visit the member variant, so the member's type selects the ini call at compile time. The kind
 * settles only what the type cannot: whether an unsigned 32-bit member is a colour or a plain
 * number. Passing the same table to both routines keeps keys and value formats matched.
 */
#pragma once

#include "platform/kit/CIniFile.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace krt {

// Settings kept in an ini file as a table of rows (section, key, member), read and written by one routine.
// A row's default is the member's value before the read, so the owner's constructor sets the defaults.
template <class Owner>
struct IniField
{
    // Only Color is tested by the read and write routines, because it shares std::uint32_t with
    // DWORD; the other kinds follow from the member's type.
    enum class Kind
    {
        Long,
        DWORD,
        Short,
        Bool,
        Double,
        Color,
        Text
    };
    using Member = std::variant<std::int32_t Owner::*, std::uint32_t Owner::*, std::int16_t Owner::*, bool Owner::*,
                                double Owner::*, String Owner::*>;

    // Views, not copies: the characters must outlive the row, as those of string literals do.
    std::string_view section;
    std::string_view key;
    // Has to agree with the member's type; the helper functions below set both together.
    Kind kind;
    Member member;
};

// The parameter type makes the compiler reject a member of another type and lets it deduce Owner
// from the pointer.
template <class Owner>
constexpr IniField<Owner> IniLong(std::string_view section, std::string_view key, std::int32_t Owner::*member)
{
    return {section, key, IniField<Owner>::Kind::Long, member};
}
template <class Owner>
constexpr IniField<Owner> IniDWORD(std::string_view section, std::string_view key, std::uint32_t Owner::*member)
{
    return {section, key, IniField<Owner>::Kind::DWORD, member};
}
template <class Owner>
constexpr IniField<Owner> IniShort(std::string_view section, std::string_view key, std::int16_t Owner::*member)
{
    return {section, key, IniField<Owner>::Kind::Short, member};
}
template <class Owner>
constexpr IniField<Owner> IniBool(std::string_view section, std::string_view key, bool Owner::*member)
{
    return {section, key, IniField<Owner>::Kind::Bool, member};
}
template <class Owner>
constexpr IniField<Owner> IniDouble(std::string_view section, std::string_view key, double Owner::*member)
{
    return {section, key, IniField<Owner>::Kind::Double, member};
}
// A colour 0x00BBGGRR.
template <class Owner>
constexpr IniField<Owner> IniColor(std::string_view section, std::string_view key, std::uint32_t Owner::*member)
{
    // The member type is the same as for IniDWORD; this kind alone sends the value through
    // GetColor and WriteColor.
    return {section, key, IniField<Owner>::Kind::Color, member};
}
template <class Owner>
constexpr IniField<Owner> IniText(std::string_view section, std::string_view key, String Owner::*member)
{
    return {section, key, IniField<Owner>::Kind::Text, member};
}

// Reads every row whose key is present and readable; the others keep their values.
template <class Owner>
void ReadIniFields(const CIniFile& ini, std::span<const IniField<Owner>> rows, Owner& owner)
{
    using Kind = typename IniField<Owner>::Kind;
    for (const IniField<Owner>& row : rows) {
        std::visit(
            [&](auto member) {
                // A reference into the owner: its present value goes to the getter as the
                // fallback, and the assignment then changes the member itself.
                auto& value = owner.*member;
                using V = std::remove_reference_t<decltype(value)>;
                // The branches must be constexpr, since a plain if would have to compile every
                // assignment for every member type. The text branch asks HasKey first because its
                // GetString call carries no fallback.
                if constexpr (std::is_same_v<V, std::int32_t>)
                    value = ini.GetLong(row.section, row.key, value);
                else if constexpr (std::is_same_v<V, std::uint32_t>)
                    value = row.kind == Kind::Color ? ini.GetColor(row.section, row.key, value)
                                                    : ini.GetDWORD(row.section, row.key, value);
                else if constexpr (std::is_same_v<V, std::int16_t>)
                    value = ini.GetShort(row.section, row.key, value);
                else if constexpr (std::is_same_v<V, bool>)
                    value = ini.GetBool(row.section, row.key, value);
                else if constexpr (std::is_same_v<V, double>)
                    value = ini.GetDouble(row.section, row.key, value);
                else
                    value = ini.HasKey(row.section, row.key) ? ini.GetString(row.section, row.key) : value;
            },
            row.member);
    }
}

// Writes every row, in the table's order.
template <class Owner>
void WriteIniFields(CIniFile& ini, std::span<const IniField<Owner>> rows, const Owner& owner)
{
    using Kind = typename IniField<Owner>::Kind;
    for (const IniField<Owner>& row : rows) {
        std::visit(
            [&](auto member) {
                // The reference is to const here, so V must lose the const as well; otherwise no
                // comparison below would match and numbers would fall into the text branch.
                const auto& value = owner.*member;
                using V = std::remove_cvref_t<decltype(value)>;
                // Mirrors the choices of ReadIniFields. A new member type needs its own branch in
                // both routines, as the final else takes the member for a String.
                if constexpr (std::is_same_v<V, std::int32_t>)
                    ini.WriteLong(row.section, row.key, value);
                else if constexpr (std::is_same_v<V, std::uint32_t>)
                    row.kind == Kind::Color ? ini.WriteColor(row.section, row.key, value)
                                            : ini.WriteDWORD(row.section, row.key, value);
                else if constexpr (std::is_same_v<V, std::int16_t>)
                    ini.WriteShort(row.section, row.key, value);
                else if constexpr (std::is_same_v<V, bool>)
                    ini.WriteBool(row.section, row.key, value);
                else if constexpr (std::is_same_v<V, double>)
                    ini.WriteDouble(row.section, row.key, value);
                else
                    ini.WriteString(row.section, row.key, value.view());
            },
            row.member);
    }
}

} // namespace krt
