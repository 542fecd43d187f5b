/*
 * Splits an indexed surface into DrawTriangle3D calls, which the concrete renderer supplies.
 */
#include "platform/render/IRenderer.h"

namespace render {

void IRenderer::DrawTriangulation(IRendition& rendition, const TTriangulation& tris)
{
    // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round.
    for (std::size_t i = 0; i + 2 < tris.triangles.size(); i += 3) {
        const std::uint32_t a = tris.triangles[i], b = tris.triangles[i + 1], c = tris.triangles[i + 2];
        if (a >= tris.vertices.size() || b >= tris.vertices.size() || c >= tris.vertices.size())
            continue;
        DrawTriangle3D(rendition, tris.vertices[a], tris.vertices[b], tris.vertices[c]);
    }
}

} // namespace render
