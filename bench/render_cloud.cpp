// A laser-scan cloud of ten million points at map coordinates, as a view draws it from the model's tree: redrawn
// at the extents, at a middle zoom and near, by the raster family and by the OpenGL family (which needs a display
// with OpenGL 3.3; Mesa's software renderer will do); the snap's query on it; and the bytes a point costs, the
// model's cloud with its tree and whatever the drawing keeps.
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

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kPoints = 10'000'000;
constexpr double kEasting = 600000.0;
constexpr double kNorthing = 5000000.0;

bool EnsureOpenGL()
{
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

// The cloud as a model entity holds it: relative to a reference point, with its tree.
const krt::Ref<krt::CPntCld>& Cloud()
{
    static const krt::Ref<krt::CPntCld> cloud = [] {
        auto c = krt::MakeRef<krt::CPntCld>(PNT_3D{kEasting, kNorthing, 0.0});
        c->Reserve(kPoints);
        std::uint32_t i = 0;
        for (const PNT_3D& p : Terrain())
            c->AddPnt(p, 0x00FFFFFF - (i++ & 0x3F3F3F));
        c->ComputeTree();
        return c;
    }();
    return cloud;
}

// A full-HD view of the sheet, either family; zoom 1 shows the whole cloud.
struct CloudView
{
    explicit CloudView(bool opengl, bool flat = false)
        : image(kWidth, kHeight, QImage::Format_RGB32),
          renderer(opengl ? (flat ? render::CreateRendererOGLFlat(&data) : render::CreateRendererOGL(&data))
                          : render::CreateRendererGDI())
    {
        image.fill(Qt::black);
        const auto projector = krt::MakeRef<render::C3DRndProjector>();
        rendition = opengl ? render::CreateOGLRendition(projector.get()) : render::CreateGDIRendition(projector.get());
        rendition->SetTarget(&image, &image, 1.0);
        rendition->SetProjSys(krt::geom::CProjSys({kEasting, kNorthing, 0.0}, krt::geom::VECTOR_3D::VctXAxis,
                                                  krt::geom::VECTOR_3D::VctYAxis));
        Zoom(1.0);
        data.SetOrigin({kEasting + 1000.0, kNorthing + 562.5, 0.0});
        renderer->Bind(*rendition);
        if (flat)
            renderer->SetFlatShading(*rendition, true);
    }
    void Zoom(double zoom)
    {
        const double w = 2000.0 / zoom, h = 1125.0 / zoom;
        rendition->SetWndVpt(krt::geom::CWndVpt(
            krt::geom::RECT_2D(1000.0 - w / 2, 562.5 - h / 2, 1000.0 + w / 2, 562.5 + h / 2), kWidth, kHeight));
    }
    std::size_t Redraw()
    {
        renderer->Clear(*rendition, {});
        renderer->BeginPass(*rendition, {});
        rendition->SetRGBColor(0x00FFFFFF, 0, false, false, renderer->GetDrawState());
        // As a view's frame draws it: the buffers replayed, then the cloud, which is never recorded.
        renderer->DrawVertexBuffers(*rendition, &data);
        const std::size_t drawn = renderer->DrawPointCloud(*rendition, {Cloud().get()}, false, 0);
        renderer->FinishBuffer(*rendition, {});
        return drawn;
    }

    render::CVertexData data;
    QImage image;
    std::unique_ptr<render::IRendition> rendition;
    krt::Ref<render::IRenderer> renderer;
};

void Redraw(benchmark::State& state, CloudView& view)
{
    view.Zoom(static_cast<double>(state.range(0)));
    std::size_t drawn = view.Redraw();
    for (auto _ : state) {
        drawn = view.Redraw();
        benchmark::DoNotOptimize(view.image.constBits());
    }
    state.counters["points_drawn"] = static_cast<double>(drawn);
    state.counters["bytes_per_point"] =
        static_cast<double>(Cloud()->GetMemoryUsage() + view.data.BufferBytes()) / kPoints;
}

void CloudRedrawRaster(benchmark::State& state)
{
    static CloudView view(false);
    Redraw(state, view);
}
BENCHMARK(CloudRedrawRaster)->ArgName("zoom")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void CloudRedrawOpenGL(benchmark::State& state)
{
    if (!EnsureOpenGL()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    static CloudView view(true);
    Redraw(state, view);
}
BENCHMARK(CloudRedrawOpenGL)->ArgName("zoom")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Flat-shaded, with the depth test: each point keeps its depth against the faces drawn with it.
void CloudRedrawOpenGLFlat(benchmark::State& state)
{
    if (!EnsureOpenGL()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    static CloudView view(true, true);
    Redraw(state, view);
}
BENCHMARK(CloudRedrawOpenGLFlat)->ArgName("zoom")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The snap's query on the same cloud: the points in a 2-unit box around the cursor, at a level of detail.
void CloudSnapQuery(benchmark::State& state)
{
    const krt::Ref<krt::CPntCld>& cloud = Cloud();
    struct Count : krt::IPntCldListener
    {
        void OnPnts(int count, const krt::CCldCadPnt*) override { total += count; }
        long total = 0;
    };
    std::mt19937 random(3);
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
