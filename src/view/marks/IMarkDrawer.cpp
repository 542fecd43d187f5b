#include "view/marks/IMarkDrawer.h"

#include "operations/preview/COperationSkeletonMark.h"
#include "view/CQUORView.h"
#include "view/IMark.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <algorithm>

namespace {

bool IsInvertible(std::uint32_t flags)
{
    return (flags & MarkFlag::Invertible) != 0;
}

bool IsErasable(std::uint32_t flags)
{
    return (flags & MarkFlag::ErasableInPlace) != 0;
}

// A preview that draws entities (a dragged selection) costs what drawing them costs, each time it is drawn.
bool HoldsEntities(const IMark& mark)
{
    const auto* preview = dynamic_cast<const COperationSkeletonMark*>(&mark);
    return preview != nullptr && preview->HoldsEntities();
}

// One immediate drawing pass of the view's drawing manager.
class CDrawPass
{
public:
    explicit CDrawPass(CQuorViewDrawMgr* drawMgr) : m_drawMgr(drawMgr)
    {
        if (m_drawMgr)
            m_drawMgr->DoBeginDraw(false, true, true);
    }
    ~CDrawPass()
    {
        if (m_drawMgr)
            m_drawMgr->DoEndDraw(true);
    }
    CDrawPass(const CDrawPass&) = delete;
    CDrawPass& operator=(const CDrawPass&) = delete;

private:
    CQuorViewDrawMgr* m_drawMgr;
};

} // namespace

IMarkDrawer::IMarkDrawer(CQUORView* view, const std::vector<TMARKINFO>& initial) : m_view(view)
{
    for (const TMARKINFO& info : initial)
        if (info.mark)
            DoInsertMark(info.mark.get(), info.flags & MarkFlag::Invertible);
}

IMarkDrawer::~IMarkDrawer()
{
    while (!m_entries.empty())
        m_entries.pop_back();
}

void IMarkDrawer::DoInsertMark(IMark* mark, std::uint32_t flags)
{
    std::size_t index = m_entries.size();
    if (!IsInvertible(flags)) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const std::uint32_t f = m_entries[i].flags;
            if (IsInvertible(f) || (!IsErasable(flags) && IsErasable(f))) {
                index = i;
                break;
            }
        }
    }
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index),
                     TMARKINFO{krt::Ref<IMark>(mark), flags & MarkFlag::StoredMask});
    if (IsInvertible(flags))
        ++m_invertible;
    else if (IsErasable(flags))
        ++m_erasable;
}

void IMarkDrawer::Add(IMark* mark, std::uint32_t flags)
{
    if (!mark)
        return;
    // The mark may lose its last other reference while it is drawn.
    const krt::Ref<IMark> hold(mark);
    std::uint32_t f = flags;
    if (IsInvertible(f))
        f &= ~MarkFlag::ErasableInPlace;
    if (m_view->IsValidatedView()) {
        if (!IsInvertible(f)) {
            const std::size_t k = m_entries.size() - m_invertible - (IsErasable(f) ? 0 : m_erasable);
            ClearMarksTo(k);
            mark->Draw(m_view, f | MarkFlag::Draw);
            DrawMarksFrom(k);
        } else if (CQuorViewDrawMgr* drawMgr = m_view->GetViewDrawMgr();
                   drawMgr && drawMgr->KeepsPicture() && HoldsEntities(*mark)) {
            // Such a preview waits for the paint, which draws it over the picture kept: a point typed before that
            // paint (the second point of a move) takes it off again without its entities ever being drawn.
            drawMgr->RepaintOverPicture();
        } else {
            mark->Draw(m_view, f | MarkFlag::Draw);
        }
    }
    DoInsertMark(mark, f);
}

void IMarkDrawer::Remove(IMark* mark)
{
    std::size_t i = 0;
    while (i < m_entries.size() && m_entries[i].mark.get() != mark)
        ++i;
    if (i == m_entries.size())
        return;
    const std::uint32_t f = m_entries[i].flags;
    const bool validated = m_view->IsValidatedView();
    if (!IsInvertible(f)) {
        if (IsErasable(f)) {
            if (validated) {
                ClearMarksTo(i);
                DrawMarksFrom(i + 1);
            }
            --m_erasable;
        } else if (validated) {
            if (CQuorViewDrawMgr* drawMgr = m_view->GetViewDrawMgr())
                drawMgr->RepaintOverPicture();
            else
                m_view->RedrawView();
        }
    } else {
        if (validated) {
            // Painting over the picture kept takes such a preview off for the price of a copy, where inverting it
            // again would draw all its entities once more; the marks that stay are drawn again by that paint.
            CQuorViewDrawMgr* drawMgr = m_view->GetViewDrawMgr();
            if (drawMgr && drawMgr->KeepsPicture() && HoldsEntities(*m_entries[i].mark))
                drawMgr->RepaintOverPicture();
            else
                m_entries[i].mark->Draw(m_view, f);
        }
        --m_invertible;
    }
    // The entry is gone before the mark is released: its destructor may reach the drawer again.
    const krt::Ref<IMark> released = std::move(m_entries[i].mark);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
}

void IMarkDrawer::DrawMarksFrom(std::size_t index)
{
    if (index >= m_entries.size())
        return;
    CDrawPass pass(m_view->GetViewDrawMgr());
    for (std::size_t i = index; i < m_entries.size() && m_view->GetViewDrawMgr(); ++i)
        m_entries[i].mark->Draw(m_view, m_entries[i].flags | MarkFlag::Draw);
}

void IMarkDrawer::ClearMarksTo(std::size_t index)
{
    if (index >= m_entries.size())
        return;
    CDrawPass pass(m_view->GetViewDrawMgr());
    const std::size_t firstInvertible = m_entries.size() - m_invertible;
    const std::size_t firstErasable = firstInvertible - m_erasable;
    // Invertible marks first, from the top, then the erasable ones; plain marks stay.
    for (std::size_t i = m_entries.size(); i-- > std::max(index, firstInvertible);)
        m_entries[i].mark->Draw(m_view, m_entries[i].flags & ~MarkFlag::Draw);
    for (std::size_t i = firstInvertible; i-- > std::max(index, firstErasable);)
        m_entries[i].mark->Draw(m_view, m_entries[i].flags & ~MarkFlag::Draw);
}

void IMarkDrawer::RedrawAll(krt::GDC& /*dc*/)
{
    if (m_entries.empty())
        return;
    CQuorViewDrawMgr* drawMgr = m_view->GetViewDrawMgr();
    CDrawPass pass(drawMgr);
    const bool recording = drawMgr ? drawMgr->DoEnableDisplayList(true) : true;
    for (const TMARKINFO& entry : m_entries)
        entry.mark->Draw(m_view, entry.flags | MarkFlag::Draw);
    if (drawMgr)
        drawMgr->DoEnableDisplayList(recording);
}
