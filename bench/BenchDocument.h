#pragma once
// What the benchmarks on real views share: one offscreen application, and a document at map coordinates with
// its graphic drawing and one plan view of 1920 x 1080 pixels, opened once the entities are in.
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/window/GWnd.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <QApplication>

#include <memory>

namespace bench {

inline constexpr double kNorthing = 5'000'000.0;
inline constexpr double kEasting = 1'500'000.0;

class CViewDocument
{
public:
    CViewDocument()
    {
        Application();
        m_quor.reset(CreateQUOR(&m_transactions, &m_sink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = m_quor->GetData()->GetDrawingManager();
        m_drawing = drawings.GetNoDrawings() > 0 ? drawings.GetDrawingAtPos(0)
                                                 : drawings.AddDrawing(0, "Grafica", true, false, true, false);
    }

    CQUOR& Doc() const { return *m_quor; }
    qor::CDrawing& Drawing() const { return *m_drawing; }
    CQUORView& View() const { return *m_view; }

    void OpenView()
    {
        m_frame = std::make_unique<krt::GWnd>();
        m_frame->resize(1920, 1080);
        m_view = CreateNewView(*m_quor, nullptr, nullptr, true, m_frame.get(), nullptr, 0, false, false);
        m_view->resize(1920, 1080);
        m_frame->show();
    }

    // The picture drawn again in full: the paint and the slices after it of a draw that ran out of time.
    void PaintWhole() const
    {
        m_view->RedrawView();
        do
            m_view->UpdateWindow();
        while (m_view->GetViewDrawMgr()->IsDrawInterrupted());
    }
    // The view fitted to the square of this side from its lower left corner, and its picture drawn. Entities added
    // without telling the document are unknown to its extents, and so to a zoom to all.
    void ShowSquare(double east, double north, double side) const
    {
        ZoomRegion(*m_view, krt::geom::RECT_2D(east, north, east + side, north + side));
        PaintWhole();
    }

private:
    static QApplication& Application()
    {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        return app;
    }

    krt::CChangeTransactionManager m_transactions;
    IEventNotify m_sink;
    std::unique_ptr<CQUOR> m_quor;
    qor::CDrawing* m_drawing = nullptr;
    std::unique_ptr<krt::GWnd> m_frame;
    CQUORView* m_view = nullptr;
};

} // namespace bench
