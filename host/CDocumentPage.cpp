#include "CDocumentPage.h"

#include "CHostDocument.h"

#include <core/CQUOR.h>
#include <core/api/PickZoomSelect.h>
#include <core/api/ViewApi.h>
#include <platform/window/GWnd.h>
#include <view/CQUORView.h>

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
    CDisplayListManager* lists = CreateDLMgr(cad, false, 1.0, kWireframe);
    m_view = CreateNewView(cad, lists, nullptr, false, area, nullptr, kWireframe, false, false);
    if (!m_view)
        return;
    ZoomExtents(*m_view);
    m_view->SetKeyboardFocus();
}

void CDocumentPage::CloseViews()
{
    // The views leave their controller before it goes.
    delete std::exchange(m_view, nullptr);
}

} // namespace host
