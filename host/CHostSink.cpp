#include "CHostSink.h"

#include "CHostDocument.h"

#include <core/CQUOR.h>
#include <core/api/DrawMgrApi.h>
#include <view/CQUORView.h>

#include <QtCore/QTimer>

namespace host {

bool CHostSink::OnActivateView(CQUORView* view, IOperation* op, int state)
{
    // state 1: the view got the keyboard. The library only tells; making it active is the host's call.
    if (view && state == 1) {
        view->ActivateView(true);
        // What the window's switches can act on follows the active view.
        emit m_document.changed();
    }
    return IEventNotify::OnActivateView(view, op, state);
}

void CHostSink::OnMouseMove(double x, double y, double z)
{
    if (m_cursor)
        m_cursor(x, y, z);
}

void CHostSink::OnPaintBegin(CQUORView* view, CQuorViewDrawMgr& drawer)
{
    // At the start of the picture: the raster renderers have no depth, so the panel goes below the drawing.
    IEventNotify::OnPaintBegin(view, drawer);
    if (const std::optional<krt::geom::RECT_2D>& paper = m_document.Paper(); view && paper)
        DoDrawPlotPanel(*view, {paper->xmin, paper->ymin}, paper->xmax - paper->xmin, paper->ymax - paper->ymin);
}

void CHostSink::OnMouseRButtonDown(IOperation& op)
{
    (void)op;
    // The prompt stops the current command right after this call, so the repetition waits for the event loop.
    if (!m_document.Cad().isCurOpDefault() || !m_document.LastCommand())
        return;
    QTimer::singleShot(0, &m_document, [document = &m_document] { document->RepeatLastCommand(); });
}

} // namespace host
