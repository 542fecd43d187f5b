#pragma once

#include "platform/model/entities/TEntKind.h"
#include "platform/model/tables/TEXT_3D.h"

namespace qor {

// What texts, attribute definitions and attributes share: one text record in the entity's own system.
class CEntTextBase : public CEnt
{
public:
    const TEXT_3D& GetText() const noexcept { return m_text; }
    // Replaces the record (position, string, style, context, justification, flags).
    void SetText(const TEXT_3D& text);
    void DoSetText(const TEXT_3D& text) { SetText(text); }
    void SetString(const krt::String& text);
    void SetInsertPnt(const krt::geom::PNT_3D& point);
    void SetStyle(CStyle* style);

protected:
    CEntTextBase() = default;
    CEntTextBase(const CEntTextBase&) = default;
    void CountKindUses(int delta) const override;

    TEXT_3D m_text;
};

// A single-line text.
class CEntText final : public TEntKind<CEntText, CEntTextBase, EntType::Text>
{
private:
    friend class TEntKind<CEntText, CEntTextBase, EntType::Text>;
    friend class CObjectFactory;
    CEntText() = default;
    CEntText(const CEntText&) = default;
    void AssignValues(const CEntText& other) { m_text = other.m_text; }
    bool EqualValues(const CEntText& other) const { return m_text == other.m_text; }
};

// Flags of attributes and attribute definitions.
namespace attflag {
constexpr std::uint32_t Invisible = 0x1;
constexpr std::uint32_t Constant = 0x2;
constexpr std::uint32_t Verify = 0x4;
constexpr std::uint32_t Preset = 0x8;
} // namespace attflag

// An attribute definition of a block: the tag, the prompt and the default value (the text's string).
class CEntAttdef final : public TEntKind<CEntAttdef, CEntTextBase, EntType::Attdef>
{
public:
    const krt::String& GetTag() const noexcept { return m_tag; }
    const krt::String& GetPrompt() const noexcept { return m_prompt; }
    std::uint32_t GetAttFlags() const noexcept { return m_flags; }
    void SetAttdef(const krt::String& tag, const krt::String& prompt, std::uint32_t flags);

private:
    friend class TEntKind<CEntAttdef, CEntTextBase, EntType::Attdef>;
    friend class CObjectFactory;
    CEntAttdef() = default;
    CEntAttdef(const CEntAttdef&) = default;
    void AssignValues(const CEntAttdef& other);
    bool EqualValues(const CEntAttdef& other) const;

    krt::String m_tag;
    krt::String m_prompt;
    std::uint32_t m_flags = 0;
};

class CEntBlockInsert;

// An attribute of an insert, in the block's coordinates. It lies in no table: its insert owns it, and its
// changes are announced as changes of the insert (undoable, and the insert is redrawn).
class CEntAttrib final : public TEntKind<CEntAttrib, CEntTextBase, EntType::Attrib>
{
public:
    const krt::String& GetTag() const noexcept { return m_tag; }
    void SetTag(const krt::String& tag);
    std::uint32_t GetAttFlags() const noexcept { return m_flags; }
    void SetAttFlags(std::uint32_t flags);
    bool IsInvisible() const noexcept { return (m_flags & attflag::Invisible) != 0; }
    CEntBlockInsert* GetOwner() const noexcept { return m_owner; }
    bool IsInserted() const override;

protected:
    const CEnt* GetAnnouncingEnt() const override;

private:
    friend class TEntKind<CEntAttrib, CEntTextBase, EntType::Attrib>;
    friend class CObjectFactory;
    friend class CEntBlockInsert;
    CEntAttrib() = default;
    CEntAttrib(const CEntAttrib& other);
    void AssignValues(const CEntAttrib& other);
    bool EqualValues(const CEntAttrib& other) const;

    krt::String m_tag;
    std::uint32_t m_flags = 0;
    CEntBlockInsert* m_owner = nullptr;
};

} // namespace qor
