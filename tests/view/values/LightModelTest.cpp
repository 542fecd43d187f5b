/*
 * Checks the lighting a model holds, how mementos restore it and how it is handed to a renderer.
 * The fixture gives each test a fresh model, which owns its lights by reference count and returns
 * them as raw pointers. A memento records values and also the light objects themselves, so a
 * restore can bring back a removed light and undo edits made directly on one that stayed.
 * HasChanged compares the present state with such a memento, which is how the tests tell that a
 * restore is complete.
 */
#include "view/CLightModel.h"

#include "platform/render/CLightsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr PNT_3D kSite{1520345.25, 5012345.75, 120.5}; // a light over a map-sized site

// A model as its controller holds it.
struct LightModelTest : ::testing::Test
{
    LightModelTest()
    {
        CLightModel* created = nullptr;
        // Should Create write nothing, the model stays null, which the first test's ASSERT_TRUE
        // reports.
        CLightModel::Create(&created);
        model = krt::Ref<CLightModel>::Adopt(created);
    }

    // The returned pointer owns nothing: the model has the only reference, so the light lives on
    // after removal only if a Ref or a memento holds it.
    ILight* Add(const char* name, const PNT_3D& position = kSite)
    {
        return model->AddNewPointLight(name, kWhite, 1.0, position, 1);
    }

    krt::Ref<CLightModel> model;
};

TEST_F(LightModelTest, NewModelHasTheDefaultLighting)
{
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetNoLights(), 0u);
    EXPECT_EQ(model->GetAmbientLightIntensity(), 0.2);
    EXPECT_EQ(model->GetAmbientLightColor(), kWhite);
    EXPECT_TRUE(model->IsCameraLightEnabled());
    EXPECT_EQ(model->GetCameraLightIntensity(), 1.0);
    EXPECT_EQ(model->GetCameraLightColor(), kWhite);
}

TEST_F(LightModelTest, IntensitiesAreClampedIntoTheUnitRange)
{
    struct Case
    {
        double given, stored;
    };
    // NaN needs its own case because comparing it with 0 and 1 is false both ways, so a plain
    // clamp would pass it on; 0 is expected instead. Each pass also adds another light named "L",
    // so names need not be unique.
    const Case cases[] = {{1.5, 1.0}, {-0.2, 0.0}, {0.456, 0.456}, {std::nan(""), 0.0}};
    for (const Case& c : cases) {
        ILight* light = model->AddNewPointLight("L", kWhite, c.given, kSite, 1);
        EXPECT_EQ(light->GetIntensity(), c.stored) << c.given;
        model->SetAmbientLightIntensity(c.given);
        EXPECT_EQ(model->GetAmbientLightIntensity(), c.stored) << c.given;
        model->SetCameraLightIntensity(c.given);
        EXPECT_EQ(model->GetCameraLightIntensity(), c.stored) << c.given;
    }
}

TEST_F(LightModelTest, PointLightsKeepTheirValuesAndTheirTargetOnTheirPosition)
{
    ILight* light = model->AddNewPointLight("Cortile", 0x0080FF, 0.5, kSite, 3);
    EXPECT_EQ(light->GetType(), ILight::Point);
    EXPECT_EQ(light->GetDescription(), "Light - Cortile");
    EXPECT_EQ(light->GetColor(), 0x0080FFu);
    EXPECT_EQ(light->GetFlags(), 3u);
    EXPECT_EQ(light->GetPosition(), kSite);
    EXPECT_EQ(light->GetTarget(), kSite);
    EXPECT_EQ(light->GetReferenceCount(), 1) << "the model holds the only reference";

    const PNT_3D moved{kSite.x + 10.0, kSite.y, kSite.z};
    light->SetPosition(moved);
    // A target derived from this direction would lie below the light; it has to stay equal to the
    // position.
    light->SetDirection(VECTOR_3D(0.0, 0.0, -1.0));
    EXPECT_EQ(light->GetPosition(), moved);
    EXPECT_EQ(light->GetTarget(), moved) << "a point light has no aim";
}

TEST_F(LightModelTest, RemovingFindsTheLightByIdentity)
{
    ILight* first = Add("A");
    ILight* second = Add("B");
    const krt::Ref<CLightModel> other = CLightModel::Create();
    ILight* stranger = other->AddNewPointLight("A", kWhite, 1.0, kSite, 1);

    // The stranger has the same name, colour, intensity, position and flags as the first light, so
    // a search by value would wrongly remove "A".
    model->RemoveLight(stranger);
    model->RemoveLight(nullptr);
    ASSERT_EQ(model->GetNoLights(), 2u);
    EXPECT_EQ(stranger->GetReferenceCount(), 1);

    // From here on first must not be used, since the model held its only reference.
    model->RemoveLight(first);
    ASSERT_EQ(model->GetNoLights(), 1u);
    EXPECT_EQ(model->GetLight(0), second);
}

TEST_F(LightModelTest, RestoringAMementoPutsBackValuesAndTheVeryLights)
{
    ILight* kept = Add("A");
    ILight* removed = Add("B");
    Add("C");
    model->SetAmbientLightColor(0x102030);
    const krt::Ref<krt::IMemento> saved = model->CreateMemento();
    EXPECT_FALSE(model->HasChanged(*saved));

    // The test keeps no Ref on "B", so from this line the memento alone keeps the object alive for
    // the pointer comparison after the restore.
    model->RemoveLight(removed);
    ILight* added = Add("D");
    // This reference keeps "D" alive when the restore drops it; without it, reading the count at
    // the end would touch a destroyed object. The count is 2 while the model holds the light and 1
    // afterwards.
    krt::Ref<ILight> watchAdded(added);
    model->SetAmbientLightColor(0x000000);
    model->SetAmbientLightIntensity(0.9);
    model->SetCameraLightColor(0x0000FF);
    model->SetCameraLightIntensity(0.3);
    model->EnablesCameraLight(false);
    // These edits go straight to the light, not through the model, so the restore has to write the
    // old values back into the same object as well as rebuild the list.
    kept->SetName("A2");
    kept->SetColor(0x00FF00);
    kept->SetIntensity(0.25);
    kept->SetFlags(2);
    EXPECT_TRUE(model->HasChanged(*saved));

    model->SetMemento(*saved);
    EXPECT_FALSE(model->HasChanged(*saved));
    EXPECT_EQ(model->GetAmbientLightColor(), 0x102030u);
    EXPECT_EQ(model->GetAmbientLightIntensity(), 0.2);
    EXPECT_EQ(model->GetCameraLightColor(), kWhite);
    EXPECT_EQ(model->GetCameraLightIntensity(), 1.0);
    EXPECT_TRUE(model->IsCameraLightEnabled());
    ASSERT_EQ(model->GetNoLights(), 3u);
    EXPECT_EQ(model->GetLight(0), kept);
    EXPECT_EQ(model->GetLight(1), removed) << "the removed light comes back as the same object at its index";
    EXPECT_EQ(kept->GetName(), "A");
    EXPECT_EQ(kept->GetColor(), kWhite);
    EXPECT_EQ(kept->GetIntensity(), 1.0);
    EXPECT_EQ(kept->GetFlags(), 1u);
    EXPECT_EQ(watchAdded->GetReferenceCount(), 1) << "the light added later is released by the model";
}

TEST_F(LightModelTest, RestoringAMovedPointLightBringsItsTargetAlong)
{
    ILight* light = Add("A");
    const krt::Ref<krt::IMemento> saved = light->CreateMemento();
    light->SetPosition(PNT_3D(kSite.x - 250.0, kSite.y + 80.0, 3.0));
    EXPECT_TRUE(light->HasChanged(*saved));

    // Putting back the position alone would leave the target 250 units away in x, and the target
    // check below would fail.
    light->SetMemento(*saved);
    EXPECT_EQ(light->GetPosition(), kSite);
    EXPECT_EQ(light->GetTarget(), kSite);
    EXPECT_FALSE(light->HasChanged(*saved));

    // The same through the model's memento, as undo of the lights command does it.
    const krt::Ref<krt::IMemento> modelSaved = model->CreateMemento();
    light->SetPosition(PNT_3D(0.0, 0.0, 0.0));
    model->SetMemento(*modelSaved);
    EXPECT_FALSE(model->HasChanged(*modelSaved));
}

TEST_F(LightModelTest, SameLightsInAnotherOrderAreAChange)
{
    ILight* a = Add("A");
    ILight* b = Add("B");
    const krt::Ref<krt::IMemento> saved = model->CreateMemento();

    // A state that lists the very same lights, unchanged, as B then A.
    auto swapped = krt::DynamicRefCast<CLightModelMemento>(model->CreateMemento());
    // Exchanging the entries inside the memento changes the order and nothing else: each light
    // keeps its identity and its values.
    std::swap(swapped->m_lights[0], swapped->m_lights[1]);
    model->SetMemento(*swapped);
    ASSERT_EQ(model->GetLight(0), b);
    ASSERT_EQ(model->GetLight(1), a);
    EXPECT_FALSE(a->HasChanged(*a->CreateMemento()));
    // Both lists hold the same two unchanged lights, so only a comparison index by index can see
    // this difference.
    EXPECT_TRUE(model->HasChanged(*saved));
    EXPECT_FALSE(model->HasChanged(*swapped));
}

TEST_F(LightModelTest, AssignmentSharesTheLightsAndCopiesTheValues)
{
    ILight* light = Add("A");
    model->SetAmbientLightIntensity(0.6);
    model->EnablesCameraLight(false);
    const krt::Ref<CLightModel> copy = CLightModel::Create();

    *copy = *model;
    ASSERT_EQ(copy->GetNoLights(), 1u);
    EXPECT_EQ(copy->GetLight(0), light);
    // One reference belongs to each model. As the light is shared and not cloned, a value changed
    // through one model shows in the other.
    EXPECT_EQ(light->GetReferenceCount(), 2);
    EXPECT_EQ(copy->GetAmbientLightIntensity(), 0.6);
    EXPECT_FALSE(copy->IsCameraLightEnabled());
    EXPECT_FALSE(copy->HasChanged(*model->CreateMemento()));
}

TEST_F(LightModelTest, MementoSizeCountsItsLights)
{
    Add("A");
    Add("B");
    const krt::Ref<krt::IMemento> saved = model->CreateMemento();
    const auto& memento = dynamic_cast<const CLightModelMemento&>(*saved);
    ASSERT_EQ(memento.m_lights.size(), 2u);
    // With two lights the expected size is the model's memento plus two light mementos; memory
    // held by the names is not counted.
    EXPECT_EQ(memento.GetMemSize(), sizeof(CLightModelMemento) + 2 * sizeof(CLightMemento));
}

TEST_F(LightModelTest, HandsAmbientCameraAndPointLightsToTheRenderer)
{
    model->SetAmbientLightColor(0x00C86432); // red 0x32, green 0x64, blue 0xC8
    model->SetAmbientLightIntensity(0.5);
    model->SetCameraLightColor(0x000000FF);
    model->SetCameraLightIntensity(0.7);
    model->AddNewPointLight("A", 0x00FFFFFF, 0.5, kSite, 3);

    render::CLightsManager lights;
    lights.AddPointLight(PNT_3D(), kWhite, 1); // whatever the manager held before goes
    // The axis has length 2 while the stored direction is expected with length 1, so it must be
    // normalised as well as reversed.
    model->FillLightsManager(lights, VECTOR_3D(0.0, 0.0, 2.0));

    std::uint32_t red = 0, green = 0, blue = 0;
    lights.GetAmbientLight(red, green, blue);
    // Each channel is scaled by 0.5: 50 gives 25, 100 gives 50 and 200 gives 100.
    EXPECT_EQ(red, 25u);
    EXPECT_EQ(green, 50u);
    EXPECT_EQ(blue, 100u);
    const auto& stored = lights.StoredLights();
    // The camera light comes first and the point light second; the light added to the manager
    // beforehand would have made three.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].directional);
    EXPECT_EQ(stored[0].direction, VECTOR_3D(0.0, 0.0, -1.0)) << "along minus the view's Z axis";
    EXPECT_EQ(stored[0].red, 178u); // 255 * 0.7 truncated
    EXPECT_EQ(stored[0].green, 0u);
    EXPECT_EQ(stored[0].flags, 1u);
    EXPECT_FALSE(stored[1].directional);
    EXPECT_EQ(stored[1].position, kSite);
    // 255 * 0.5 is 127.5, truncated to 127.
    EXPECT_EQ(stored[1].red, 127u);
    EXPECT_EQ(stored[1].blue, 127u);
    EXPECT_EQ(stored[1].flags, 3u);

    model->EnablesCameraLight(false);
    model->FillLightsManager(lights, VECTOR_3D(0.0, 0.0, 1.0));
    // The list is fetched anew after the second fill. One entry shows both that the first fill's
    // lights were cleared and that a disabled camera light is left out.
    ASSERT_EQ(lights.StoredLights().size(), 1u);
    EXPECT_FALSE(lights.StoredLights()[0].directional);
}

} // namespace
