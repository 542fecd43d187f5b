#include "CDocumentPage.h"

#include "CHostDocument.h"

#include <core/CQUOR.h>
#include <core/api/PickZoomSelect.h>
#include <core/api/ViewApi.h>
#include <displaylist/manager/CDisplayListManager.h>
#include <platform/kit/Ref.h>
#include <platform/window/GWnd.h>
#include <view/CQUORView.h>

#include <QtCore/QEvent>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace host {

namespace {

constexpr std::uint16_t kWireframe = 0;
// How much more the detail view magnifies than the plan view.
constexpr double kDetailMagnification = 8.0;

} // namespace

void FitDrawing(CQUORView& view)
{
    // The extents visit every entity: they are taken once and zoomed to, as a zoom to extents would.
    FitDrawing(view, GetExtentRect(view));
}

void FitDrawing(CQUORView& view, const krt::geom::RECT_2D& extents)
{
    // A drawing with nothing in it yet has no extents to fit: it shows its limits, the sheet it is drawn on.
    if (extents.validRegion())
        ZoomRegion(view, extents);
    else
        ZoomAll(view);
}

CDocumentPage::CDocumentPage(std::unique_ptr<CHostDocument> document, QWidget* parent)
    : QWidget(parent), m_document(std::move(document))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(24, 28, 34));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_document.get(), &CHostDocument::changed, this, [this] { m_fitExtents.reset(); });
}

CDocumentPage::~CDocumentPage()
{
    CloseViews();
}

void CDocumentPage::ShowDrawing()
{
    if (m_view)
        return;
    CQUOR& cad = m_document->Cad();
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setChildrenCollapsible(false);
    layout()->addWidget(m_split);
    auto* area = new krt::GWnd(m_split);
    m_split->addWidget(area);
    // The view holds the lists as one of their users; the creator's reference goes at the end of this call.
    const auto lists = krt::Ref<CDisplayListManager>::Adopt(CreateDLMgr(cad, false, 1.0, kWireframe));
    m_view = CreateNewView(cad, lists.get(), nullptr, false, area, nullptr, kWireframe, false, false);
    if (!m_view)
        return;
    auto* fill = new QVBoxLayout(area);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_view);
    // The drawing's extents are known now, the view's final size only once the window is laid out and placed:
    // until the user first touches the view, every new size fits the drawing again.
    m_fitting = true;
    m_view->installEventFilter(this);
    m_view->SetKeyboardFocus();
}

void CDocumentPage::ToggleDetailView()
{
    if (!m_view)
        return;
    if (m_detail) {
        QWidget* area = m_detail->parentWidget();
        delete std::exchange(m_detail, nullptr);
        delete area;
        m_view->SetKeyboardFocus();
        return;
    }
    CQUOR& cad = m_document->Cad();
    auto* area = new krt::GWnd(m_split);
    m_split->addWidget(area);
    m_detail = CreateNewView(cad, GetDLMgr(*m_view), m_view, false, area, nullptr, kWireframe, false, false);
    if (!m_detail) {
        delete area;
        return;
    }
    auto* fill = new QVBoxLayout(area);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_detail);
    const int total = m_split->width();
    m_split->setSizes({total * 7 / 10, total - total * 7 / 10});
    const krt::geom::PNT_2D centre = GetViewWndVpt(*m_view).GetWindowRect().center();
    QMetaObject::invokeMethod(
        this, [this, centre] { CentreDetailView(centre.x, centre.y); }, Qt::QueuedConnection);
    m_view->SetKeyboardFocus();
}

void CDocumentPage::FollowCursor(double x, double y)
{
    if (m_detail && m_view && m_view->GetSlaveView() == m_detail)
        CentreDetailView(x, y);
}

void CDocumentPage::CentreDetailView(double x, double y)
{
    if (!m_detail || !m_view || m_view->width() <= 0 || m_detail->width() <= 0 || m_detail->height() <= 0)
        return;
    const krt::geom::RECT_2D master = GetViewWndVpt(*m_view).GetWindowRect();
    // The plan view's scale, magnified, over the detail view's own size.
    const double perPixel = (master.xmax - master.xmin) / m_view->width() / kDetailMagnification;
    const double halfW = perPixel * m_detail->width() / 2.0;
    const double halfH = perPixel * m_detail->height() / 2.0;
    SetViewWindowRect(*m_detail, {x - halfW, y - halfH, x + halfW, y + halfH});
}

bool CDocumentPage::eventFilter(QObject* watched, QEvent* event)
{
    if (m_fitting && watched == m_view) {
        switch (event->type()) {
        case QEvent::Resize:
            // After the view has taken its new size itself.
            QMetaObject::invokeMethod(
                this, [this] { FitToNewSize(); }, Qt::QueuedConnection);
            break;
        case QEvent::Paint:
            // A window that took its final size after the fit was queued is fitted before its first picture,
            // so that no complete picture is drawn at a zoom the fit leaves at once.
            FitToNewSize();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            m_fitting = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CDocumentPage::FitToNewSize()
{
    if (!m_fitting || !m_view || m_view->size().isEmpty() || m_view->size() == m_fittedSize)
        return;
    m_fittedSize = m_view->size();
    if (!m_fitExtents)
        m_fitExtents = GetExtentRect(*m_view);
    FitDrawing(*m_view, *m_fitExtents);
}

void CDocumentPage::CloseViews()
{
    // The views leave their controller before it goes, the detail view before the view it follows.
    delete std::exchange(m_detail, nullptr);
    delete std::exchange(m_view, nullptr);
}

} // namespace host
