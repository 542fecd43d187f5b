#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <vector>

namespace render {

// The lights of a flat-shaded view: an ambient colour, directional and point lights. Lights are collected and
// then published with StoreLights, so that a redraw in progress keeps shading with the set it started with.
class CLightsManager
{
public:
    struct Light
    {
        bool directional = true;
        krt::geom::VECTOR_3D direction;             // directional: the way the light travels, unit length
        krt::geom::PNT_3D position;                 // point light
        std::uint32_t red = 0, green = 0, blue = 0; // 0..255 each
        std::uint32_t flags = 0;
    };

    void ClearLights();
    void SetAmbientLight(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
    void GetAmbientLight(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) const;
    // Colour 0x00BBGGRR, red in the low byte.
    void AddDirectionalLight(const krt::geom::VECTOR_3D& direction, std::uint32_t colour, std::uint32_t flags);
    void AddPointLight(const krt::geom::PNT_3D& position, std::uint32_t colour, std::uint32_t flags);
    // Lights collected since the last ClearLights.
    std::size_t GetNoLights() const { return m_pending.size(); }
    // Publishes the collected lights and ambient colour to the shading.
    void StoreLights();
    const std::vector<Light>& StoredLights() const { return m_stored; }

    // The colour (0xRRGGBB) of a face of the given base colour (0xRRGGBB), world normal and centre, lit by the
    // stored lights from both sides. Without any stored light the face keeps its colour.
    std::uint32_t Shade(std::uint32_t rgb, const krt::geom::VECTOR_3D& normal, const krt::geom::PNT_3D& centre) const;

private:
    std::uint32_t m_ambient[3] = {0, 0, 0};
    std::uint32_t m_storedAmbient[3] = {0, 0, 0};
    std::vector<Light> m_pending;
    std::vector<Light> m_stored;
    bool m_hasStored = false;
};

} // namespace render
