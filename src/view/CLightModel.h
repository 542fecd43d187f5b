#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/IMementable.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/window/GDrawTools.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace render {
class CLightsManager;
}

// The lighting of the flat-shaded views of a document: an ambient light, a light at the camera that shines
// along the viewing direction, and point lights. Colours are 0x00BBGGRR; intensities are kept within [0, 1].
// The model and each light are mementable, so that the lights command can offer cancel and undo.

class ILight;

// The saved values of one light. The direction (target minus position) is kept rather than the target, so a
// light restored after a move keeps its aim.
class CLightMemento : public krt::IMemento
{
public:
    CLightMemento(const ILight& light);

    std::size_t GetMemSize() const noexcept { return sizeof(*this); }

    const ILight* m_light;
    krt::String m_name;
    std::uint32_t m_colour;
    double m_intensity;
    krt::geom::PNT_3D m_position;
    krt::geom::VECTOR_3D m_direction;
    std::uint32_t m_flags;

protected:
    ~CLightMemento() override = default;
};

// A light of the model. Its flags go to the renderer's light manager unchanged; the lights dialog keeps the
// attenuation there (1 none, 2 linear, 3 quadratic).
class ILight : public krt::IRefCounter, public krt::IMementable
{
public:
    enum Type : std::uint32_t
    {
        Point = 1
    };

    ILight(const krt::String& name, std::uint32_t colour, double intensity, const krt::geom::PNT_3D& position,
           const krt::geom::PNT_3D& target, std::uint32_t flags);

    // "Light - " and the name.
    virtual krt::String GetDescription() const;
    virtual std::uint32_t GetType() const = 0;
    virtual const krt::geom::PNT_3D& GetPosition() const { return m_position; }
    // Moves the light; a light with an aim keeps its target, a point light takes it along.
    virtual void SetPosition(const krt::geom::PNT_3D& position) { m_position = position; }
    // Aims the light: the target becomes the position plus the vector. A point light has no aim.
    virtual void SetDirection(const krt::geom::VECTOR_3D& direction) { m_target = m_position + direction; }

    const krt::String& GetName() const noexcept { return m_name; }
    void SetName(const krt::String& name) { m_name = name; }
    std::uint32_t GetColor() const noexcept { return m_colour; }
    void SetColor(std::uint32_t colour) noexcept { m_colour = colour; }
    double GetIntensity() const noexcept { return m_intensity; }
    // Clamped into [0, 1]; a value that is not a number gives 0.
    void SetIntensity(double intensity) noexcept;
    const krt::geom::PNT_3D& GetTarget() const noexcept { return m_target; }
    std::uint32_t GetFlags() const noexcept { return m_flags; }
    void SetFlags(std::uint32_t flags) noexcept { m_flags = flags; }

    krt::Ref<krt::IMemento> CreateMemento() const override;
    // True when name, colour, intensity, position, direction or flags differ from the memento's.
    bool HasChanged(const krt::IMemento& memento) const override;

protected:
    ~ILight() override = default;
    // Puts the saved values back; the position goes through SetPosition, so a point light brings its target
    // along and compares unchanged against the memento afterwards.
    void OnSetMemento(const krt::IMemento& memento) override;

private:
    krt::String m_name;
    std::uint32_t m_colour;
    double m_intensity;
    krt::geom::PNT_3D m_position;
    krt::geom::PNT_3D m_target;
    std::uint32_t m_flags;
};

// A light that shines from a point in every direction: its target always sits on its position.
class CPointLight : public ILight
{
public:
    CPointLight(const krt::String& name, std::uint32_t colour, double intensity, const krt::geom::PNT_3D& position,
                std::uint32_t flags);

    std::uint32_t GetType() const override { return Point; }
    void SetPosition(const krt::geom::PNT_3D& position) override;
    void SetDirection(const krt::geom::VECTOR_3D&) override {}

protected:
    ~CPointLight() override = default;
};

// The saved state of a whole model. It holds the lights themselves with a memento of each, so lights removed
// since it was taken stay alive and come back as the same objects.
class CLightModelMemento : public krt::IMemento
{
public:
    std::size_t GetMemSize() const noexcept;

    std::vector<std::pair<krt::Ref<ILight>, krt::Ref<CLightMemento>>> m_lights;
    double m_ambientIntensity = 0.0;
    krt::GColor m_ambientColour;
    double m_cameraIntensity = 0.0;
    krt::GColor m_cameraColour;
    bool m_cameraEnabled = false;

protected:
    ~CLightModelMemento() override = default;
};

// The document's light model, owned by its controller. Setters announce nothing: the lights command
// announces the change once the dialog has edited the model.
class CLightModel : public krt::IRefCounter, public krt::IMementable
{
public:
    // A new model with no lights, ambient 0.2 white and the camera light on at 1.0 white; null in *out when
    // memory is exhausted.
    static void Create(CLightModel** out);
    // The same, held: empty when memory is exhausted.
    static krt::Ref<CLightModel> Create();

    // Shares the other model's lights (one more reference on each) and copies its values.
    CLightModel& operator=(const CLightModel& other);

    // A new point light at the end of the list. The model holds its only reference.
    ILight* AddNewPointLight(const krt::String& name, std::uint32_t colour, double intensity,
                             const krt::geom::PNT_3D& position, std::uint32_t flags);
    // Takes the light out of the model and releases it; a light that is not in the model is ignored.
    void RemoveLight(ILight* light);

    std::uint32_t GetNoLights() const noexcept { return static_cast<std::uint32_t>(m_lights.size()); }
    // Light i in insertion order, i below GetNoLights; no reference is added.
    ILight* GetLight(std::uint32_t i) const { return m_lights[i].get(); }

    std::uint32_t GetAmbientLightColor() const noexcept { return m_ambientColour.Ref(); }
    void SetAmbientLightColor(std::uint32_t colour) noexcept { m_ambientColour = krt::GColor::FromRef(colour); }
    double GetAmbientLightIntensity() const noexcept { return m_ambientIntensity; }
    void SetAmbientLightIntensity(double intensity) noexcept;

    std::uint32_t GetCameraLightColor() const noexcept { return m_cameraColour.Ref(); }
    void SetCameraLightColor(std::uint32_t colour) noexcept { m_cameraColour = krt::GColor::FromRef(colour); }
    double GetCameraLightIntensity() const noexcept { return m_cameraIntensity; }
    void SetCameraLightIntensity(double intensity) noexcept;
    bool IsCameraLightEnabled() const noexcept { return m_cameraEnabled; }
    void EnablesCameraLight(bool enable) noexcept { m_cameraEnabled = enable; }

    // Hands the model to a flat-shaded view's light manager and publishes it: the ambient colour scaled by
    // its intensity; the camera light, when on, travelling along minus the view's Z axis; then every light
    // at its position with its colour scaled by its intensity and its flags.
    void FillLightsManager(render::CLightsManager& lights, const krt::geom::VECTOR_3D& viewZAxis) const;

    krt::Ref<krt::IMemento> CreateMemento() const override;
    bool HasChanged(const krt::IMemento& memento) const override;

protected:
    ~CLightModel() override;
    CLightModel(const CLightModel& other);

    void AddLight(ILight* light);
    void RemoveAllLights();
    // Puts back the values and the very lights of the memento, each restored from its own memento.
    void OnSetMemento(const krt::IMemento& memento) override;

private:
    CLightModel() = default;

    std::vector<krt::Ref<ILight>> m_lights;
    double m_ambientIntensity = 0.2;
    krt::GColor m_ambientColour{255, 255, 255};
    double m_cameraIntensity = 1.0;
    krt::GColor m_cameraColour{255, 255, 255};
    bool m_cameraEnabled = true;
};
