#include "view/CLightModel.h"

#include "platform/render/CLightsManager.h"

#include <algorithm>
#include <cmath>
#include <new>

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

// Intensities live in [0, 1]; a value that is not a number would make every shade meaningless, so it is off.
double ClampIntensity(double intensity)
{
    return std::isnan(intensity) ? 0.0 : std::clamp(intensity, 0.0, 1.0);
}

// A colour dimmed by an intensity in [0, 1], each channel truncated.
std::uint32_t Scaled(krt::GColor colour, double intensity)
{
    const auto channel = [intensity](std::uint8_t value) {
        return static_cast<std::uint8_t>(static_cast<double>(value) * intensity);
    };
    return krt::GColor(channel(colour.Red()), channel(colour.Green()), channel(colour.Blue())).Ref();
}

} // namespace

// ---- ILight -------------------------------------------------------------------------------------------------

CLightMemento::CLightMemento(const ILight& light)
    : m_light(&light), m_name(light.GetName()), m_colour(light.GetColor()), m_intensity(light.GetIntensity()),
      m_position(light.GetPosition()), m_direction(light.GetTarget() - light.GetPosition()), m_flags(light.GetFlags())
{}

ILight::ILight(const krt::String& name, std::uint32_t colour, double intensity, const PNT_3D& position,
               const PNT_3D& target, std::uint32_t flags)
    : m_name(name), m_colour(colour), m_intensity(ClampIntensity(intensity)), m_position(position), m_target(target),
      m_flags(flags)
{}

krt::String ILight::GetDescription() const
{
    return "Light - " + m_name;
}

void ILight::SetIntensity(double intensity) noexcept
{
    m_intensity = ClampIntensity(intensity);
}

krt::Ref<krt::IMemento> ILight::CreateMemento() const
{
    return krt::MakeRef<CLightMemento>(*this);
}

bool ILight::HasChanged(const krt::IMemento& memento) const
{
    const auto* saved = dynamic_cast<const CLightMemento*>(&memento);
    if (saved == nullptr)
        return true;
    const PNT_3D& position = GetPosition();
    const VECTOR_3D direction = m_target - position;
    return saved->m_name != m_name || saved->m_colour != m_colour || saved->m_intensity != m_intensity ||
           saved->m_position.x != position.x || saved->m_position.y != position.y ||
           saved->m_position.z != position.z || saved->m_direction.x != direction.x ||
           saved->m_direction.y != direction.y || saved->m_direction.z != direction.z || saved->m_flags != m_flags;
}

void ILight::OnSetMemento(const krt::IMemento& memento)
{
    const auto* saved = dynamic_cast<const CLightMemento*>(&memento);
    if (saved == nullptr)
        return;
    m_name = saved->m_name;
    m_colour = saved->m_colour;
    m_intensity = saved->m_intensity;
    SetPosition(saved->m_position);
    SetDirection(saved->m_direction);
    m_flags = saved->m_flags;
}

CPointLight::CPointLight(const krt::String& name, std::uint32_t colour, double intensity, const PNT_3D& position,
                         std::uint32_t flags)
    : ILight(name, colour, intensity, position, position, flags)
{}

void CPointLight::SetPosition(const PNT_3D& position)
{
    ILight::SetPosition(position);
    ILight::SetDirection(VECTOR_3D());
}

// ---- CLightModel --------------------------------------------------------------------------------------------

std::size_t CLightModelMemento::GetMemSize() const noexcept
{
    std::size_t size = sizeof(*this);
    for (const auto& [light, memento] : m_lights)
        size += memento->GetMemSize();
    return size;
}

void CLightModel::Create(CLightModel** out)
{
    *out = new (std::nothrow) CLightModel;
}

krt::Ref<CLightModel> CLightModel::Create()
{
    CLightModel* created = nullptr;
    Create(&created);
    return krt::Ref<CLightModel>::Adopt(created);
}

CLightModel::CLightModel(const CLightModel& other) : krt::IRefCounter(other), krt::IMementable(other)
{
    *this = other;
}

CLightModel& CLightModel::operator=(const CLightModel& other)
{
    m_lights = other.m_lights;
    m_ambientIntensity = other.m_ambientIntensity;
    m_ambientColour = other.m_ambientColour;
    m_cameraIntensity = other.m_cameraIntensity;
    m_cameraColour = other.m_cameraColour;
    m_cameraEnabled = other.m_cameraEnabled;
    return *this;
}

CLightModel::~CLightModel()
{
    RemoveAllLights();
}

ILight* CLightModel::AddNewPointLight(const krt::String& name, std::uint32_t colour, double intensity,
                                      const PNT_3D& position, std::uint32_t flags)
{
    m_lights.push_back(krt::MakeRef<CPointLight>(name, colour, intensity, position, flags));
    return m_lights.back().get();
}

void CLightModel::AddLight(ILight* light)
{
    m_lights.emplace_back(light);
}

void CLightModel::RemoveLight(ILight* light)
{
    const auto found = std::find(m_lights.begin(), m_lights.end(), light);
    if (found != m_lights.end())
        m_lights.erase(found);
}

void CLightModel::RemoveAllLights()
{
    m_lights.clear();
}

void CLightModel::SetAmbientLightIntensity(double intensity) noexcept
{
    m_ambientIntensity = ClampIntensity(intensity);
}

void CLightModel::SetCameraLightIntensity(double intensity) noexcept
{
    m_cameraIntensity = ClampIntensity(intensity);
}

void CLightModel::FillLightsManager(render::CLightsManager& lights, const VECTOR_3D& viewZAxis) const
{
    lights.ClearLights();
    const krt::GColor ambient = krt::GColor::FromRef(Scaled(m_ambientColour, m_ambientIntensity));
    lights.SetAmbientLight(ambient.Red(), ambient.Green(), ambient.Blue());
    if (m_cameraEnabled) {
        constexpr std::uint32_t kCameraLightFlags = 1;
        const VECTOR_3D along = VECTOR_3D(-viewZAxis.x, -viewZAxis.y, -viewZAxis.z).Normalized();
        lights.AddDirectionalLight(along, Scaled(m_cameraColour, m_cameraIntensity), kCameraLightFlags);
    }
    for (const krt::Ref<ILight>& light : m_lights)
        if (light->GetType() == ILight::Point)
            lights.AddPointLight(light->GetPosition(),
                                 Scaled(krt::GColor::FromRef(light->GetColor()), light->GetIntensity()),
                                 light->GetFlags());
    lights.StoreLights();
}

krt::Ref<krt::IMemento> CLightModel::CreateMemento() const
{
    auto memento = krt::MakeRef<CLightModelMemento>();
    memento->m_ambientIntensity = m_ambientIntensity;
    memento->m_ambientColour = m_ambientColour;
    memento->m_cameraIntensity = m_cameraIntensity;
    memento->m_cameraColour = m_cameraColour;
    memento->m_cameraEnabled = m_cameraEnabled;
    memento->m_lights.reserve(m_lights.size());
    for (const krt::Ref<ILight>& light : m_lights)
        memento->m_lights.emplace_back(light, krt::DynamicRefCast<CLightMemento>(light->CreateMemento()));
    return memento;
}

bool CLightModel::HasChanged(const krt::IMemento& memento) const
{
    const auto* saved = dynamic_cast<const CLightModelMemento*>(&memento);
    if (saved == nullptr)
        return true;
    // Written as "not equal" so that a NaN on either side counts as a change.
    if (saved->m_ambientColour != m_ambientColour || !(saved->m_ambientIntensity == m_ambientIntensity) ||
        saved->m_cameraColour != m_cameraColour || !(saved->m_cameraIntensity == m_cameraIntensity) ||
        saved->m_cameraEnabled != m_cameraEnabled || saved->m_lights.size() != m_lights.size())
        return true;
    for (std::size_t i = 0; i < m_lights.size(); ++i) {
        const auto& [light, lightMemento] = saved->m_lights[i];
        if (light != m_lights[i] || m_lights[i]->HasChanged(*lightMemento))
            return true;
    }
    return false;
}

void CLightModel::OnSetMemento(const krt::IMemento& memento)
{
    const auto* saved = dynamic_cast<const CLightModelMemento*>(&memento);
    if (saved == nullptr)
        return;
    m_ambientIntensity = saved->m_ambientIntensity;
    m_ambientColour = saved->m_ambientColour;
    m_cameraIntensity = saved->m_cameraIntensity;
    m_cameraColour = saved->m_cameraColour;
    m_cameraEnabled = saved->m_cameraEnabled;
    RemoveAllLights();
    for (const auto& [light, lightMemento] : saved->m_lights) {
        light->SetMemento(*lightMemento);
        AddLight(light.get());
    }
}
