#include "formats/collada/ColladaEffect.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "math/Color.h"
#include "math/VectorFromText.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/shape/UnlitMaterialNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

namespace tarn {
namespace {

float ReadFloat(TDOMElement element)
{
    return ReadNumbers(element, [&] { return static_cast<float>(StrToFloatDot(Trim(element.TextData()))); });
}

TVector4 ReadColorValue(TDOMElement element)
{
    return ReadNumbers(element, [&] { return Vector4FromStr(element.TextData()); });
}

std::optional<TDOMElement> FindShading(TDOMElement technique)
{
    for (const char* name : {"phong", "blinn", "lambert", "constant"})
        if (const auto shading = technique.TryChild(name))
            return shading;
    return std::nullopt;
}

/// The parameters that the values of an effect name by their sid: those of the effect, those of its profile over
/// them, and those that a material sets over both.
class TEffectParams {
public:
    TEffectParams(TDOMElement effect, TDOMElement profile, std::optional<TDOMElement> instance)
    {
        Declare(effect, "newparam", "sid");
        Declare(profile, "newparam", "sid");
        if (instance)
            Declare(*instance, "setparam", "ref");
    }

    const TDOMElement* Find(std::string_view sid) const { return FParams.Find(sid); }

private:
    void Declare(TDOMElement scope, std::string_view tagName, std::string_view attribute)
    {
        for (const TDOMElement param : scope.ChildrenIterator(tagName))
            if (const auto sid = param.TryAttributeString(attribute))
                // A <setparam> may name its parameter by a path, of which the sid is the last step.
                FParams.Replace(sid->substr(sid->rfind('/') + 1), param);
    }

    TColladaIds<TDOMElement> FParams;
};

/// What <transparent> and <transparency> say together. Collada blends by the alpha of the colour (A_ONE, the
/// default, and A_ZERO, where alpha is the transparency) or by its red, green and blue (RGB_ZERO, where they are the
/// transparency, and RGB_ONE), each multiplied by the factor of <transparency>.
class TTransparency {
public:
    void ReadTransparent(TDOMElement transparent, std::optional<TVector4> color, bool textured)
    {
        FGiven = true;
        FMode = transparent.AttributeStringDef("opaque", "A_ONE");
        if (FMode != "A_ONE" && FMode != "A_ZERO" && FMode != "RGB_ZERO" && FMode != "RGB_ONE") {
            WritelnWarning("", "Invalid Collada opaque mode \"{}\"", FMode);
            FInvalid = true;
        }
        // Of a texture, only the alpha of the texture that the surface shows can apply, as in A_ONE. A colour that a
        // missing parameter gives is no colour, rather than white that would hide the surface in the RGB_ZERO mode.
        if (textured || !color)
            FMode = "A_ONE";
        else
            FColor = *color;
    }

    void ReadFactor(std::optional<float> factor)
    {
        FGiven = true;
        if (factor)
            FFactor = *factor;
    }

    /// The transparency of X3D, or none where the effect gives none.
    std::optional<float> Value() const
    {
        if (!FGiven)
            return std::nullopt;
        if (FInvalid)
            return 0;

        const bool byAlpha = FMode.starts_with('A');
        const bool opacity = FMode.ends_with("ONE");
        // Exporters that mean the factor as a transparency write 0 for opaque surfaces, which in the opacity modes
        // would show nothing whatever the colour.
        if (opacity && FFactor == 0) {
            ColladaWarning("<transparency> 0 would show nothing of a surface: it is shown opaque, as exporters that "
                           "write 0 for an opaque surface mean");
            return 0;
        }
        const float value = (byAlpha ? FColor.W : FColor.XYZ().Average()) * FFactor;
        return opacity ? OpacityToTransparency(value) : std::clamp(value, 0.0f, 1.0f);
    }

private:
    bool FGiven = false;
    bool FInvalid = false;
    std::string_view FMode = "A_ONE";
    TVector4 FColor{1, 1, 1, 1};
    float FFactor = 1;
};

/// A value of the shading: a colour, a texture, or both.
struct TColorOrTexture {
    /// None where it refers to a parameter that cannot give it. White where there is only a texture.
    std::optional<TVector4> Color;
    TNodePtr<TImageTextureNode> Texture;
    bool Textured = false;
};

/// Reads the shading of one <technique> of a <profile_COMMON>, in which a value may refer to a parameter, a texture
/// to a sampler, that to a surface or an image, and a surface to an image.
class TShadingReader {
public:
    TShadingReader(const TEffectParams& params, const TColladaTextures& images, const TColladaDocument& document,
                   TAppearanceNode& appearance)
        : FParams(params), FImages(images), FDocument(document), FAppearance(appearance)
    {}

    TNodePtr<TAbstractMaterialNode> Read(TDOMElement shading)
    {
        if (shading.TagName() == "constant")
            return Read<TUnlitMaterialNode>(shading);
        return Read<TMaterialNode>(shading);
    }

private:
    template <class TMaterial>
    TNodePtr<TMaterial> Read(TDOMElement shading)
    {
        auto material = FDocument.Make<TMaterial>();
        // A constant surface shows its emission alone: black without one.
        if constexpr (std::is_same_v<TMaterial, TUnlitMaterialNode>)
            material->SetEmissiveColor(TVector3());
        TTransparency transparency;
        TNodePtr<TImageTextureNode> transparentTexture;
        for (const TDOMElement child : shading.ChildrenIterator()) {
            const std::string_view tag = child.TagName();
            if (tag == "emission") {
                const TColorOrTexture emission = ReadColorOrTexture(child);
                if (emission.Color)
                    material->SetEmissiveColor(emission.Color->XYZ());
                if (emission.Texture)
                    material->SetEmissiveTexture(emission.Texture);
            } else if (tag == "transparent") {
                const TColorOrTexture transparent = ReadColorOrTexture(child);
                transparency.ReadTransparent(child, transparent.Color, transparent.Textured);
                transparentTexture = transparent.Texture;
            } else if (tag == "transparency") {
                transparency.ReadFactor(ReadFloatOrParam(child));
            } else if constexpr (std::is_same_v<TMaterial, TMaterialNode>) {
                ReadLit(child, *material);
            }
        }

        if (const auto value = transparency.Value())
            material->SetTransparency(*value);
        if (transparentTexture && transparentTexture != ShownTexture(*material))
            ColladaWarning("The texture of <transparent> in effect \"{}\" is not applied: only that of <{}> makes the "
                           "surface transparent",
                           FAppearance.X3DName(), shading.TagName() == "constant" ? "emission" : "diffuse");
        return material;
    }

    void ReadLit(TDOMElement channel, TMaterialNode& material)
    {
        const std::string_view tag = channel.TagName();
        if (tag == "ambient") {
            if (const auto color = ReadColorOrTexture(channel).Color)
                material.SetAmbientIntensity(color->XYZ().Average());
        } else if (tag == "diffuse") {
            const TColorOrTexture diffuse = ReadColorOrTexture(channel);
            if (diffuse.Color)
                material.SetDiffuseColor(diffuse.Color->XYZ());
            if (diffuse.Texture)
                FAppearance.SetTexture(diffuse.Texture);
        } else if (tag == "specular") {
            if (const auto color = ReadColorOrTexture(channel).Color)
                material.SetSpecularColor(color->XYZ());
        } else if (tag == "shininess") {
            if (const auto shininess = ReadFloatOrParam(channel))
                material.SetShininess(ShininessOfExponent(*shininess));
        } else if (tag == "reflectivity") {
            if (const auto reflectivity = ReadFloatOrParam(channel))
                material.SetMirror(*reflectivity);
        }
    }

    const TX3DNode* ShownTexture(const TAbstractOneSidedMaterialNode& material) const
    {
        if (NodeCast<TUnlitMaterialNode>(&material))
            return material.EmissiveTexture();
        return FAppearance.Texture();
    }

    TColorOrTexture ReadColorOrTexture(TDOMElement channel) const
    {
        if (const auto color = channel.TryChild("color"))
            return {.Color = ReadColorValue(*color)};
        if (const auto param = channel.TryChild("param"))
            return {.Color = ReadParamColor(channel, *param)};
        if (const auto texture = channel.TryChild("texture"))
            return {.Color = TVector4(1, 1, 1, 1), .Texture = ReadTexture(channel, *texture), .Textured = true};
        return {.Color = TVector4(1, 1, 1, 1)};
    }

    /// 1 without a value.
    std::optional<float> ReadFloatOrParam(TDOMElement channel) const
    {
        if (const auto value = channel.TryChild("float"))
            return ReadFloat(*value);
        if (const auto param = channel.TryChild("param")) {
            const TDOMElement* declared = FindParam(channel, *param);
            const auto value = declared ? declared->TryChild("float") : std::nullopt;
            if (value)
                return ReadFloat(*value);
            if (declared)
                ColladaWarning("<{}> refers to parameter \"{}\", which holds no <float>", channel.TagName(),
                               param->AttributeStringDef("ref"));
            return std::nullopt;
        }
        return 1;
    }

    std::optional<TVector4> ReadParamColor(TDOMElement channel, TDOMElement param) const
    {
        const TDOMElement* declared = FindParam(channel, param);
        if (!declared)
            return std::nullopt;
        if (const auto color = declared->TryChild("float4"))
            return ReadColorValue(*color);
        if (const auto color = declared->TryChild("float3"))
            return Vector4(ReadNumbers(*color, [&] { return Vector3FromStr(color->TextData()); }), 1);
        ColladaWarning("<{}> refers to parameter \"{}\", which holds no <float3> or <float4>", channel.TagName(),
                       param.AttributeStringDef("ref"));
        return std::nullopt;
    }

    const TDOMElement* FindParam(TDOMElement channel, TDOMElement param) const
    {
        const std::string_view ref = param.AttributeStringDef("ref");
        const TDOMElement* declared = FParams.Find(ref);
        if (!declared)
            ColladaWarning("<{}> refers to missing parameter \"{}\"", channel.TagName(), ref);
        return declared;
    }

    TNodePtr<TImageTextureNode> ReadTexture(TDOMElement channel, TDOMElement texture) const
    {
        const std::string_view name = texture.AttributeStringDef("texture");
        if (const TDOMElement* param = FParams.Find(name))
            return ParamTexture(*param, name);
        if (const auto* image = FImages.Find(name)) {
            ColladaWarning("<{}> texture refers to missing sampler2D name \"{}\". Found <image> with the same id, "
                           "will use it",
                           channel.TagName(), name);
            return *image;
        }
        ColladaWarning("<{}> texture refers to missing sampler2D name \"{}\"", channel.TagName(), name);
        return nullptr;
    }

    /// Collada 1.5 names the image of a sampler, Collada 1.4 a surface that names it.
    TNodePtr<TImageTextureNode> ParamTexture(TDOMElement param, std::string_view name) const
    {
        if (const auto sampler = param.TryChild("sampler2D")) {
            if (const auto instance = sampler->TryChild("instance_image"))
                return FindImage("<instance_image>", ReferencedId(*instance, "url", FDocument));

            const std::string source = ReadChildText(*sampler, "source");
            const TDOMElement* surfaceParam = FParams.Find(source);
            if (const auto surface = surfaceParam ? surfaceParam->TryChild("surface") : std::nullopt)
                return SurfaceTexture(*surface);
            ColladaWarning("<sampler2D> refers to missing surface name \"{}\"", source);
            return nullptr;
        }
        if (const auto surface = param.TryChild("surface"))
            return SurfaceTexture(*surface);
        ColladaWarning("Texture parameter \"{}\" holds no <sampler2D>", name);
        return nullptr;
    }

    TNodePtr<TImageTextureNode> SurfaceTexture(TDOMElement surface) const
    {
        return FindImage("<surface>", ReadChildText(surface, "init_from"));
    }

    TNodePtr<TImageTextureNode> FindImage(std::string_view referrer, std::string_view name) const
    {
        if (const auto* image = FImages.Find(name))
            return *image;
        ColladaWarning("{} refers to missing image name \"{}\"", referrer, name);
        return nullptr;
    }

    const TEffectParams& FParams;
    const TColladaTextures& FImages;
    const TColladaDocument& FDocument;
    TAppearanceNode& FAppearance;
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

TNodePtr<TImageTextureNode> ReadColladaImage(TDOMElement image, const TColladaDocument& document)
{
    const std::string_view id = image.AttributeStringDef("id");
    auto texture = document.Make<TImageTextureNode>(id);
    const auto from = image.TryChild("init_from");
    if (!from)
        return texture;

    if (from->TryChild("hex")) {
        ColladaWarning("The pixels of <image> \"{}\" are in the file (<hex>), which is not read", id);
        return texture;
    }
    // Collada 1.5 wraps the URL in one more element.
    const std::string url(Trim(from->TryChild("ref").value_or(*from).TextContent()));
    if (!url.empty())
        texture->FdUrl.SetValue({url});
    return texture;
}

TNodePtr<TAppearanceNode> ReadColladaEffect(TDOMElement effect, std::optional<TDOMElement> instance,
                                            std::string_view name, const TColladaTextures& images,
                                            const TColladaDocument& document)
{
    auto appearance = document.Make<TAppearanceNode>(name);
    TNodePtr<TAbstractMaterialNode> material;
    if (const auto profile = effect.TryChild("profile_COMMON")) {
        const TEffectParams params(effect, *profile, instance);
        TShadingReader reader(params, images, document, *appearance);
        for (const TDOMElement technique : profile->ChildrenIterator("technique"))
            if (const auto shading = FindShading(technique))
                material = reader.Read(*shading);
    }
    appearance->SetMaterial(material ? material : document.Make<TMaterialNode>());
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
