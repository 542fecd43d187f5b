/*
 * Collects coloured lights and an ambient colour, and works out from them the flat colour of a
 * face. The add, set and clear calls change a pending set, and StoreLights copies it whole into
 * the stored set, the one Shade reads. An added light therefore has no effect on shading until the
 * next StoreLights, and GetAmbientLight returns the pending value, not the one in use.
 */
#include "platform/render/CLightsManager.h"

#include <algorithm>
#include <cmath>

namespace render {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {
// Red comes from the low byte, the reverse of the order Shade uses for faces: 0x000080FF gives red
// 255, green 128, blue 0.
CLightsManager::Light MakeLight(std::uint32_t colour, std::uint32_t flags)
{
    CLightsManager::Light light;
    light.red = colour & 0xFFu;
    light.green = (colour >> 8) & 0xFFu;
    light.blue = (colour >> 16) & 0xFFu;
    light.flags = flags;
    return light;
}
} // namespace

void CLightsManager::ClearLights()
{
    m_pending.clear();
    m_ambient[0] = m_ambient[1] = m_ambient[2] = 0;
}

void CLightsManager::SetAmbientLight(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    m_ambient[0] = std::min(red, 255u);
    m_ambient[1] = std::min(green, 255u);
    m_ambient[2] = std::min(blue, 255u);
}

void CLightsManager::GetAmbientLight(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) const
{
    red = m_ambient[0];
    green = m_ambient[1];
    blue = m_ambient[2];
}

void CLightsManager::AddDirectionalLight(const VECTOR_3D& direction, std::uint32_t colour, std::uint32_t flags)
{
    Light light = MakeLight(colour, flags);
    light.directional = true;
    light.direction = direction.Normalized();
    m_pending.push_back(light);
}

void CLightsManager::AddPointLight(const PNT_3D& position, std::uint32_t colour, std::uint32_t flags)
{
    Light light = MakeLight(colour, flags);
    light.directional = false;
    light.position = position;
    m_pending.push_back(light);
}

void CLightsManager::StoreLights()
{
    // Copied, not moved: the pending set stays, and later additions extend it until ClearLights.
    m_stored = m_pending;
    std::copy(std::begin(m_ambient), std::end(m_ambient), std::begin(m_storedAmbient));
    m_hasStored = true;
}

std::uint32_t CLightsManager::Shade(std::uint32_t rgb, const VECTOR_3D& normal, const PNT_3D& centre) const
{
    if (!m_hasStored ||
        (m_stored.empty() && m_storedAmbient[0] == 0 && m_storedAmbient[1] == 0 && m_storedAmbient[2] == 0))
        return rgb;
    const VECTOR_3D n = normal.Normalized();
    double light[3] = {m_storedAmbient[0] / 255.0, m_storedAmbient[1] / 255.0, m_storedAmbient[2] / 255.0};
    for (const Light& l : m_stored) {
        // Both cases give a vector from the face to the light. Its length is dropped next, so
        // distance does not dim a point light.
        VECTOR_3D towards = l.directional ? VECTOR_3D(-l.direction) : VECTOR_3D(l.position - centre);
        if (!towards.Normalize())
            continue;
        // Faces have no preferred side: a face lit from behind is lit as much.
        const double k = std::abs(n.Dot(towards));
        light[0] += k * l.red / 255.0;
        light[1] += k * l.green / 255.0;
        light[2] += k * l.blue / 255.0;
    }
    const std::uint32_t base[3] = {(rgb >> 16) & 0xFFu, (rgb >> 8) & 0xFFu, rgb & 0xFFu};
    std::uint32_t out[3];
    // With ambient 51 (0.2) and a full light at k = 0.5 the sum is 0.7, and a base of 200 becomes
    // 140. Sums above 1 are cut, so light never brightens a face beyond its base colour.
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<std::uint32_t>(std::clamp(std::lround(base[i] * std::min(light[i], 1.0)), 0L, 255L));
    return (out[0] << 16) | (out[1] << 8) | out[2];
}

} // namespace render
