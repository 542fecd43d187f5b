/*
 * Changes the text record shared by texts, attribute definitions and attributes, and keeps the use
 * count of its style in step. Style changes go through SetText, which moves the count from the old
 * style to the new. An attribute owned by an insert defers to that insert for whether it is
 * inserted and which entity announces.
 */
#include "platform/model/entities/CEntText.h"

#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CStyle.h"

namespace qor {

void CEntTextBase::SetText(const TEXT_3D& text)
{
    CModifyingEnt scope(*this);
    const bool counted = CountsUses();
    // CountKindUses reads the style from m_text, so the old use must be taken back before the
    // assignment and the new one added after it.
    if (counted)
        CountKindUses(-1);
    m_text = text;
    if (counted)
        CountKindUses(+1);
}

void CEntTextBase::SetString(const krt::String& text)
{
    CModifyingEnt scope(*this);
    // The style stays the same, so no uses are moved.
    m_text.Context().SetText(text);
}

void CEntTextBase::SetInsertPnt(const krt::geom::PNT_3D& point)
{
    CModifyingEnt scope(*this);
    m_text.SetBasePoint(point);
}

void CEntTextBase::SetStyle(CStyle* style)
{
    // Works on a copy: changing m_text directly would make SetText take the use back from the new
    // style instead of the old.
    TEXT_3D text = m_text;
    text.SetStyle(style);
    SetText(text);
}

void CEntTextBase::CountKindUses(int delta) const
{
    // A text without a style counts nothing.
    if (CStyle* style = m_text.GetStyle())
        style->AddUse(delta);
}

void CEntAttdef::SetAttdef(const krt::String& tag, const krt::String& prompt, std::uint32_t flags)
{
    CModifyingEnt scope(*this);
    m_tag = tag;
    m_prompt = prompt;
    m_flags = flags;
}

void CEntAttdef::AssignValues(const CEntAttdef& other)
{
    m_text = other.m_text;
    m_tag = other.m_tag;
    m_prompt = other.m_prompt;
    m_flags = other.m_flags;
}

bool CEntAttdef::EqualValues(const CEntAttdef& other) const
{
    return m_text == other.m_text && m_tag == other.m_tag && m_prompt == other.m_prompt && m_flags == other.m_flags;
}

// A copy of an attribute belongs to no insert until one takes it.
CEntAttrib::CEntAttrib(const CEntAttrib& other)
    : TEntKind(other), m_tag(other.m_tag), m_flags(other.m_flags), m_owner(nullptr)
{}

bool CEntAttrib::IsInserted() const
{
    return m_owner ? m_owner->IsInserted() : CEnt::IsInserted();
}

const CEnt* CEntAttrib::GetAnnouncingEnt() const
{
    return m_owner ? static_cast<const CEnt*>(m_owner) : this;
}

void CEntAttrib::SetTag(const krt::String& tag)
{
    CModifyingEnt scope(*this);
    m_tag = tag;
}

void CEntAttrib::SetAttFlags(std::uint32_t flags)
{
    CModifyingEnt scope(*this);
    m_flags = flags;
}

// The owner is not copied, so an attribute stays with its insert when it takes on another's
// values. EqualValues ignores the owner too.
void CEntAttrib::AssignValues(const CEntAttrib& other)
{
    m_text = other.m_text;
    m_tag = other.m_tag;
    m_flags = other.m_flags;
}

bool CEntAttrib::EqualValues(const CEntAttrib& other) const
{
    return m_text == other.m_text && m_tag == other.m_tag && m_flags == other.m_flags;
}

} // namespace qor
