#include "formats/collada/ColladaEffect.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "math/Color.h"
#include "math/VectorFromText.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

namespace tarn {
namespace {

float ReadFloat(TDOMElement element)
{
    return ReadNumbers(element, [&] { return static_cast<float>(StrToFloatDot(Trim(element.TextData()))); });
}

/// White where there is a texture or a parameter instead.
TVector4 ReadColor(TDOMElement element)
{
    const auto color = element.TryChild("color");
    return color ? ReadNumbers(*color, [&] { return Vector4FromStr(color->TextData()); }) : TVector4(1, 1, 1, 1);
}

float ReadFloatOrParam(TDOMElement element)
{
    const auto value = element.TryChild("float");
    return value ? ReadFloat(*value) : 1;
}

float ReadTransparentElement(TDOMElement element)
{
    const TVector4 color = ReadColor(element);
    const std::string_view mode = element.AttributeStringDef("opaque", "A_ONE");
    if (mode == "A_ONE")
        return OpacityToTransparency(color.W);
    if (mode == "RGB_ZERO")
        return color.XYZ().Average();

    WritelnWarning("", "Invalid Collada opaque mode \"{}\"", mode);
    return 0;
}

std::optional<TDOMElement> FindShading(TDOMElement technique)
{
    for (const char* name : {"phong", "blinn", "lambert"})
        if (const auto shading = technique.TryChild(name))
            return shading;
    return std::nullopt;
}

/// Reads one <profile_COMMON>, in which a texture names a sampler, that a surface, and that an image.
class TProfileReader {
public:
    TProfileReader(const TColladaTextures& images, TAppearanceNode& appearance, TMaterialNode& material)
        : FImages(images), FAppearance(appearance), FMaterial(material)
    {}

    void Read(TDOMElement profile)
    {
        for (const TDOMElement child : profile.ChildrenIterator()) {
            if (child.TagName() == "newparam")
                ReadNewParam(child);
            else if (const auto shading = child.TagName() == "technique" ? FindShading(child) : std::nullopt)
                ReadShading(*shading);
        }
    }

private:
    void ReadNewParam(TDOMElement param)
    {
        const auto sid = param.TryAttributeString("sid");
        if (!sid)
            return;

        if (const auto surface = param.TryChild("surface")) {
            const std::string name = ReadChildText(*surface, "init_from");
            if (const auto* texture = FImages.Find(name))
                FSurfaces.Replace(*sid, *texture);
            else
                ColladaWarning("<surface> refers to missing image name \"{}\"", name);
        } else if (const auto sampler = param.TryChild("sampler2D")) {
            const std::string name = ReadChildText(*sampler, "source");
            if (const auto* texture = FSurfaces.Find(name))
                FSamplers.Replace(*sid, *texture);
            else
                ColladaWarning("<sampler2D> refers to missing surface name \"{}\"", name);
        }
    }

    void ReadShading(TDOMElement shading)
    {
        std::optional<float> transparency;
        bool transparentGiven = false;
        for (const TDOMElement child : shading.ChildrenIterator()) {
            const std::string_view tag = child.TagName();
            if (tag == "emission")
                FMaterial.SetEmissiveColor(ReadColor(child).XYZ());
            else if (tag == "ambient")
                FMaterial.SetAmbientIntensity(ReadColor(child).XYZ().Average());
            else if (tag == "diffuse")
                ReadDiffuse(child);
            else if (tag == "specular")
                FMaterial.SetSpecularColor(ReadColor(child).XYZ());
            else if (tag == "shininess")
                FMaterial.SetShininess(ShininessOfExponent(ReadFloatOrParam(child)));
            else if (tag == "reflectivity")
                FMaterial.SetMirror(ReadFloatOrParam(child));
            else if (tag == "transparent") {
                transparency = transparency.value_or(1) * ReadTransparentElement(child);
                transparentGiven = true;
            } else if (tag == "transparency")
                transparency = transparency.value_or(1) * ReadFloatOrParam(child);
        }

        // Without <transparent> the opaque mode is A_ONE with an opaque colour, in which <transparency> is the
        // opacity: exporters write 1 for an opaque material.
        if (transparency)
            FMaterial.SetTransparency(transparentGiven ? *transparency : OpacityToTransparency(*transparency));
    }

    void ReadDiffuse(TDOMElement diffuse)
    {
        FMaterial.SetDiffuseColor(ReadColor(diffuse).XYZ());
        if (const auto texture = diffuse.TryChild("color") ? std::nullopt : diffuse.TryChild("texture"))
            BindTexture(texture->AttributeStringDef("texture"));
    }

    void BindTexture(std::string_view name)
    {
        if (const auto* sampler = FSamplers.Find(name)) {
            FAppearance.SetTexture(*sampler);
        } else if (const auto* image = FImages.Find(name)) {
            FAppearance.SetTexture(*image);
            ColladaWarning("<diffuse> texture refers to missing sampler2D name \"{}\". Found <image> with the same "
                           "id, will use it",
                           name);
        } else {
            ColladaWarning("<diffuse> texture refers to missing sampler2D name \"{}\"", name);
        }
    }

    const TColladaTextures& FImages;
    TAppearanceNode& FAppearance;
    TMaterialNode& FMaterial;
    TColladaTextures FSurfaces;
    TColladaTextures FSamplers;
};

bool CheckParamType(TDOMElement param, std::string_view expected)
{
    const auto type = param.TryAttributeString("type");
    if (!type)
        ColladaWarning("<param> has no type attribute");
    else if (*type != expected)
        ColladaWarning("Expected <param> with type \"{}\"", expected);
    return type == expected;
}

TVector3 ReadParamAsVector3(TDOMElement param)
{
    if (!CheckParamType(param, "float3"))
        return TVector3();
    return ReadNumbers(param, [&] { return Vector3FromStr(param.TextData()); });
}

float ReadParamAsFloat(TDOMElement param)
{
    return CheckParamType(param, "float") ? ReadFloat(param) : 0;
}

void ReadProgramParam(TDOMElement param, TMaterialNode& material)
{
    const std::string_view name = param.AttributeStringDef("name");
    if (name == "EMISSION")
        material.SetEmissiveColor(ReadParamAsVector3(param));
    else if (name == "AMBIENT")
        material.SetAmbientIntensity(ReadParamAsVector3(param).Average());
    else if (name == "DIFFUSE")
        material.SetDiffuseColor(ReadParamAsVector3(param));
    else if (name == "SPECULAR")
        material.SetSpecularColor(ReadParamAsVector3(param));
    else if (name == "SHININESS")
        material.SetShininess(ShininessOfExponent(ReadParamAsFloat(param)));
    else if (name == "REFLECTIVITY")
        material.SetMirror(ReadParamAsFloat(param));
    else if (name == "TRANSPARENCY")
        material.SetTransparency(ReadParamAsFloat(param));
}

} // namespace

TNodePtr<TAppearanceNode> ReadColladaEffect(TDOMElement effect, const TColladaTextures& images,
                                            const TColladaDocument& document)
{
    const auto phong = document.Make<TMaterialNode>();
    auto appearance = document.Make<TAppearanceNode>(effect.AttributeStringDef("id"));
    appearance->SetMaterial(phong);

    if (const auto profile = effect.TryChild("profile_COMMON"))
        TProfileReader(images, *appearance, *phong).Read(*profile);
    return appearance;
}

TNodePtr<TAppearanceNode> ReadCollada13Material(TDOMElement material, const TColladaDocument& document)
{
    const auto phong = document.Make<TMaterialNode>();
    if (const auto program = TryDescendant(material, {"shader", "technique", "pass", "program"}))
        for (const TDOMElement param : program->ChildrenIterator("param"))
            ReadProgramParam(param, *phong);

    auto appearance = document.Make<TAppearanceNode>(material.AttributeStringDef("id"));
    appearance->SetMaterial(phong);
    return appearance;
}

} // namespace tarn
