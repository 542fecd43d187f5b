/*
 * Builds display entities with lit faces by running the wireframe factory's steps with a
 * recoloured word. Lit computes the word from three corners of a face, and the base methods then
 * project, clip and link the shape. Solids and walls consist of several pieces, so they are built
 * between BeginPieces and EndPieces and reach the list as one set. Each creation inside such a
 * bracket must be followed by CollectPiece.
 */
#include "displaylist/factory/CFlatDisplayEntFactory.h"

#include "displaylist/draw/FaceLighting.h"
#include "displaylist/ents/CDisplayEnt.h"

using krt::geom::PNT_3D;

CFlatDisplayEntFactory::CFlatDisplayEntFactory(render::C3DRndProjector* projector,
                                               displaylist::CLocalOriginStack* window, double scale,
                                               render::CLightsManager* lights)
    : CWFDisplayEntFactory(projector, window, scale), m_lights(lights)
{}

// Without a lights manager the word comes back unchanged, so faces are still filled but keep the
// entity's own colour.
std::uint32_t CFlatDisplayEntFactory::Lit(std::uint32_t word, const PNT_3D& a, const PNT_3D& b, const PNT_3D& c) const
{
    return m_lights ? ComputeFaceLighting(*m_lights, word, a, b, c, nullptr) : word;
}

void CFlatDisplayEntFactory::CreateLineEnt(qor::CEnt* ent, std::uint32_t word, const PNT_3D& start, const PNT_3D& end)
{
    MakeLineEnt(ent, word, {start, end}, false);
}

void CFlatDisplayEntFactory::CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                                            const krt::geom::LINE_3D& second, bool complex)
{
    const std::uint32_t lit = Lit(word, first.p1, first.p2, second.p2);
    const TSavedTarget saved = BeginPieces();
    std::vector<std::unique_ptr<CDisplayEnt>> pieces;
    // Makes the outline of the solid; it goes in before the fill, so the set holds the outline
    // first and the polygon second.
    CWFDisplayEntFactory::CreateSolidEnt(ent, lit, first, second, complex);
    CollectPiece(pieces);
    const PNT_3D quad[4] = {first.p1, first.p2, second.p2, second.p1};
    MakePolygonEnt(ent, lit, quad);
    CollectPiece(pieces);
    // The set itself keeps the unlit word; only its pieces carry the lit one.
    EndPieces(ent, word, saved, std::move(pieces));
}

void CFlatDisplayEntFactory::CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const PNT_3D> base,
                                                const krt::geom::VECTOR_3D& extrusion, bool, std::uint8_t)
{
    const TSavedTarget saved = BeginPieces();
    std::vector<std::unique_ptr<CDisplayEnt>> pieces;
    // One wall for each base segment: 4 base points give 3 walls, and a base of 0 or 1 point gives
    // none. Each wall is lit on its own, as its direction differs.
    for (std::size_t k = 1; k < base.size(); ++k) {
        const PNT_3D face[4] = {base[k - 1], base[k], base[k] + extrusion, base[k - 1] + extrusion};
        MakePolygonEnt(ent, Lit(word, face[0], face[1], face[2]), face);
        CollectPiece(pieces);
    }
    EndPieces(ent, word, saved, std::move(pieces));
}

void CFlatDisplayEntFactory::CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 3>& corners,
                                               bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor)
{
    CWFDisplayEntFactory::CreateTriangleEnt(ent, Lit(word, corners[0], corners[1], corners[2]), corners, filled,
                                            complex, openGL, visitor);
}

void CFlatDisplayEntFactory::CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<PNT_3D, 4>& corners,
                                           bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor)
{
    CWFDisplayEntFactory::CreateQuadEnt(ent, Lit(word, corners[0], corners[3], corners[1]), corners, filled, complex,
                                        openGL, visitor);
}

void CFlatDisplayEntFactory::CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word,
                                                const std::array<PNT_3D, 4>& corners, double height, bool triangle,
                                                bool openGL, CDisplayListVisitor* visitor)
{
    // Passes the unlit word on purpose: the base calls the virtual CreateTriangleEnt and
    // CreateQuadEnt, which light each face here. Lighting it now would apply the lighting twice.
    CWFDisplayEntFactory::CreateThickFaceEnt(ent, word, corners, height, triangle, openGL, visitor);
}
