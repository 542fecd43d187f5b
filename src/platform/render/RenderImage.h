#pragma once

#include "platform/image/CQUORImage.h"
#include "platform/render/IRenderer.h"

namespace render {

// How a drawing's raster image is drawn: its levels, the world corner and pixel steps of its reference system,
// and its clip polygon carried from the image plane into the world (none unless the clip is active). The
// answer points at the image's levels and lives no longer than the image.
TRenderImage RenderImageOf(const CQUORImage& image);
// The image as the entity places it: its corner, its two pixel steps and its clip boundary.
TRenderImage RenderImageOf(const CQUORImage& image, const qor::CEntImage& entity);

} // namespace render
