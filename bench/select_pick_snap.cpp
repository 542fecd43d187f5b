// Picking and snapping near the cursor on drawings of 10,000 and 1,000,000 lines at map coordinates, one line
// every 10 metres: the candidates come from the display lists' spatial index, so the cost follows what lies
// under the aperture, not the size of the drawing.
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "select/pick/CDisplayEntCandidates.h"
#include "select/pick/IEntPickerStrategy.h"
#include "select/snap/FeaturePointVisitors.h"
#include "select/snap/ISnapperComputer.h"
#include "select/snap/ISnapperStrategy.h"
#include "view/picker/C3DEntPicker.h"
#include "view/projector/C3DProjector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Coordinates of this size strain single precision: a float resolves only 0.25 here and 0.5 at
// kNorth, while a double keeps far below a millimetre.
constexpr double kEast = 2500000.0;
constexpr double kNorth = 5000000.0;
constexpr double kCell = 10.0;

// A plan view of a square of lines, its display lists built and indexed.
class CLinesDrawing
{
public:
    // The order matters: the document comes first, then all the lines, then the display lists that
    // are built from them. The benchmarks construct this object before their timed loop, so none
    // of this work is measured.
    explicit CLinesDrawing(int count)
    {
        m_quor.reset(CreateQUOR(&m_undo, &m_sink, nullptr, nullptr, nullptr, false));
        qor::CData& data = *m_quor->GetData();
        data.GetDrawingManager().AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        qor::CDrawing* drawing = data.GetDrawingManager().AddDrawing(0, "Linee", true, false, false, true);
        // Rounding up gives a square grid that holds every line: 10,000 lines make 100 per row and
        // a side of 1,000, and 1,000,000 make 1,000 per row and a side of 10,000. A count that is
        // not a perfect square leaves the end of the grid empty.
        const int perRow = static_cast<int>(std::ceil(std::sqrt(count)));
        const double cell = kCell;
        m_width = perRow * cell;
        for (int i = 0; i < count; ++i) {
            krt::Ref<qor::CEntLine> line = data.GetObjectFactory()->Create<qor::CEntLine>();
            line->SetLayer(data.GetLayer0());
            line->SetLtype(data.GetLtypeByLayer());
            const krt::geom::PNT_3D start(kEast + (i % perRow) * cell, kNorth + (i / perRow) * cell, 0.0);
            line->SetLine(start, start + krt::geom::VECTOR_3D(cell * 0.7, cell * 0.4, 0.0));
            drawing->GetEntTable().Add(line.get(), false);
        }
        m_lists = krt::Ref<CDisplayListManager>::Adopt(new CDisplayListManager(m_quor.get(), false, 1.0, 0));
        // The window, the local origin and the projection are set before the visitor is made,
        // because it takes the manager's window and projector as they are at that point.
        const krt::geom::RECT_2D window(kEast, kNorth, kEast + m_width, kNorth + m_width);
        m_lists->GetWndVpt() = krt::geom::CWndVpt(window, 1000, 1000);
        m_lists->GetLocalOriginStack()->SetLocalOriginWindow(window);
        m_lists->SetProjSys(m_proj);
        CDisplayListVisitor build(m_lists.get(), &m_lists->GetWndVpt(), m_lists->GetProjector(), false, true,
                                  m_lists->GetFactory(), false);
        m_lists->EnsureBuilt(build);
        m_projector = krt::MakeRef<C3DProjector>(&m_proj);
    }
    // The lists were created with a raw pointer to the document, so they are released before it.
    ~CLinesDrawing()
    {
        m_lists.reset();
        m_quor.reset();
    }

    // What lies under an aperture of half size a around the point, in display order.
    krt::Ref<IDisplayEntIterator> Near(const krt::geom::PNT_2D& p, double a)
    {
        // With a = 5 the box is 10 by 10, as large as a cell. The lines measure 7 by 4, so it can
        // meet the bounding boxes of two columns and two rows at most, four lines whatever the
        // size of the drawing.
        return krt::MakeRef<CDisplayEntCandidates>(m_lists->FindDisplayEnts({p.x - a, p.y - a, p.x + a, p.y + a}));
    }
    const krt::geom::CProjSys& Projection() const { return m_proj; }
    // The cursor walks across the drawing.
    krt::geom::PNT_2D Step(krt::geom::PNT_2D p) const
    {
        // Each axis returns to its own start when it would pass the far side. On a side of 1,000,
        // x restarts at the 27th step (27 * 37.3 = 1,007.1) and y at the 19th (19 * 53.1 =
        // 1,008.9), so the path repeats only after 513 steps. The steps are not multiples of the
        // cell, which varies the cursor's place within it.
        p.x = p.x + 37.3 > kEast + m_width ? kEast : p.x + 37.3;
        p.y = p.y + 53.1 > kNorth + m_width ? kNorth : p.y + 53.1;
        return p;
    }
    const IProjector& Projector() const { return *m_projector; }

private:
    // The document receives the addresses of m_undo and m_sink, and m_projector that of m_proj.
    // Members are destroyed in reverse order, so keep each of these declared before its user.
    krt::CChangeTransactionManager m_undo;
    IEventNotify m_sink;
    std::unique_ptr<CQUOR> m_quor;
    krt::Ref<CDisplayListManager> m_lists;
    krt::geom::CProjSys m_proj{{0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis};
    krt::Ref<C3DProjector> m_projector;
    double m_width = 0;
};

// Keeps the nearest hit, as a single pick does.
class CNearestHit final : public IEntPickerStrategy
{
public:
    bool AcceptEnt(const qor::CEntInsertStackState&, const qor::CEnt*) override { return true; }
    void OnEntHit(const qor::CEntInsertStackState&, const krt::geom::Matrix44&, const qor::CEnt* ent, std::uint32_t,
                  double distance) override
    {
        // Starting from infinity, the first finite distance is taken. The strict comparison keeps
        // the earlier of two equal hits: after 3.0, 1.5 and 1.5 the second one stays.
        if (distance < best) {
            best = distance;
            hit = ent;
        }
    }
    // Not owned, and null when nothing was hit.
    const qor::CEnt* hit = nullptr;
    double best = std::numeric_limits<double>::infinity();
};

// End point and nearest candidates of every hit, ranked by the default strategy, as a running snap does.
class CEndOrNearest final : public IEntPickerStrategy
{
public:
    // The projector is kept by reference and must outlive this object; the cursor is copied. The
    // half aperture a serves for both directions.
    CEndOrNearest(const IProjector& projector, const krt::geom::PNT_2D& cursor, double a)
        : m_projector(projector), m_cursor(cursor), m_strategy(&projector, cursor, a, a), m_ends(projector),
          m_nearest(projector)
    {}
    bool AcceptEnt(const qor::CEntInsertStackState&, const qor::CEnt*) override { return true; }
    void OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                  std::uint32_t code, double) override
    {
        m_ends.Collect(state, toWorld, *ent, code);
        // NearestCandidate can give null, which is tested before the point is used. An end point
        // counts as found only if the strategy accepts it.
        if (const krt::geom::PNT_3D* end =
                NearestCandidate(m_ends.GetPoints(), m_ends.GetNoPoints(), m_cursor, m_projector);
            end && m_strategy.Replace(state, ent, *end, 1))
            found = true;
        // Read only after Collect has returned true, thanks to the short circuit. This candidate
        // is offered even when the end point was accepted, so the strategy chooses between the
        // two.
        krt::geom::PNT_3D near;
        if (m_nearest.Collect(state, toWorld, *ent, code, m_cursor, {}, near) &&
            m_strategy.Replace(state, ent, near, 11))
            found = true;
    }
    bool found = false;

private:
    const IProjector& m_projector;
    krt::geom::PNT_2D m_cursor;
    CDefaultSnapperStrategy m_strategy;
    CEntEndPointVisitor m_ends;
    CEntNearestVisitor m_nearest;
};

// Half an aperture of 10 pixels at one pixel a metre.
constexpr double kAperture = 5.0;

void PickNearCursor(benchmark::State& state)
{
    CLinesDrawing drawing(static_cast<int>(state.range(0)));
    krt::geom::PNT_2D cursor(kEast, kNorth);
    for (auto _ : state) {
        cursor = drawing.Step(cursor);
        // A new one for each pick: a distance left from an earlier cursor position would reject
        // farther hits at the next.
        CNearestHit nearest;
        const krt::Ref<IEntPicker> picker = krt::Ref<IEntPicker>::Adopt(
            new C3DEntPicker(nullptr, &nearest, qor::selUnlockedLayersOnly, drawing.Projection()));
        // The temporary returned by Near lives until the end of this statement, which keeps the
        // raw pointer valid throughout the pick.
        picker->Pick(drawing.Near(cursor, kAperture).get(), cursor, kAperture, kAperture);
        benchmark::DoNotOptimize(nearest.hit);
    }
}
BENCHMARK(PickNearCursor)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void SnapNearCursor(benchmark::State& state)
{
    CLinesDrawing drawing(static_cast<int>(state.range(0)));
    krt::geom::PNT_2D cursor(kEast, kNorth);
    for (auto _ : state) {
        cursor = drawing.Step(cursor);
        // The cursor follows the same path as in PickNearCursor, so the two timings cover the same
        // positions. Here each hit also pays for collecting and ranking its snap points.
        CEndOrNearest snap(drawing.Projector(), cursor, kAperture);
        const krt::Ref<IEntPicker> picker =
            krt::Ref<IEntPicker>::Adopt(new C3DEntPicker(nullptr, &snap, qor::selAllLayers, drawing.Projection()));
        picker->Pick(drawing.Near(cursor, kAperture).get(), cursor, kAperture, kAperture);
        benchmark::DoNotOptimize(snap.found);
    }
}
BENCHMARK(SnapNearCursor)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

} // namespace
