/*
 * Gives a face one flat colour from its plane and the stored lights. The colour is unpacked from
 * the word, scaled by directional and then ambient light, clamped and packed into a copy of the
 * word. Nothing is kept between calls.
 */
#include "displaylist/draw/FaceLighting.h"

#include "displaylist/util/DisplayEntWord.h"
#include "platform/render/CLightsManager.h"

#include <algorithm>
#include <cmath>

std::uint32_t ComputeFaceLighting(const render::CLightsManager& lights, std::uint32_t word, const krt::geom::PNT_3D& a,
                                  const krt::geom::PNT_3D& b, const krt::geom::PNT_3D& c, const krt::geom::PNT_3D*)
{
    const std::uint32_t rgb = displaylist::GetDisplayEntRGB(word);
    const double red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
    const krt::geom::VECTOR_3D e1 = b - a, e2 = c - a;
    krt::geom::VECTOR_3D n{-(e1.y * e2.z - e1.z * e2.y), -(e1.z * e2.x - e1.x * e2.z), -(e1.x * e2.y - e1.y * e2.x)};
    // Corners that coincide or lie on one line give a zero normal, and the division by its length
    // below would yield NaN; such a face is lit as if it faced along Z.
    if (std::abs(n.x) <= 1e-12 && std::abs(n.y) <= 1e-12 && std::abs(n.z) <= 1e-12)
        n = {0.0, 0.0, -1.0};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = {n.x / length, n.y / length, n.z / length};
    // Each directional light by the cosine of its angle to the face, either side; truncated light by light.
    std::uint32_t r = 0, g = 0, bl = 0;
    for (const render::CLightsManager::Light& light : lights.StoredLights()) {
        if (!light.directional)
            continue;
        const krt::geom::VECTOR_3D& d = light.direction;
        const double k = std::abs(d.x * n.x + d.y * n.y + d.z * n.z);
        // With red 200, a light of red 255 and k 0.5 add 100; ambient red 51 then adds 40, giving
        // 140. Sums may pass 255 until the final clamp.
        r += static_cast<std::uint32_t>(k * light.red / 255.0 * red);
        g += static_cast<std::uint32_t>(k * light.green / 255.0 * green);
        bl += static_cast<std::uint32_t>(k * light.blue / 255.0 * blue);
    }
    std::uint32_t ar = 0, ag = 0, ab = 0;
    lights.GetAmbientLight(ar, ag, ab);
    r += static_cast<std::uint32_t>(red * ar / 255.0);
    g += static_cast<std::uint32_t>(green * ag / 255.0);
    bl += static_cast<std::uint32_t>(blue * ab / 255.0);
    std::uint32_t out = word;
    displaylist::SetDisplayEntRGB(std::min(r, 255u) | (std::min(g, 255u) << 8) | (std::min(bl, 255u) << 16), &out);
    return out;
}
