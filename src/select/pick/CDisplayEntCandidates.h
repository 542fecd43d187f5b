#pragma once
#include "displaylist/iter/IDisplayEntIterator.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/Ref.h"

#include <vector>

class CQUORView;

// The display entities of a view whose regions meet a rectangle of the view
// plane, in display order, as an iterator: what picks and window selections
// walk. They come from the display lists' spatial index, so a pick costs what
// lies near it, whatever the size of the drawing. The regions are brought up to
// date first.
class CDisplayEntCandidates final : public IDisplayEntIterator
{
public:
    static krt::Ref<IDisplayEntIterator> Near(const CQUORView& view, const krt::geom::RECT_2D& rect);

    explicit CDisplayEntCandidates(std::vector<CDisplayEnt*> ents) : m_ents(std::move(ents)) {}
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_ents.size()); }
    CDisplayEnt* Next() override { return m_next < m_ents.size() ? m_ents[m_next++] : nullptr; }

private:
    ~CDisplayEntCandidates() override = default;

    std::vector<CDisplayEnt*> m_ents;
    std::size_t m_next = 0;
};
