#pragma once

#include <platform/geometry/Rect.h>

#include <QtCore/QSize>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class CQUORView;
class QSplitter;

namespace host {

class CHostDocument;

// The view zoomed to the drawing's extents, or to its limits while the drawing is empty.
void FitDrawing(CQUORView& view);
// The same with the extents already taken (an invalid rectangle: the drawing is empty).
void FitDrawing(CQUORView& view, const krt::geom::RECT_2D& extents);

// The tab of one document: the area its views fill. It owns the document, and its views go before it.
class CDocumentPage final : public QWidget
{
    Q_OBJECT

public:
    CDocumentPage(std::unique_ptr<CHostDocument> document, QWidget* parent = nullptr);
    ~CDocumentPage() override;

    CHostDocument& Document() const noexcept { return *m_document; }
    // The plan view, zoomed to the drawing's extents, with the keyboard; null while the document has none.
    CQUORView* View() const noexcept { return m_view; }
    void ShowDrawing();
    // A second view beside the plan view, its slave: it follows the plan view's cursor while Shift is held there.
    void ToggleDetailView();
    bool HasDetailView() const noexcept { return m_detail != nullptr; }
    // While the plan view drives its detail view (Shift held), the detail view shows the cursor's surroundings.
    void FollowCursor(double x, double y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CloseViews();
    // Fits the view to the drawing when it has a size it was not fitted at yet.
    void FitToNewSize();
    void CentreDetailView(double x, double y);

    std::unique_ptr<CHostDocument> m_document;
    CQUORView* m_view = nullptr;
    CQUORView* m_detail = nullptr;
    QSplitter* m_split = nullptr;
    bool m_fitting = false; // fitted to the drawing at each resize until first used
    QSize m_fittedSize;     // the size the view was last fitted at
    // The extents taken for the first fit serve the next ones until the document changes: on a large drawing
    // they visit every entity, and the window takes several sizes as it opens.
    std::optional<krt::geom::RECT_2D> m_fitExtents;
};

} // namespace host
