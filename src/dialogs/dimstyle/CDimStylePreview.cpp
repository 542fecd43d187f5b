/*
 * Shows a dimension-style record on sample geometry in a document of its own. The constructor
 * creates that document and draws the outline once; the dimensions are thrown away and built again
 * for each record. ShowDimStyle first translates the arrowheads into blocks of this document, then
 * sets the data on its base style, then rebuilds. It does not refresh a view, so the caller
 * redraws and zooms afterwards.
 */
#include "dialogs/dimstyle/CDimStylePreview.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/DimensionCreation.h"
#include "platform/model/entities/EntityCreation.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"

#include <QtCore/QRect>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;

// The sample outline: a stepped plate with a slanted side and a quarter round, in drawing units.
constexpr double kTop = 14.10972222;
// Y runs upwards from the top edge at 0, so everything below that edge is negative.
constexpr double kStep = -3.47263768;
constexpr double kCornerX = 28.21944444;
constexpr double kSlant = -1.0471816817901762; // as measured on the sample, not quite -pi/3
constexpr double kSlantLength = 28.06589523;
constexpr double kRoundX = 11.1724926;
constexpr double kRoundY = -16.60416667;
// Equals kRoundY - kRoundX (-16.604 - 11.172 = -27.777), the lowest point of the quarter round.
// The three values have to change together or the outline opens.
constexpr double kBottom = -27.77665927;
constexpr short kOutlineColour = 42;

const PNT_3D kCorner{kCornerX, kStep, 0};
const PNT_3D kSlantEnd{kCornerX + kSlantLength * std::cos(kSlant), kStep + kSlantLength* std::sin(kSlant), 0};

qor::TEntCreation Common(const qor::CData& data, short colour)
{
    qor::TEntCreation common;
    common.layer = qor::GetLayer0(data);
    common.ltype = qor::GetLtypeContinuous(data);
    common.color = colour;
    common.lineWidth = static_cast<qor::enumLineWidth>(0);
    return common;
}

} // namespace

// The document receives raw pointers to the event sink and the transaction manager, so both are
// made in the initializer list, before it.
CDimStylePreview::CDimStylePreview(CQUOR& owner)
    : m_owner(owner), m_sink(std::make_unique<IEventNotify>()),
      m_transactions(std::make_unique<krt::CChangeTransactionManager>())
{
    m_document = CreateQUOR(m_transactions.get(), m_sink.get(), nullptr, nullptr, nullptr, true);
    m_document->DontSaveQuorVars(); // a private document leaves the application settings alone
    m_document->execute(-1, 0, 0);
    // The samples live in a graphic drawing of their own.
    qor::CDrawingManager& drawings = m_document->GetData()->GetDrawingManager();
    if (!drawings.GetActiveDrawing(0))
        drawings.AddDrawing(0, qor::LoadStr(qor::Str::DstyPreviewDrawing), true, false, true, true);
    BuildOutline();
    BuildSamples();
}

// The collection lets go of the dimensions while their document still exists. The document is
// deleted in the body, ahead of the sink and the transaction manager, which are destroyed with the
// members.
CDimStylePreview::~CDimStylePreview()
{
    m_samples.RemoveAll();
    delete m_document;
}

// Runs once. The outline is not kept in m_samples, so rebuilding the dimensions leaves it in
// place.
void CDimStylePreview::BuildOutline()
{
    qor::CData& data = *m_document->GetData();
    qor::CObjectFactory& factory = *data.GetObjectFactory();
    const qor::TEntCreation common = Common(data, kOutlineColour);
    qor::CEntCollection outline;
    // Six points give five edges, clockwise from the origin along the top, the step and the slant
    // to the start of the round.
    const PNT_3D points[] = {{0, 0, 0}, {kTop, 0, 0}, {kTop, kStep, 0}, kCorner, kSlantEnd, {kRoundX, kBottom, 0}};
    for (std::size_t i = 0; i + 1 < std::size(points); ++i)
        outline.Add(qor::CreateEntLine(factory, common, {points[i], points[i + 1]}).get());
    // The centre is one radius right of the left side. From pi to 3/2 pi the arc spans (0,
    // kRoundY) to (kRoundX, kBottom), and the last line closes the left side up to the origin.
    outline.Add(
        qor::CreateEntArc(factory, common, {{kRoundX, kRoundY, 0}, kRoundX, std::numbers::pi, 4.71238898038469}).get());
    outline.Add(qor::CreateEntLine(factory, common, {{0, kRoundY, 0}, {0, 0, 0}}).get());
    qor::AddEnts(data, outline);
}

void CDimStylePreview::BuildSamples()
{
    qor::CData& data = *m_document->GetData();
    krt::CEventBracket bracket(data.GetSourceEvent());
    // The old dimensions leave the document first, since the collection is the only list of what
    // to remove. On the first call it is empty.
    qor::RemoveEnts(m_samples);
    m_samples.RemoveAll();

    qor::CDimStyle* base = GetCurDimStyle(*m_document).GetBaseDimStyle();
    const qor::COverriddenDimStyle style(base);
    qor::TDimStyle angularData = style.GetData();
    // The legs of the angle lie on the slant and the bottom edge, so extension lines would run
    // over the outline. Only this sample suppresses them; the others show the record as it is.
    angularData.suppressExtLine1 = 1;
    angularData.suppressExtLine2 = 1;
    const qor::COverriddenDimStyle angularStyle(base, angularData);

    qor::CObjectFactory& factory = *data.GetObjectFactory();
    qor::TDimEntSettings settings;
    static_cast<qor::TEntCreation&>(settings) = Common(data, qor::color::ByLayer);
    // settings keeps only the address, so both style objects must live until the last dimension is
    // created.
    settings.style = &style;
    const PNT_3D origin{0, 0, 0};
    // Measures the top edge, 14.11 long, with its location point 7 units above it.
    m_samples.Add(qor::CreateEntDimLinear(factory, settings, origin, {kTop, 0, 0}, {5, 7, 0}, 0.0).get());
    // The angle of pi/2 makes this one vertical: it measures the left side, 16.60 long, from a
    // location 5 units to the left.
    m_samples.Add(
        qor::CreateEntDimLinear(factory, settings, {0, kRoundY, 0}, origin, {-5, -7, 0}, 1.5707963267948966).get());
    // The offset is the slant's direction turned by 90 degrees and scaled to 7, about (+6.06,
    // +3.50), which puts the dimension outside the plate.
    m_samples.Add(qor::CreateEntDimAligned(factory, settings, kCorner, kSlantEnd,
                                           {kCorner.x - 7 * std::sin(kSlant), kCorner.y + 7 * std::cos(kSlant), 0})
                      .get());
    settings.style = &angularStyle;
    // Seen from the lower end of the slant, the legs point at 180 and about 120 degrees. The
    // location at (-12, +12) lies at 135 degrees, between them, so it falls inside the plate's
    // angle of about 60 degrees.
    m_samples.Add(qor::CreateEntDimAngular3Pt(factory, settings, kSlantEnd, {kSlantEnd.x - 16, kSlantEnd.y, 0}, kCorner,
                                              {kSlantEnd.x - 12, kSlantEnd.y + 12, 0})
                      .get());
    qor::AddEnts(data, m_samples);
}

void CDimStylePreview::ShowDimStyle(const qor::TDimStyle& record)
{
    qor::CData& data = *m_document->GetData();
    // Works on a copy, because the arrow pointers are replaced below and the caller's record must
    // keep its own blocks.
    qor::TDimStyle shown = record;
    for (qor::CBlock** arrow : {&shown.arrowBlock1, &shown.arrowBlock2}) {
        qor::IDimStyle::enumDimArrowType type = qor::GetDimArrowBlockType(*arrow);
        if (type == qor::IDimStyle::arrowUserBlock)
            type = qor::IDimStyle::arrowNone; // a block of the owner document has no match here
        *arrow = qor::VerifyPresentDimArrowBlockType(data, type);
    }
    if (qor::CDimStyle* base = GetCurDimStyle(*m_document).GetBaseDimStyle()) {
        // The base style and the current style get the same data. BuildSamples reads only the
        // base, so setting the current style alone would not show.
        base->SetData(shown);
        SetCurDimStyle(*m_document, base, shown);
    }
    BuildSamples();
}

CQUORView* CDimStylePreview::CreateView(krt::GWnd* parent, const QRect& rect)
{
    CQUORView* view = CreateNewView(*m_document, nullptr, nullptr, true, parent, nullptr, 0, false, false);
    view->setGeometry(rect);
    SetViewUcsOn(*view, false);
    ZoomToSamples(*view);
    return view;
}

// The margin is relative: extents of 50 by 40 grow by 3 and 2.4 on each side to 56 by 44.8.
// Without valid extents the view stays as it is.
void CDimStylePreview::ZoomToSamples(CQUORView& view)
{
    constexpr double kMargin = 0.06; // of the extents, on every side
    krt::geom::RECT_2D extents = GetExtentRect(view);
    if (!extents.validRegion())
        return;
    const double dx = (extents.xmax - extents.xmin) * kMargin, dy = (extents.ymax - extents.ymin) * kMargin;
    ZoomRegion(view, krt::geom::RECT_2D(extents.xmin - dx, extents.ymin - dy, extents.xmax + dx, extents.ymax + dy));
}
