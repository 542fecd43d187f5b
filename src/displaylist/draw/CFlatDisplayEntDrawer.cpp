/*
 * Colours each face from its corners and the light model, then sets the pen and leaves most of the
 * geometry to the wireframe base. The base splits walls and thick faces into virtual calls that
 * land back in the overrides here, so every piece is lit by itself. Polylines go straight to the
 * base in the entity's own colour.
 */
#include "displaylist/draw/CFlatDisplayEntDrawer.h"

#include "displaylist/draw/FaceLighting.h"
#include "displaylist/util/DisplayEntWord.h"
#include "platform/model/entities/CEnt.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

using krt::geom::PNT_3D;

CFlatDisplayEntDrawer::CFlatDisplayEntDrawer(render::IRenderer* renderer, render::IRendition* rendition,
                                             view::CLTypeDrawer* ltypeDrawer, krt::GWnd* window, double pixelSize,
                                             render::CLightsManager* lights)
    : CWFDisplayEntDrawer(renderer, rendition, ltypeDrawer, window, pixelSize), m_lights(lights)
{}

namespace {

std::uint32_t Lit(const render::CLightsManager* lights, std::uint32_t word, const PNT_3D& a, const PNT_3D& b,
                  const PNT_3D& c)
{
    // With no lights manager the word comes back unchanged and the face keeps the entity's own
    // colour.
    return lights ? ComputeFaceLighting(*lights, word, a, b, c, nullptr) : word;
}

} // namespace

void CFlatDisplayEntDrawer::CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                                           const krt::geom::LINE_3D& second, bool)
{
    // These are corners 0, 3 and 1 of the ring drawn below, the same pick as in CreateQuadEnt, so
    // both kinds of face turn the same way for the light.
    const std::uint32_t lit = Lit(m_lights, word, first.p1, second.p1, first.p2);
    SetPen(lit, displaylist::IsDisplayEntSelected(lit), ent && ent->IsForcedLwVis());
    DrawQuadFace(ent, {first.p1, first.p2, second.p2, second.p1}, true, true);
}

void CFlatDisplayEntDrawer::CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> base,
                                               const krt::geom::VECTOR_3D& extrusion, bool complex,
                                               std::uint8_t linetypeFlag)
{
    // Lit walls; or, with a pattern, the dashed outline and edges, then every wall filled in the unlit pen.
    CWFDisplayEntDrawer::CreateThicknessEnt(ent, word, base, extrusion, complex, linetypeFlag);
    // Without a pattern the base has already sent every wall through CreateSolidEnt, lit and
    // filled, so filling again would paint over it.
    if (base.size() < 2 || !PrepareLinetype(ent, nullptr))
        return;
    for (std::size_t k = 1; k < base.size(); ++k)
        FillQuad({base[k - 1], base[k], base[k] + extrusion, base[k - 1] + extrusion});
}

void CFlatDisplayEntDrawer::CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 3>& c,
                                              bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor)
{
    // The base sets its pen from the word it is given, so passing the lit word is enough to colour
    // fill and outline.
    CWFDisplayEntDrawer::CreateTriangleEnt(ent, Lit(m_lights, word, c[0], c[1], c[2]), c, filled, complex, openGL,
                                           visitor);
}

void CFlatDisplayEntDrawer::CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 4>& c,
                                          bool filled, bool, bool, CDisplayListVisitor*)
{
    const std::uint32_t lit = Lit(m_lights, word, c[0], c[3], c[1]);
    SetPen(lit, displaylist::IsDisplayEntSelected(lit), ent && ent->IsForcedLwVis());
    // The outline is off: an unfilled quad sets the pen and draws nothing.
    DrawQuadFace(ent, c, false, filled);
}

void CFlatDisplayEntDrawer::CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 4>& c,
                                               double height, bool triangle, bool openGL, CDisplayListVisitor* visitor)
{
    // The word goes down unlit because CreateTriangleEnt and CreateQuadEnt light each resulting
    // face; lighting it here would apply the light twice.
    CWFDisplayEntDrawer::CreateThickFaceEnt(ent, word, c, height, triangle, openGL, visitor);
}

void CFlatDisplayEntDrawer::DrawPolyline2DFlat(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                               bool wide, bool complex)
{
    CreatePolyline2DEnt(ent, word, points, wide, complex);
}

void CFlatDisplayEntDrawer::DrawPolyline2DThickFlat(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                                    bool wide, bool complex)
{
    CreateThickPolyline2DEnt(ent, word, points, wide, complex);
}

void CFlatDisplayEntDrawer::DrawThickPolyline3DFlat(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> points,
                                                    bool wide, bool complex)
{
    CreateWidePolyline3DEnt(ent, word, points, wide, complex);
}

void CFlatDisplayEntDrawer::FillQuad(const std::array<PNT_3D, 4>& c)
{
    // Uses the pen in force, so the caller must have set it.
    if (m_renderer && m_rendition)
        m_renderer->DrawQuad3D(*m_rendition, c[0], c[1], c[2], c[3]);
}
