// A cursor move in the default operation over the grips of a selected 3D polyline at map coordinates: the grips
// near the cursor are found through the view's grip index, so the move costs the same for a thousand grips and
// for a hundred thousand.
#include "BenchDocument.h"
#include "core/api/EntityCreation.h"
#include "operations/base/IOperation.h"
#include "operations/grips/CGripHandler.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

using bench::kEasting;
using bench::kNorthing;
constexpr double kSpacing = 0.5; // between the polyline's vertices, on a zigzag one metre high

class GripScene
{
public:
    explicit GripScene(int vertices)
    {
        CQUOR& doc = m_document.Doc();
        const krt::Ref<qor::CEntPolyline3D> poly = CreateEntPolyline3D(doc, 0, 0);
        std::vector<qor::CVertex3D> points;
        points.reserve(static_cast<std::size_t>(vertices));
        for (int i = 0; i < vertices; ++i)
            points.push_back(qor::CVertex3D::Create({kEasting + i * kSpacing, kNorthing + (i % 2), 0.0}));
        poly->SetCtrlPnts(std::move(points));
        m_document.Drawing().GetEntTable().Add(poly.get(), false);
        m_document.OpenView();
        doc.SetActiveView(&m_document.View(), true);
        // A window of 100 m about the middle of the polyline: a few hundred grips shown, the rest off screen.
        const double middle = kEasting + vertices * kSpacing / 2;
        SetViewWindowRect(m_document.View(),
                          krt::geom::RECT_2D(middle - 50, kNorthing - 28, middle + 50, kNorthing + 28));
        qor::CEntCollection selected;
        selected.Add(poly.get());
        doc.GetGripHandler().AddGrips(selected);
        m_grip = {middle, kNorthing, 0.0};
        // The first move puts the cursor beside the grip of the middle vertex, the next one between two grips.
        m_cursor = {middle + 0.01 - m_step, kNorthing + 0.01, 0.0};
    }

    void Move()
    {
        // Back and forth between a grip and a place between grips.
        m_cursor.x += m_step;
        m_step = -m_step;
        m_document.Doc().GetActiveOperation()->MoveCursor(m_cursor, AdjustAll);
    }
    std::uint32_t Grips() const { return m_document.Doc().GetGripHandler().GetNoGrips(); }
    // After an odd number of moves the cursor sits on the middle grip.
    bool Attracted() const { return m_document.Doc().GetActiveOperation()->GetValuePoint(-2) == m_grip; }

private:
    bench::CViewDocument m_document;
    double m_step = kSpacing / 2;
    krt::geom::PNT_3D m_grip;
    krt::geom::PNT_3D m_cursor;
};

void CursorMoveOverGrips(benchmark::State& state)
{
    GripScene scene(static_cast<int>(state.range(0)));
    state.counters["grips"] = scene.Grips();
    scene.Move();
    if (!scene.Attracted()) {
        state.SkipWithError("the cursor is not attracted to the grip");
        return;
    }
    for (auto _ : state)
        scene.Move();
}
BENCHMARK(CursorMoveOverGrips)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace
