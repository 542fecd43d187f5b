#include "platform/render/RenderImage.h"

namespace render {

TRenderImage RenderImageOf(const CQUORImage& image)
{
    using krt::geom::PNT_3D;
    TRenderImage placed;
    placed.levels = &image.GetLevels();
    // The lower-left corner of the outer pixel edges, half a pixel beyond the extreme centres; the steps come
    // from the reference system's axes, not from differences of map coordinates, which would lose digits.
    PNT_3D corners[4];
    image.GetImageWorldBdry(corners);
    placed.origin = corners[0];
    const krt::geom::CRefSys& refSys = image.GetRefSys();
    placed.xStep = refSys.VectorToWorld(krt::geom::VECTOR_3D(image.GetScale(), 0.0, 0.0));
    placed.yStep = refSys.VectorToWorld(krt::geom::VECTOR_3D(0.0, image.GetScale(), 0.0));
    if (image.IsClipActive())
        for (const krt::geom::PNT_2D& p : image.GetClipPolygon())
            placed.clip.push_back(refSys.ToWorld(PNT_3D(p.x, p.y, 0.0)));
    return placed;
}

TRenderImage RenderImageOf(const CQUORImage& image, const qor::CEntImage& entity)
{
    TRenderImage placed;
    placed.levels = &image.GetLevels();
    placed.origin = entity.GetInsertPnt();
    qor::GetImageRefSysVectors(entity, placed.xStep, placed.yStep);
    placed.clip = qor::GetImageWorldClip(entity);
    return placed;
}

} // namespace render
