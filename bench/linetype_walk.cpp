// The dash walk of a linetype: a line of 2 x 10^7 patterns seen zoomed in (only the part that shows is walked),
// and a window full of short dashed lines at map coordinates.
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/tables/CLtype.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "view/linetype/CLTypeDrawer.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using krt::geom::PNT_3D;

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 600'000.0;

// The least the drawer needs from its owner: linetypes at their own scale, no display list, and
// texts that draw nothing, so that only the dashes are measured.
class Owner final : public view::CLTypeDrawer::IOwner
{
public:
    double GetLtypeScale() const override { return 1.0; }
    bool DoEnableDisplayList(bool) override { return false; }
    void DrawText(const qor::CEnt*, const qor::TEXT_3D&, CDisplayListVisitor*, bool) override {}
};

// A 1920 x 1080 top view of the window (x, y)-(x + width, y + width * 1080 / 1920) at map coordinates.
struct View
{
    explicit View(double width)
    {
        // A new QImage has uninitialised pixels.
        image.fill(Qt::black);
        rendition->SetTarget(&image, nullptr, 1.0);
        rendition->SetProjSys(krt::geom::CProjSys({kEasting, kNorthing, 0}, krt::geom::VECTOR_3D::VctXAxis,
                                                  krt::geom::VECTOR_3D::VctYAxis));
        // The window is relative to the origin set just above, so (0, 0) is the point (kEasting,
        // kNorthing). A width of 100 gives a height of 56.25, in the proportions of the image.
        rendition->SetWndVpt(krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, width, width * 1080 / 1920), 1920, 1080));
        renderer->Bind(*rendition);
        renderer->BeginPass(*rendition, {});
        rendition->SetRGBColor(0xFFFFFF, 0, false, false, renderer->GetDrawState());
        qor::CLtypeComplexDashSeq seq;
        for (const double length : {3.0, -1.0, 0.0, -1.0})
            seq.AddDashDouble(length / 100.0 * width);
        ltype = qor::CLtype::Create("Tratteggio", {}, seq);
        drawer.SetLtype(renderer.get(), rendition.get(), ltype.get(), nullptr, false, 1.0000001);
    }

    // The order of the members matters: the rendition is made from the projector and the drawer
    // from the owner, so each must be declared after what it uses. Destruction runs the other way,
    // and the drawer goes first.
    QImage image{1920, 1080, QImage::Format_RGB32};
    krt::Ref<render::C3DRndProjector> projector = krt::MakeRef<render::C3DRndProjector>();
    std::unique_ptr<render::IRendition> rendition = render::CreateGDIRendition(projector.get());
    krt::Ref<render::IRenderer> renderer = render::CreateRendererGDI();
    krt::Ref<qor::CLtype> ltype;
    Owner owner;
    view::CLTypeDrawer drawer{&owner};
};

void LongDashedLineZoomedIn(benchmark::State& state)
{
    View view(100.0); // a pattern of 5 units: 4 x 10^7 of them along the line
    // The line runs 10^8 units to either side of the window's left edge, at a height of 20 out of
    // 56.25. Only 100 units of it, about 20 patterns, are in view.
    const PNT_3D from{kEasting - 1e8, kNorthing + 20, 0}, to{kEasting + 1e8, kNorthing + 20, 0};
    for (auto _ : state) {
        view.drawer.DrawLine(0, from, to, false, nullptr, 1.0);
        benchmark::DoNotOptimize(view.image.constBits());
    }
}
BENCHMARK(LongDashedLineZoomedIn)->Unit(benchmark::kMicrosecond);

void ShortDashedLinesAcrossTheWindow(benchmark::State& state)
{
    constexpr int kLines = 100'000;
    View view(1000.0);
    std::mt19937 random(7);
    // The starts cover the window, which is 562.5 units high. With up to 40 units along each axis
    // a line is at most about 57 long, so many end before one pattern of 50 is complete.
    std::uniform_real_distribution<double> x(0, 1000), y(0, 560), d(-40, 40);
    std::vector<std::pair<PNT_3D, PNT_3D>> lines;
    // The lines are prepared ahead of the loop, to keep the random numbers out of the time.
    for (int i = 0; i < kLines; ++i) {
        const PNT_3D a{kEasting + x(random), kNorthing + y(random), 0};
        lines.emplace_back(a, PNT_3D{a.x + d(random), a.y + d(random), 0});
    }
    for (auto _ : state) {
        for (const auto& [a, b] : lines)
            view.drawer.DrawLine(0, a, b, false, nullptr, 1.0);
        benchmark::DoNotOptimize(view.image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(ShortDashedLinesAcrossTheWindow)->Unit(benchmark::kMillisecond);

} // namespace
