#pragma once
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "view/marks/TMARKINFO.h"

#include <cstdint>
#include <vector>

class CQUORView;
class IMark;
namespace krt {
class GDC;
}

// The marks of one view (each entry keeping only MarkFlag::StoredMask of its flags), kept in three groups: plain marks,
// then marks erasable in place, then invertible marks, each group in order of addition. A mark is drawn when it is
// added and erased when it is removed in the cheapest way that leaves the picture right: an invertible one is drawn
// once more, an erasable one is taken off with the marks above it, which are put back; only a plain mark costs a
// repaint of the view.
class IMarkDrawer : public krt::IRefCounter
{
public:
    // Starts with the controller's global marks (only their Invertible bit kept); draws nothing.
    IMarkDrawer(CQUORView* view, const std::vector<TMARKINFO>& initial);

    // Draws the mark when the view has painted since its last change (else the next paint does), then keeps it;
    // an invertible preview of entities over a picture kept is left to the next paint whatever. Invertible wins over
    // erasable.
    void Add(IMark* mark, std::uint32_t flags);
    // Erases and drops the first entry of the mark; nothing when it is not there.
    void Remove(IMark* mark);
    // Draws every mark again after a paint of the view.
    void RedrawAll(krt::GDC& dc);

    std::size_t GetNoMarks() const noexcept { return m_entries.size(); }
    const TMARKINFO& GetMark(std::size_t index) const { return m_entries[index]; }

private:
    ~IMarkDrawer() override; // releases the marks from the last to the first

    void DoInsertMark(IMark* mark, std::uint32_t flags);
    void DrawMarksFrom(std::size_t index);
    void ClearMarksTo(std::size_t index);

    CQUORView* m_view;
    std::vector<TMARKINFO> m_entries;
    std::uint32_t m_invertible = 0; // size of the last group
    std::uint32_t m_erasable = 0;   // size of the middle group
};
