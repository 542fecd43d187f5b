#pragma once

#include "platform/model/entities/CEntCollection.h"

#include <memory>

class CQUOR;
class CQUORView;
class IEventNotify;
namespace krt {
class CChangeTransactionManager;
class GWnd;
} // namespace krt
namespace qor {
struct TDimStyle;
}
class QRect;

// A private document, never saved, that shows a dimension-style record on a fixed sample outline: two
// linear, one aligned and one angular dimension, rebuilt each time the record is shown. The record's tables
// (text style, arrowhead blocks) belong to the owner document; arrowheads are matched by type.
class CDimStylePreview
{
public:
    explicit CDimStylePreview(CQUOR& owner);
    ~CDimStylePreview();
    CDimStylePreview(const CDimStylePreview&) = delete;
    CDimStylePreview& operator=(const CDimStylePreview&) = delete;

    // A view of the private document in the rectangle of the parent, zoomed to the samples; the caller owns it.
    CQUORView* CreateView(krt::GWnd* parent, const QRect& rect);
    void ShowDimStyle(const qor::TDimStyle& record);
    // Zooms a preview view to the samples with a margin, so that no text touches the frame.
    static void ZoomToSamples(CQUORView& view);

    CQUOR& Document() const noexcept { return *m_document; }
    // The four sample dimensions, in the order they are built.
    const qor::CEntCollection& Samples() const noexcept { return m_samples; }

private:
    void BuildOutline();
    void BuildSamples();

    CQUOR& m_owner;
    std::unique_ptr<IEventNotify> m_sink;
    std::unique_ptr<krt::CChangeTransactionManager> m_transactions;
    CQUOR* m_document = nullptr;
    qor::CEntCollection m_samples;
};
