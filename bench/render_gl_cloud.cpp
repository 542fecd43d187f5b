// A laser-scan cloud of ten million points in an OpenGL view: recorded once into the vertex buffers, then
// redrawn (replayed, framebuffer read back into the picture) at three zooms; what the buffers hold per point;
// and the snap's query on the same cloud. Needs a display with OpenGL 3.3 (Mesa's software renderer will do).
#include "platform/geometry/PntCld.h"
#include "platform/geometry/ProjSys.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/gl/CGLContext.h"
#include "platform/render/gl/CVertexData.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using krt::geom::PNT_3D;

// Times an OpenGL view that replays ten million recorded points, and a box query on a cloud built
// from the same points. The view's constructor submits the points once; each redraw then clears,
// replays the recorded data and finishes the picture. Points, view and cloud live in statics, so
// repeated runs skip their setup. The view needs an OpenGL context, so the redraw benchmark checks
// for one before building it.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kPoints = 10'000'000;
constexpr double kEasting = 600000.0;
constexpr double kNorthing = 5000000.0;

bool EnsureOpenGL()
{
    // QGuiApplication keeps referring to argc and argv, so they are static like the application
    // itself.
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench_render_gl_cloud";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    return render::gl::CGLContext::Get() != nullptr;
}

// A rolling terrain of 2000 x 1125 units under the sheet.
const std::vector<PNT_3D>& Terrain()
{
    // The fixed seed repeats the same points in each run. Heights stay between 110 and 130.
    static const std::vector<PNT_3D> points = [] {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> x(kEasting, kEasting + 2000.0), y(kNorthing, kNorthing + 1125.0);
        std::vector<PNT_3D> out(kPoints);
        for (PNT_3D& p : out) {
            p = {x(random), y(random), 0.0};
            p.z = 120.0 + 10.0 * std::sin(p.x / 50.0) * std::cos(p.y / 40.0);
        }
        return out;
    }();
    return points;
}

struct CloudView
{
    CloudView() : image(kWidth, kHeight, QImage::Format_RGB32), renderer(render::CreateRendererOGL(&data))
    {
        image.fill(Qt::black);
        rendition = render::CreateOGLRendition(krt::MakeRef<render::C3DRndProjector>().get());
        rendition->SetTarget(&image, &image, 1.0);
        rendition->SetProjSys(krt::geom::CProjSys({kEasting, kNorthing, 0.0}, krt::geom::VECTOR_3D::VctXAxis,
                                                  krt::geom::VECTOR_3D::VctYAxis));
        Zoom(1.0);
        // The middle of the sheet, (601000, 5000562.5): points lie at most 1000 by 562.5 units
        // from it, while their northings run in the millions.
        data.SetOrigin({kEasting + 1000.0, kNorthing + 562.5, 0.0});
        renderer->Bind(*rendition);
        rendition->SetRGBColor(0x00FFFFFF, 0, false, false, renderer->GetDrawState());
        // The draw between these two calls is the only one that submits points; Redraw shows what
        // it left in data.
        renderer->SetCurrentEntity(&data, &data);
        renderer->DrawPointCloud(*rendition, {Terrain(), {}, nullptr}, false, 0);
        renderer->SetCurrentEntity(nullptr, nullptr);
    }
    void Zoom(double zoom)
    {
        // Zoom 10 gives 200 by 112.5 units, a window from 900 to 1100 and 506.25 to 618.75.
        // 2000:1125 equals 1920:1080, so both axes keep one scale.
        const double w = 2000.0 / zoom, h = 1125.0 / zoom;
        rendition->SetWndVpt(krt::geom::CWndVpt(
            krt::geom::RECT_2D(1000.0 - w / 2, 562.5 - h / 2, 1000.0 + w / 2, 562.5 + h / 2), kWidth, kHeight));
    }
    void Redraw()
    {
        renderer->Clear(*rendition, {});
        renderer->BeginPass(*rendition, {});
        renderer->DrawVertexBuffers(*rendition, &data);
        renderer->FinishBuffer(*rendition, {});
    }

    // Declared before the renderer, which is created with its address, so it is built earlier and
    // destroyed later.
    render::CVertexData data;
    QImage image;
    std::unique_ptr<render::IRendition> rendition;
    krt::Ref<render::IRenderer> renderer;
};

void CloudRedrawOpenGL(benchmark::State& state)
{
    if (!EnsureOpenGL()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    static CloudView view;
    view.Zoom(static_cast<double>(state.range(0)));
    view.Redraw(); // the first replay uploads
    // Read after the untimed replay, so the counter holds only what the timed redraws upload.
    const std::uint64_t uploaded = render::gl::CGLContext::Get()->UploadedBytes();
    for (auto _ : state) {
        view.Redraw();
        benchmark::DoNotOptimize(view.image.constBits());
    }
    state.counters["bytes_per_point"] = static_cast<double>(view.data.BufferBytes()) / kPoints;
    state.counters["uploaded_per_redraw"] =
        static_cast<double>(render::gl::CGLContext::Get()->UploadedBytes() - uploaded) /
        static_cast<double>(state.iterations());
}
BENCHMARK(CloudRedrawOpenGL)->ArgName("zoom")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The snap's query on the same cloud: the points in a 2-unit box around the cursor, at a level of detail.
void CloudSnapQuery(benchmark::State& state)
{
    static const krt::Ref<krt::CPntCld> cloud = [] {
        auto c = krt::MakeRef<krt::CPntCld>(PNT_3D{kEasting, kNorthing, 0.0});
        for (const PNT_3D& p : Terrain())
            c->AddPnt(p);
        c->ComputeTree();
        return c;
    }();
    struct Count : krt::IPntCldListener
    {
        void OnPnts(int count, const krt::CCldCadPnt*) override { total += count; }
        long total = 0;
    };
    std::mt19937 random(3);
    // The ranges stop 2 units short of the far edges to keep the box on the sheet. At this density
    // its 4 square units hold about 18 points on average.
    std::uniform_real_distribution<double> x(kEasting, kEasting + 1998.0), y(kNorthing, kNorthing + 1123.0);
    const krt::geom::CProjSys top;
    for (auto _ : state) {
        const double cx = x(random), cy = y(random);
        const PNT_3D corners[4] = {{cx, cy, 0}, {cx, cy + 2, 0}, {cx + 2, cy + 2, 0}, {cx + 2, cy, 0}};
        krt::geom::PLANE_3D planes[4];
        krt::geom::CalcRectPlanes(top, corners, planes);
        Count listener;
        cloud->GetPnts_LodClip(listener, 0.05, {planes, planes + 4}, 100);
        benchmark::DoNotOptimize(listener.total);
    }
}
BENCHMARK(CloudSnapQuery)->Unit(benchmark::kMicrosecond);

} // namespace
