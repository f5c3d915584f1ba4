/*
 * Checks that renderer components survive being saved as a JSON design and read back. A table
 * pairs each class name with a function that builds a changed component and with the property
 * names its JSON must contain. The parameterized test runs once per table row: it saves the
 * component, looks for the names, loads the text, and saves again to compare. A separate test
 * reads a small hand-written background design and inspects the X3D node built from it. Both tests
 * rely on the fixture, which registers the classes before any design is read by class name.
 */
#include "base/component/Design.h"
#include "base/json/Json.h"
#include "renderer/Register.h"
#include "renderer/components/Background.h"
#include "renderer/components/Fog.h"
#include "renderer/components/ImageTransform.h"
#include "renderer/components/Lights.h"
#include "renderer/components/Primitives.h"
#include "renderer/components/Text.h"
#include "transform/Register.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace tarn {
namespace {

using testing::HasSubstr;

/// A class of component, with every property that a design can hold set to something other than its default.
struct TChangedComponent {
    // Serves both as the class name expected after loading and as the test name suffix, so it must
    // be unique in the table and hold only characters that GoogleTest accepts in names.
    std::string_view ClassName;
    // A function rather than a finished component, so nothing is constructed until the test body
    // runs, after the fixture's constructor has done the registration.
    std::function<std::unique_ptr<TTarnComponent>()> Make;
    // Names as they appear in the JSON, which can differ from the setter's: vector and colour
    // values carry the suffix Persistent, so SetSize on a box gives "SizePersistent", while the
    // single number of a text's size gives "Size".
    std::vector<std::string_view> Properties;
};

// T has to be written out at each use, because it cannot be deduced from a lambda passed as a
// std::function.
template <class T>
std::function<std::unique_ptr<TTarnComponent>()> Changed(std::function<void(T&)> change)
{
    // Captures the change by copy, as the returned function outlives this call. Each call makes a
    // fresh component, and the unique_ptr to T converts to one to the base class on return.
    return [change] {
        auto component = std::make_unique<T>();
        change(*component);
        return component;
    };
}

// Sets the properties that the primitives share. PrimitiveProperties must list the JSON name of
// each one set here, so extend the two together.
void ChangePrimitive(TTarnAbstractPrimitive& primitive)
{
    primitive.SetMaterial(TPrimitiveMaterial::pmPhong);
    primitive.SetTexture("castle:/wall.png");
    primitive.SetTextureNormalMap("castle:/wall-normals.png");
    primitive.SetPreciseCollisions(true);
    primitive.SetColor({0.25f, 0.5f, 0.75f, 0.5f});
    primitive.SetTextureScale({2, 3});
}

constexpr std::string_view PrimitiveProperties[] = {"Material",          "Texture",         "TextureNormalMap",
                                                    "PreciseCollisions", "ColorPersistent", "TextureScalePersistent"};

// Puts the shared names before a class's own. For the box, six shared and two own names give eight
// to look for.
std::vector<std::string_view> WithPrimitive(std::initializer_list<std::string_view> own)
{
    std::vector<std::string_view> all(std::begin(PrimitiveProperties), std::end(PrimitiveProperties));
    all.insert(all.end(), own);
    return all;
}

// To cover a new property, add both its setter call and its JSON name to the row. A setter value
// equal to the default would break the row, since the name is expected in the output. The zeros
// matter: they show that a zero is written when it is not the default.
const TChangedComponent ChangedComponents[] = {
    {"TTarnBox", Changed<TTarnBox>([](TTarnBox& box) {
         ChangePrimitive(box);
         box.SetSize({1, 0, 3});
         box.SetDoubleSided(true);
     }),
     WithPrimitive({"SizePersistent", "DoubleSided"})},
    {"TTarnSphere", Changed<TTarnSphere>([](TTarnSphere& sphere) {
         ChangePrimitive(sphere);
         sphere.SetRadius(0);
         sphere.SetDoubleSided(true);
         sphere.SetSlices(7);
         sphere.SetStacks(9);
     }),
     WithPrimitive({"Radius", "DoubleSided", "Slices", "Stacks"})},
    {"TTarnPlane", Changed<TTarnPlane>([](TTarnPlane& plane) {
         ChangePrimitive(plane);
         plane.SetSize({4, 0});
         plane.SetAxis(T3DAxis::Z);
         plane.SetDoubleSided(true);
     }),
     WithPrimitive({"SizePersistent", "Axis", "DoubleSided"})},
    {"TTarnCone", Changed<TTarnCone>([](TTarnCone& cone) {
         ChangePrimitive(cone);
         cone.SetBottomRadius(0);
         cone.SetHeight(0);
         cone.SetDoubleSided(true);
         cone.SetBottom(false);
         cone.SetSide(false);
         cone.SetSlices(5);
         cone.SetStacks(6);
     }),
     WithPrimitive({"BottomRadius", "Height", "DoubleSided", "Bottom", "Side", "Slices", "Stacks"})},
    {"TTarnCylinder", Changed<TTarnCylinder>([](TTarnCylinder& cylinder) {
         ChangePrimitive(cylinder);
         cylinder.SetRadius(0);
         cylinder.SetHeight(0.5f);
         cylinder.SetDoubleSided(true);
         cylinder.SetBottom(false);
         cylinder.SetSide(false);
         cylinder.SetTop(false);
         cylinder.SetSlices(11);
     }),
     WithPrimitive({"Radius", "Height", "DoubleSided", "Bottom", "Side", "Top", "Slices"})},
    {"TTarnText", Changed<TTarnText>([](TTarnText& text) {
         ChangePrimitive(text);
         // This one call accounts for two expected names, "Caption" and "Text". The line break
         // also makes the value depend on JSON escaping in both directions.
         text.SetCaption("two\nlines");
         text.SetCaptionTranslate(false);
         // False here, where the shapes above use true, because the value must differ from this
         // class's own default.
         text.SetDoubleSided(false);
         text.SetAlignment(THorizontalPosition::hpRight);
         text.SetVerticalAlignment(TVerticalPosition::vpTop);
         text.SetSize(0);
         text.SetSpacing(0);
     }),
     WithPrimitive(
         {"Caption", "Text", "CaptionTranslate", "DoubleSided", "Alignment", "VerticalAlignment", "Size", "Spacing"})},
    {"TTarnImageTransform",
     Changed<TTarnImageTransform>([](TTarnImageTransform& image) {
         // This row does not use ChangePrimitive, so it sets its own material and colour and lists
         // its names in full.
         image.SetSmoothScaling(false);
         image.SetAlphaChannel(TAutoAlphaChannel::acBlending);
         image.SetUrl("missing.png");
         image.SetUrlNormalMap("missing-normals.png");
         image.SetMipmaps(true);
         image.SetPreciseCollisions(true);
         image.SetMaterial(TPrimitiveMaterial::pmPhysical);
         image.SetPivot({0, 1});
         image.SetSize({3, 0});
         image.SetRepeatImage({2, 2});
         image.SetShift({0.5f, 0});
         image.SetColor({1, 0, 0, 0.5f});
     }),
     {"SmoothScaling", "AlphaChannel", "Url", "UrlNormalMap", "Mipmaps", "PreciseCollisions", "Material",
      "PivotPersistent", "SizePersistent", "RepeatImagePersistent", "ShiftPersistent", "ColorPersistent"}},
    {"TTarnPointLight",
     Changed<TTarnPointLight>([](TTarnPointLight& light) {
         light.SetShadows(true);
         light.SetColor({1, 0.5f, 0});
         light.SetAttenuation({1, 0, 0});
         light.SetIntensity(0);
         light.SetRadius(0);
     }),
     {"Shadows", "ColorPersistent", "AttenuationPersistent", "Intensity", "Radius"}},
    {"TTarnDirectionalLight",
     Changed<TTarnDirectionalLight>([](TTarnDirectionalLight& light) {
         light.SetShadows(true);
         light.SetColor({0, 0.5f, 1});
         light.SetIntensity(0);
     }),
     {"Shadows", "ColorPersistent", "Intensity"}},
    {"TTarnSpotLight",
     Changed<TTarnSpotLight>([](TTarnSpotLight& light) {
         light.SetShadows(true);
         light.SetColor({0.5f, 1, 0});
         light.SetAttenuation({0, 1, 0});
         light.SetIntensity(0);
         light.SetRadius(3);
         light.SetBeamWidth(0.25f);
         light.SetCutOffAngle(0.5f);
     }),
     {"Shadows", "ColorPersistent", "AttenuationPersistent", "Intensity", "Radius", "BeamWidth", "CutOffAngle"}},
    {"TTarnBackground",
     Changed<TTarnBackground>([](TTarnBackground& background) {
         // Each side gets a different file name, so a mix-up of two sides on loading would change
         // the second save.
         background.SetTextureNegativeZ("back.png");
         background.SetTexturePositiveZ("front.png");
         background.SetTextureNegativeX("left.png");
         background.SetTexturePositiveX("right.png");
         background.SetTextureNegativeY("bottom.png");
         background.SetTexturePositiveY("top.png");
         background.SetSmoothEquator(0);
         background.SetSkyTopColor({0, 0, 0.5f});
         background.SetSkyEquatorColor({0.5f, 0, 0});
         background.SetGroundBottomColor({0, 0.5f, 0});
         background.SetGroundEquatorColor({0.25f, 0.25f, 0});
         background.SetRotation({1, 0, 0, 0.5f});
     }),
     {"TextureNegativeZ", "TexturePositiveZ", "TextureNegativeX", "TexturePositiveX", "TextureNegativeY",
      "TexturePositiveY", "SmoothEquator", "SkyTopColorPersistent", "SkyEquatorColorPersistent",
      "GroundBottomColorPersistent", "GroundEquatorColorPersistent", "RotationPersistent"}},
    {"TTarnFog",
     Changed<TTarnFog>([](TTarnFog& fog) {
         fog.SetColor({0.25f, 0.5f, 1});
         fog.SetFogType(TFogType::ftLinear);
         fog.SetVisibilityRange(0);
     }),
     {"ColorPersistent", "FogType", "VisibilityRange"}},
};

class ComponentsDesign : public testing::TestWithParam<TChangedComponent> {
protected:
    ComponentsDesign()
    {
        // GoogleTest builds a new fixture for every test, so both registrations run repeatedly in
        // one process and must tolerate that.
        RegisterTransform();
        RegisterRenderer();
    }

    TTarnComponent Owner;
};

TEST_P(ComponentsDesign, KeepsEveryChangedProperty)
{
    const std::unique_ptr<TTarnComponent> changed = GetParam().Make();
    const std::string saved = TJson::Stringify(ComponentToJson(*changed));
    // The quotes around the name prevent partial matches: "Text" is not satisfied by "Texture".
    for (const std::string_view property : GetParam().Properties)
        EXPECT_THAT(saved, HasSubstr("\"" + std::string(property) + "\"")) << property;

    TTarnComponent& loaded = StringToComponent(saved, Owner);
    EXPECT_EQ(loaded.ClassName(), GetParam().ClassName);
    // The names alone say nothing about values. A property that is written but not read back would
    // return to its default, and the second text would differ from the first.
    EXPECT_EQ(TJson::Stringify(ComponentToJson(loaded)), saved);
}

// Uses TEST_F because it needs the fixture but no table row; GetParam must not be called here.
TEST_F(ComponentsDesign, BuildsABackgroundOnceItIsRead)
{
    // The cast to a reference throws if the loaded object is of another class, which fails the
    // test.
    auto& background = dynamic_cast<TTarnBackground&>(StringToComponent(
        R"({"$$ClassName": "TTarnBackground", "SmoothEquator": 0, "TexturePositiveZ": "front.png"})", Owner));
    // Stops the test here if there is no renderer, before the node is examined.
    ASSERT_TRUE(background.InternalBackgroundRenderer());
    // A SmoothEquator of 0 must leave a single sky angle, exactly half of pi (about 1.571), the
    // angle from the zenith down to the horizon.
    EXPECT_THAT(background.InternalBackgroundNode().SkyAngle(), testing::ElementsAre(std::numbers::pi_v<float> / 2));
    EXPECT_THAT(background.InternalBackgroundNode().FrontUrl(), testing::ElementsAre("front.png"));
}

INSTANTIATE_TEST_SUITE_P(, ComponentsDesign, testing::ValuesIn(ChangedComponents),
                         [](const auto& info) { return std::string(info.param.ClassName); });

} // namespace
} // namespace tarn
