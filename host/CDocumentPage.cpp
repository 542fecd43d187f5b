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
#include <QtWidgets/QVBoxLayout>

namespace host {

namespace {

constexpr std::uint16_t kWireframe = 0;

} // namespace

CDocumentPage::CDocumentPage(std::unique_ptr<CHostDocument> document, QWidget* parent)
    : QWidget(parent), m_document(std::move(document))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(24, 28, 34));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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
    auto* area = new krt::GWnd(this);
    layout()->addWidget(area);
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

bool CDocumentPage::eventFilter(QObject* watched, QEvent* event)
{
    if (m_fitting && watched == m_view) {
        switch (event->type()) {
        case QEvent::Resize:
            // After the view has taken its new size itself.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_fitting && m_view && !m_view->size().isEmpty())
                        ZoomExtents(*m_view);
                },
                Qt::QueuedConnection);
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

void CDocumentPage::CloseViews()
{
    // The views leave their controller before it goes.
    delete std::exchange(m_view, nullptr);
}

} // namespace host
