#include "formats/collada/ColladaEffect.h"

#include "base/WarningSource.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaLibraries.h"
#include "formats/collada/ColladaOpacity.h"
#include "images/Image.h"
#include "math/Color.h"
#include "math/VectorFromText.h"
#include "x3d/graph/MaterialInfo.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/ColorRGBANode.h"
#include "x3d/nodes/rendering/IndexedLineSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/shape/UnlitMaterialNode.h"
#include "x3d/nodes/tarnengine/BlendModeNode.h"
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <unordered_map>

namespace tarn {
namespace {

float ReadFloat(TDOMElement element, const TColladaDocument& document)
{
    return ReadColladaFloat(element, Trim(element.TextData()), document.NonFiniteCount(element));
}

TVector4 ReadColorValue(TDOMElement element, const TColladaDocument& document)
{
    return ReadColladaVector<4>(element, document);
}

/// Whether a child of a shading is a value that is read.
bool IsShadingValue(std::string_view tag)
{
    for (const char* name :
         {"emission", "ambient", "diffuse", "specular", "shininess", "reflectivity", "transparent", "transparency"})
        if (tag == name)
            return true;
    return false;
}

std::optional<TDOMElement> FindShading(TDOMElement technique)
{
    for (const char* name : {"phong", "blinn", "lambert", "constant"})
        if (const auto shading = technique.TryChild(name))
            return shading;
    return std::nullopt;
}

/// Where the reading of an effect finds its parameters, and what it says.
struct TEffectScope {
    /// Those of the effect and its profile.
    const TColladaIds<TDOMElement>& Params;
    /// The <setparam>s of a material over them, if any.
    const TColladaIds<TDOMElement>* Set = nullptr;
    /// Gets the sids looked for, when set.
    std::unordered_set<std::string>* Used = nullptr;
    /// What has been said of the effect, by any reading of it.
    TSaidOnceEach<std::string>& Warned;
    std::string_view EffectId;
    const TColladaLibraries& Libraries;
    const TColladaDocument& Document;
    /// Gets the lit materials, when set.
    std::vector<TColladaAmbientSurface>* AmbientSurfaces = nullptr;
    /// Gets the name of the texture coordinates of the texture that an appearance shows, when set.
    std::unordered_map<const TAppearanceNode*, std::string_view>* TexCoordNames = nullptr;
    /// Gets, when set, the name of the texture coordinates of the opacity's texture of an appearance that shows it
    /// with a colour's texture, where the two name different coordinates.
    std::unordered_map<const TAppearanceNode*, std::string_view>* OpacityTexCoordNames = nullptr;
    /// Gets what would be said, when set, to be said only if the appearance read is shown.
    std::vector<TColladaEffect::TWarning>* Deferred = nullptr;
    TColladaOpacityTextures& OpacityTextures;

    const TDOMElement* Find(std::string_view sid) const
    {
        if (Used)
            Used->emplace(sid);
        if (const TDOMElement* set = Set ? Set->Find(sid) : nullptr)
            return set;
        return Params.Find(sid);
    }

    template <class... TArgs>
    void Warn(TFormat<TArgs...> format, const TArgs&... args) const
    {
        Say("Collada", FormatDot(format, args...));
    }

    void Say(std::string_view category, const std::string& message) const
    {
        if (Deferred)
            Deferred->push_back({std::string(category), message});
        else if (Warned.First(WarningText(category, message)))
            WritelnWarning(category, message);
    }
};

/// Declares the parameters of `scope`, each named by `attribute`, over those already in `params`.
void DeclareParams(TColladaIds<TDOMElement>& params, TDOMElement scope, std::string_view tagName,
                   std::string_view attribute)
{
    for (const TDOMElement param : scope.ChildrenIterator(tagName))
        if (const auto sid = param.TryAttributeString(attribute))
            // A <setparam> may name its parameter by a path, of which the sid is the last step.
            params.Replace(sid->substr(sid->rfind('/') + 1), param);
}

/// What <transparent> and <transparency> say together. Collada blends by the alpha of the colour (A_ONE, the
/// default, and A_ZERO, where alpha is the transparency) or by its red, green and blue (RGB_ZERO, where they are the
/// transparency, and RGB_ONE), each multiplied by the factor of <transparency>.
class TTransparency {
public:
    /// Where the file means the factor as an opacity, a factor 0 hides the surface.
    explicit TTransparency(bool factorIsOpacity) : FFactorIsOpacity(factorIsOpacity) {}

    void ReadTransparent(TDOMElement transparent, std::optional<TVector4> color, bool textured,
                         const TEffectScope& scope)
    {
        FGiven = true;
        FMode = transparent.AttributeStringDef("opaque", "A_ONE");
        if (FMode != "A_ONE" && FMode != "A_ZERO" && FMode != "RGB_ZERO" && FMode != "RGB_ONE") {
            scope.Say("", FormatDot("Invalid Collada opaque mode \"{}\"", FMode));
            FInvalid = true;
        }
        // What a texture gives is applied by a texture, and the material's transparency stays that of A_ONE for when
        // it cannot be. A colour that a missing parameter gives is no colour, rather than white that would hide the
        // surface in the RGB_ZERO mode.
        FTextureMode = textured ? FMode : "";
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

    /// How much of the surface shows, or none where the effect gives no transparency.
    std::optional<TColladaOpacity> Value(const TEffectScope& scope) const
    {
        if (!FGiven)
            return std::nullopt;
        const TColladaOpacity opaque{.Channels = TVector3(1, 1, 1)};
        if (FInvalid)
            return opaque;

        // Exporters that mean the factor as a transparency write 0 for opaque surfaces, which in the opacity modes
        // would show nothing whatever the colour; a file that writes 1 for one means it as Collada does.
        if (FMode.ends_with("ONE") && ZeroMeansOpaque()) {
            // A texture of a mode that takes one minus its value is opaque by a factor 0, as it should.
            if (!FTextureMode.ends_with("ZERO"))
                scope.Warn("<transparency> 0 would show nothing of a surface: it is shown opaque, as exporters that "
                           "write 0 for an opaque surface mean");
            return opaque;
        }
        return ColladaOpacity(FColor, FMode, FFactor);
    }

    /// The mode of a texture of <transparent>, or empty without one.
    std::string_view TextureMode() const { return FTextureMode; }
    /// The factor by which the value of the texture counts; 1 where 0 would show nothing, as for a colour.
    float TextureFactor() const { return FTextureMode.ends_with("ONE") && ZeroMeansOpaque() ? 1 : FFactor; }

private:
    bool ZeroMeansOpaque() const { return FFactor == 0 && !FFactorIsOpacity; }

    bool FFactorIsOpacity;
    bool FGiven = false;
    bool FInvalid = false;
    std::string_view FTextureMode;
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
    /// The name that an instance binds to a set of texture coordinates.
    std::string_view TexCoord;
};

/// Reads the shading of one <technique> of a <profile_COMMON>, in which a value may refer to a parameter, a texture
/// to a sampler, that to a surface or an image, and a surface to an image.
class TShadingReader {
public:
    TShadingReader(const TEffectScope& scope, TAppearanceNode& appearance) : FScope(scope), FAppearance(appearance) {}

    /// `values` are children of `shading`.
    TNodePtr<TAbstractMaterialNode> Read(TDOMElement shading, std::span<const TDOMElement> values)
    {
        if (shading.TagName() == "constant")
            return Read<TUnlitMaterialNode>(values);
        auto material = Read<TMaterialNode>(values);
        // Of <blinn> the highlight is X3D's, by the half way vector. One of <phong> is no narrower than X3D's
        // narrowest, which a file of standard X3D keeps.
        if (shading.TagName() == "phong") {
            material->SetReflectedHighlight(true);
            material->SetShininess(std::min(material->Shininess(), 1 / ReflectedToHalfWayExponent));
        }
        return material;
    }

private:
    template <class TMaterial>
    TNodePtr<TMaterial> Read(std::span<const TDOMElement> values)
    {
        auto material = FScope.Document.Make<TMaterial>();
        // A constant surface shows its emission alone: black without one.
        if constexpr (std::is_same_v<TMaterial, TUnlitMaterialNode>)
            material->SetEmissiveColor(TVector3());
        TTransparency transparency(FScope.Libraries.FactorIsOpacity());
        TColorOrTexture transparentTexture;
        bool diffuse = false;
        for (const TDOMElement child : values) {
            const std::string_view tag = child.TagName();
            if (tag == "emission") {
                const TColorOrTexture emission = ReadColorOrTexture(child);
                if (emission.Color)
                    material->SetEmissiveColor(emission.Color->XYZ());
                if (emission.Texture)
                    material->SetEmissiveTexture(emission.Texture);
                if (emission.Texture && std::is_same_v<TMaterial, TUnlitMaterialNode>)
                    NameTexCoords(emission.TexCoord);
            } else if (tag == "transparent") {
                const TColorOrTexture transparent = ReadColorOrTexture(child);
                transparency.ReadTransparent(child, transparent.Color, transparent.Textured, FScope);
                transparentTexture = transparent;
            } else if (tag == "transparency") {
                transparency.ReadFactor(ReadFloatOrParam(child));
            } else if constexpr (std::is_same_v<TMaterial, TMaterialNode>) {
                diffuse |= ReadLit(child, *material);
            }
        }

        if constexpr (std::is_same_v<TMaterial, TMaterialNode>)
            ReadAmbient(values, material, diffuse);
        if (const auto opacity = transparency.Value(FScope))
            ApplyOpacity(*material, *opacity);
        if (transparentTexture.Texture)
            ApplyTransparentTexture(*material, transparentTexture, transparency);
        return material;
    }

    /// Collada blends each channel by its own opacity, which the blending of the surface by a constant colour does;
    /// the material's alpha is what a viewer that blends by one alpha shows nearest.
    template <class TMaterial>
    void ApplyOpacity(TMaterial& material, const TColladaOpacity& opacity) const
    {
        material.SetTransparency(1 - opacity.Alpha);
        if (opacity.IsGrey())
            return;
        auto blending = FScope.Document.Make<TBlendModeNode>();
        blending->SetSrcFactor(TBlendingSourceFactor::bsConstantColor);
        blending->SetDestFactor(TBlendingDestinationFactor::bdOneMinusConstantColor);
        blending->SetColor(opacity.Channels);
        FAppearance.SetBlendMode(blending);
        FAppearance.SetAlphaMode(TAlphaMode::amBlend);
    }

    template <class TMaterial>
    void ApplyTransparentTexture(TMaterial& material, const TColorOrTexture& transparent,
                                 const TTransparency& transparency) const
    {
        const TNodePtr<TImageTextureNode>& texture = transparent.Texture;
        const std::string_view mode = transparency.TextureMode();
        // The alpha of a texture that gives the colour applies already, and the factor is the material's.
        if (mode == "A_ONE") {
            if (texture != ShownTexture(material))
                AddOpacityTexture(material, texture, transparent.TexCoord);
            return;
        }
        // An invalid mode has been said, and shows the surface opaque.
        if (mode != "A_ZERO" && mode != "RGB_ONE" && mode != "RGB_ZERO")
            return;

        const auto opacity =
            FScope.OpacityTextures.Texture(texture, mode, transparency.TextureFactor(), FScope.Document);
        if (const auto* reason = std::get_if<std::string>(&opacity)) {
            FScope.Warn("The texture of <transparent> in effect \"{}\" is not applied: {}", FScope.EffectId, *reason);
            return;
        }
        if (mode.starts_with("RGB") && FScope.OpacityTextures.FirstByLuminance())
            FScope.Warn("A texture of <transparent> in the {} mode makes its surface transparent by the luminance of "
                        "its texels, where Collada blends red, green and blue each by its own",
                        mode);
        // The texture holds the factor, and its image may have no alpha of its own.
        material.SetTransparency(0);
        AddOpacityTexture(material, std::get<0>(opacity), transparent.TexCoord);
        FAppearance.SetAlphaMode(TAlphaMode::amBlend);
    }

    /// Returns whether the channel gives a diffuse colour or texture: one that refers to a parameter that cannot give
    /// it gives none, as a channel left out.
    bool ReadLit(TDOMElement channel, TMaterialNode& material)
    {
        const std::string_view tag = channel.TagName();
        if (tag == "ambient") {
            const TColorOrTexture ambient = ReadColorOrTexture(channel);
            if (ambient.Color)
                material.SetAmbientIntensity(ambient.Color->XYZ().Average());
            if (ambient.Texture)
                material.SetAmbientTexture(ambient.Texture);
        } else if (tag == "diffuse") {
            const TColorOrTexture diffuse = ReadColorOrTexture(channel);
            if (diffuse.Color)
                material.SetDiffuseColor(diffuse.Color->XYZ());
            if (diffuse.Texture) {
                FAppearance.SetTexture(diffuse.Texture);
                NameTexCoords(diffuse.TexCoord);
            }
            return diffuse.Color || diffuse.Texture;
        } else if (tag == "specular") {
            const TColorOrTexture specular = ReadColorOrTexture(channel);
            if (specular.Color)
                material.SetSpecularColor(specular.Color->XYZ());
            if (specular.Texture)
                material.SetSpecularTexture(specular.Texture);
        } else if (tag == "shininess") {
            if (const auto shininess = ReadFloatOrParam(channel))
                material.SetShininess(ShininessOfExponent(*shininess));
        } else if (tag == "reflectivity") {
            if (const auto reflectivity = ReadFloatOrParam(channel))
                material.SetMirror(*reflectivity);
        }
        return false;
    }

    void NameTexCoords(std::string_view name) const
    {
        if (FScope.TexCoordNames && !name.empty())
            (*FScope.TexCoordNames)[&FAppearance] = name;
    }

    void NameOpacityTexCoords(std::string_view name) const
    {
        if (!FScope.TexCoordNames || !FScope.OpacityTexCoordNames || name.empty())
            return;
        const auto color = FScope.TexCoordNames->find(&FAppearance);
        if (color == FScope.TexCoordNames->end() || color->second != name)
            (*FScope.OpacityTexCoordNames)[&FAppearance] = name;
    }

    /// Makes the alpha of `opacity` that of the surface, whose colour is that of the texture that it shows, if it has
    /// one, or of its material. An unlit material shows the textures of the appearance as those of its emission.
    /// Each texture is shown by its own texture coordinates, `texCoord` naming the opacity's: the colour's are those of
    /// the surface, and the opacity's, where they differ, are given beside them when the geometry is bound.
    void AddOpacityTexture(TAbstractOneSidedMaterialNode& material, const TNodeRef& opacity,
                           std::string_view texCoord) const
    {
        auto textures = FScope.Document.Make<TMultiTextureNode>();
        std::vector<std::string> modes;
        const TNodeRef color = ShownTexture(material);
        if (NodeCast<TUnlitMaterialNode>(&material))
            material.SetEmissiveTexture(nullptr);
        if (color) {
            textures->FdTexture.Add(color);
            modes.push_back("MODULATE,SELECTARG2");
            NameOpacityTexCoords(texCoord);
        } else
            NameTexCoords(texCoord);
        textures->FdTexture.Add(opacity);
        modes.push_back("SELECTARG2,MODULATE");
        textures->FdMode.SetValue(std::move(modes));
        FAppearance.SetTexture(textures);
    }

    /// A lit surface without a diffuse colour reflects no light that falls on it: X3D's grey would show it lit. What
    /// the ambient lights of the scene give it, once they are known, is its ambient colour, which X3D would multiply
    /// by the diffuse one.
    void ReadAmbient(std::span<const TDOMElement> values, const TNodePtr<TMaterialNode>& material, bool diffuse) const
    {
        if (!diffuse)
            material->SetDiffuseColor(TVector3());
        TColladaAmbientSurface surface{.Material = material, .Diffuse = diffuse, .Shading = true};
        // Of a texture, or of a colour that cannot be read, nothing is emitted.
        for (const TDOMElement child : values)
            if (child.TagName() == "ambient") {
                const TColorOrTexture ambient = ReadColorOrTexture(child);
                surface.Ambient = ambient.Color && !ambient.Textured ? ambient.Color->XYZ() : TVector3();
                surface.AmbientTexture = ambient.Texture;
            }
        if (FScope.AmbientSurfaces)
            FScope.AmbientSurfaces->push_back(surface);
    }

    TX3DNode* ShownTexture(const TAbstractOneSidedMaterialNode& material) const
    {
        if (NodeCast<TUnlitMaterialNode>(&material))
            return material.EmissiveTexture();
        return FAppearance.Texture();
    }

    TColorOrTexture ReadColorOrTexture(TDOMElement channel) const
    {
        if (const auto color = channel.TryChild("color"))
            return {.Color = ReadColorValue(*color, FScope.Document)};
        if (const auto param = channel.TryChild("param"))
            return {.Color = ReadParamColor(channel, *param)};
        if (const auto texture = channel.TryChild("texture"))
            return {.Color = TVector4(1, 1, 1, 1),
                    .Texture = ReadTexture(channel, *texture),
                    .Textured = true,
                    .TexCoord = texture->AttributeStringDef("texcoord")};
        return {.Color = TVector4(1, 1, 1, 1)};
    }

    /// 1 without a value.
    std::optional<float> ReadFloatOrParam(TDOMElement channel) const
    {
        if (const auto value = channel.TryChild("float"))
            return ReadFloat(*value, FScope.Document);
        if (const auto param = channel.TryChild("param")) {
            const TDOMElement* declared = FindParam(channel, *param);
            const auto value = declared ? declared->TryChild("float") : std::nullopt;
            if (value)
                return ReadFloat(*value, FScope.Document);
            if (declared)
                FScope.Warn("<{}> refers to parameter \"{}\", which holds no <float>", channel.TagName(),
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
            return ReadColorValue(*color, FScope.Document);
        if (const auto color = declared->TryChild("float3"))
            return Vector4(ReadColladaVector<3>(*color, FScope.Document), 1);
        FScope.Warn("<{}> refers to parameter \"{}\", which holds no <float3> or <float4>", channel.TagName(),
                    param.AttributeStringDef("ref"));
        return std::nullopt;
    }

    const TDOMElement* FindParam(TDOMElement channel, TDOMElement param) const
    {
        const std::string_view ref = param.AttributeStringDef("ref");
        const TDOMElement* declared = FScope.Find(ref);
        if (!declared)
            FScope.Warn("<{}> refers to missing parameter \"{}\"", channel.TagName(), ref);
        return declared;
    }

    TNodePtr<TImageTextureNode> ReadTexture(TDOMElement channel, TDOMElement texture) const
    {
        const std::string_view name = texture.AttributeStringDef("texture");
        if (const TDOMElement* param = FScope.Find(name))
            return ParamTexture(*param, name);
        if (const auto* image = FScope.Libraries.Images().Find(name)) {
            FScope.Warn("<{}> texture refers to missing sampler2D name \"{}\". Found <image> with the same id, "
                        "will use it",
                        channel.TagName(), name);
            return *image;
        }
        FScope.Warn("<{}> texture refers to missing sampler2D name \"{}\"", channel.TagName(), name);
        return nullptr;
    }

    /// Collada 1.5 names the image of a sampler, Collada 1.4 a surface that names it.
    TNodePtr<TImageTextureNode> ParamTexture(TDOMElement param, std::string_view name) const
    {
        if (const auto sampler = param.TryChild("sampler2D")) {
            if (const auto instance = sampler->TryChild("instance_image")) {
                // The image may be one of another file.
                const auto image = ReadReferenceOrId(*instance, "url", FScope.Document);
                if (!image)
                    return nullptr;
                return FindImage("<instance_image>", FScope.Libraries.Of(image->File).Images(), image->Id);
            }

            const std::string source = ReadChildText(*sampler, "source");
            const TDOMElement* surfaceParam = FScope.Find(source);
            if (const auto surface = surfaceParam ? surfaceParam->TryChild("surface") : std::nullopt)
                return SurfaceTexture(*surface);
            FScope.Warn("<sampler2D> refers to missing surface name \"{}\"", source);
            return nullptr;
        }
        if (const auto surface = param.TryChild("surface"))
            return SurfaceTexture(*surface);
        FScope.Warn("Texture parameter \"{}\" holds no <sampler2D>", name);
        return nullptr;
    }

    TNodePtr<TImageTextureNode> SurfaceTexture(TDOMElement surface) const
    {
        const std::string_view type = surface.AttributeStringDef("type");
        if (type == "3D" || type == "CUBE" || type == "DEPTH") {
            FScope.Warn("<surface> of type {} is a volume, a cube map or a depth map, which is not read", type);
            return nullptr;
        }
        // A surface may also name its image as the one picture of all its levels.
        if (!surface.TryChild("init_from"))
            if (const auto all = TryDescendant(surface, {"init_planar", "all"}))
                return FindImage("<surface>", FScope.Libraries.Images(), all->AttributeStringDef("ref"));
        return FindImage("<surface>", FScope.Libraries.Images(), ReadChildText(surface, "init_from"));
    }

    TNodePtr<TImageTextureNode> FindImage(std::string_view referrer, const TColladaTextures& images,
                                          std::string_view name) const
    {
        if (const auto* image = images.Find(name))
            return *image;
        FScope.Warn("{} refers to missing image name \"{}\"", referrer, name);
        return nullptr;
    }

    const TEffectScope& FScope;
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

TVector3 ReadParamAsVector3(TDOMElement param, const TColladaDocument& document)
{
    if (!CheckParamType(param, "float3"))
        return TVector3();
    return ReadColladaVector<3>(param, document);
}

float ReadParamAsFloat(TDOMElement param, const TColladaDocument& document)
{
    return CheckParamType(param, "float") ? ReadFloat(param, document) : 0;
}

void ReadProgramParam(TDOMElement param, TMaterialNode& material, const TColladaDocument& document)
{
    const std::string_view name = param.AttributeStringDef("name");
    if (name == "EMISSION")
        material.SetEmissiveColor(ReadParamAsVector3(param, document));
    else if (name == "DIFFUSE")
        material.SetDiffuseColor(ReadParamAsVector3(param, document));
    else if (name == "SPECULAR")
        material.SetSpecularColor(ReadParamAsVector3(param, document));
    else if (name == "SHININESS")
        material.SetShininess(ShininessOfExponent(ReadParamAsFloat(param, document)));
    else if (name == "REFLECTIVITY")
        material.SetMirror(ReadParamAsFloat(param, document));
    else if (name == "TRANSPARENCY")
        material.SetTransparency(ReadParamAsFloat(param, document));
}

} // namespace

TNodePtr<TImageTextureNode> ReadColladaImage(TDOMElement image, const TColladaDocument& document)
{
    const std::string_view id = image.AttributeStringDef("id");
    auto texture = document.Make<TImageTextureNode>(id);
    // Collada 1.5 may also give a plain picture as the first level of one that it makes.
    auto from = image.TryChild("init_from");
    if (const auto create = from ? std::nullopt : image.TryChild("create_2d"))
        if (const TXMLElementIterator levels = create->ChildrenIterator("init_from"); !levels.IsEmpty())
            from = *levels;
    if (!from) {
        if (image.TryChild("data"))
            ColladaWarning("The pixels of <image> \"{}\" are in the file (<data>), which is not read", id);
        else if (image.TryChild("create_3d") || image.TryChild("create_cube"))
            ColladaWarning("<image> \"{}\" is a volume or a cube map, which is not read", id);
        return texture;
    }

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

TColladaEffect::TColladaEffect(TDOMElement effect, std::string_view id, const TColladaLibraries& libraries,
                               const TColladaDocument& document)
    : FEffect(effect), FLibraries(libraries), FDocument(document)
{
    const auto profile = effect.TryChild("profile_COMMON");
    if (profile) {
        DeclareParams(FParams, effect, "newparam", "sid");
        DeclareParams(FParams, *profile, "newparam", "sid");
        std::optional<TDOMElement> shown;
        for (const TDOMElement technique : profile->ChildrenIterator("technique"))
            if (const auto shading = FindShading(technique)) {
                FShading = shading;
                shown = technique;
            }
        // Some files declare the parameters within the technique that uses them.
        if (shown)
            DeclareParams(FParams, *shown, "newparam", "sid");
    }
    if (FShading) {
        // Collada gives each value once; of a value given more often, the last counts.
        std::unordered_map<std::string_view, size_t> known;
        for (const TDOMElement child : FShading->ChildrenIterator()) {
            const std::string_view tag = child.TagName();
            if (!IsShadingValue(tag))
                continue;
            if (const auto [found, added] = known.try_emplace(tag, FValues.size()); added)
                FValues.push_back(child);
            else
                FValues[found->second] = child;
        }
    }
    FAppearance = Read(id, nullptr, &FUsed, &FDeferred);

    // A parameter that nothing of the shading names changes nothing on screen, so what it holds is not said unread.
    const auto markUnused = [this](TDOMElement scope) {
        for (const TDOMElement param : scope.ChildrenIterator("newparam"))
            if (const auto sid = param.TryAttributeString("sid"); sid && !FUsed.contains(std::string(*sid)))
                param.MarkAllRead();
    };
    if (profile) {
        markUnused(effect);
        markUnused(*profile);
        for (const TDOMElement technique : profile->ChildrenIterator("technique"))
            markUnused(technique);
    }
}

TNodePtr<TAppearanceNode> TColladaEffect::AppearanceFor(TDOMElement instance, std::string_view name) const
{
    // Of an effect that no material shows, nothing is said.
    if (!FShading) {
        const std::string message = FormatDot("Effect \"{}\" has no shading of the common profile (<profile_COMMON> "
                                              "with <constant>, <lambert>, <phong> or <blinn>), which is what is "
                                              "read: it shows the default material",
                                              FEffect.AttributeStringDef("id"));
        if (FWarned.First(WarningText("Collada", message)))
            ColladaWarning(message);
    }
    TColladaIds<TDOMElement> set;
    bool changes = false;
    for (const TDOMElement param : instance.ChildrenIterator("setparam"))
        if (const auto ref = param.TryAttributeString("ref");
            ref && FUsed.contains(std::string(ref->substr(ref->rfind('/') + 1))))
            changes = true;
    if (!changes) {
        // The effect may be one of another file.
        std::optional<TWarningSourceScope> source;
        if (!FDocument.Url.empty() && FDocument.Url != WarningSource())
            source.emplace(FDocument.Url);
        for (const auto& [category, message] : std::exchange(FDeferred, {}))
            if (FWarned.First(WarningText(category, message)))
                WritelnWarning(category, message);
        return FAppearance;
    }

    DeclareParams(set, instance, "setparam", "ref");
    return Read(name, &set, nullptr);
}

TNodePtr<TAppearanceNode> TColladaEffect::Read(std::string_view name, const TColladaIds<TDOMElement>* set,
                                               std::unordered_set<std::string>* used,
                                               std::vector<TWarning>* deferred) const
{
    auto appearance = FDocument.Make<TAppearanceNode>(name);
    TNodePtr<TAbstractMaterialNode> material;
    if (FShading) {
        const TEffectScope scope{.Params = FParams,
                                 .Set = set,
                                 .Used = used,
                                 .Warned = FWarned,
                                 .EffectId = FEffect.AttributeStringDef("id"),
                                 .Libraries = FLibraries,
                                 .Document = FDocument,
                                 .AmbientSurfaces = &FLibraries.FAmbientSurfaces,
                                 .TexCoordNames = &FLibraries.FTexCoordNames,
                                 .OpacityTexCoordNames = &FLibraries.FOpacityTexCoordNames,
                                 .Deferred = deferred,
                                 .OpacityTextures = FLibraries.FOpacityTextures};
        material = TShadingReader(scope, *appearance).Read(*FShading, FValues);
    }
    appearance->SetMaterial(material ? material : FDocument.Make<TMaterialNode>());
    return appearance;
}

TNodePtr<TAppearanceNode> MakeColladaLinesAppearance(const TNodePtr<TAppearanceNode>& appearance, bool litLines,
                                                     const TColladaDocument& document)
{
    const auto* lit = NodeCast<TMaterialNode>(appearance->Material());
    const auto* constant = NodeCast<TUnlitMaterialNode>(appearance->Material());
    if (!lit && (!constant || (!appearance->Texture() && !constant->EmissiveTexture())))
        return appearance;
    // Lines of normals are lit as the surface would be. They have no texture coordinates: a texture shows on them
    // by the colours of their points.
    if (lit && litLines) {
        if (!appearance->Texture())
            return appearance;
        auto lines = document.Make<TAppearanceNode>();
        lines->SetMaterial(appearance->Material());
        return lines;
    }
    // A line has no side that faces a light: it shows what a surface facing the light fully would, but for the
    // highlight. It has no texture coordinates either: a texture shows on it by the colours of its points.
    const auto unlit = document.Make<TUnlitMaterialNode>();
    if (lit) {
        unlit->SetEmissiveColor(TVector3::Generate(
            [&](int i) { return std::min(lit->EmissiveColor()[i] + lit->DiffuseColor()[i], 1.0f); }));
        unlit->SetTransparency(lit->Transparency());
    } else {
        unlit->SetEmissiveColor(constant->EmissiveColor());
        unlit->SetTransparency(constant->Transparency());
    }
    auto lines = document.Make<TAppearanceNode>();
    lines->SetMaterial(unlit);
    return lines;
}

namespace {

/// The colour of `texture` at `point`. Sampling takes a pixel to stand at its corner, where drawing takes it to stand
/// at its middle. A point within half a pixel of an edge shows the pixel of that edge, rather than the one across it
/// that a repeating texture would reach; a point beyond the texture, the place within it that repeating or clamping
/// gives.
TVector4 LinePointColor(TAbstractTexture2DNode& texture, const TVector2& point)
{
    const TTarnImage* image = texture.UncompressedImage();
    const auto pixelCorner = [](float coordinate, uint32_t size, bool repeat) {
        if (repeat && (coordinate < 0 || coordinate > 1))
            coordinate -= std::floor(coordinate);
        return std::clamp(coordinate * float(size) - 0.5f, 0.0f, float(size) - 1) / float(size);
    };
    if (!image || !std::isfinite(point.X) || !std::isfinite(point.Y))
        return texture.Color(point);
    return texture.Color(Vector2(pixelCorner(point.X, image->Width(), texture.RepeatS()),
                                 pixelCorner(point.Y, image->Height(), texture.RepeatT())));
}

} // namespace

TNodePtr<TAbstractGeometryNode> MakeColladaTexturedLines(const TColladaPrimitive& primitive,
                                                         TAbstractGeometryNode& lines,
                                                         const TAppearanceNode& appearance,
                                                         const TColladaOpacityTextures& opacities,
                                                         const TColladaDocument& document)
{
    const auto* source = NodeCast<TIndexedLineSetNode>(&lines);
    const auto* lit = NodeCast<TMaterialNode>(appearance.Material());
    const auto* constant = NodeCast<TUnlitMaterialNode>(appearance.Material());
    if (!source || (!lit && !constant))
        return &lines;

    // Of the textures of a colour and an opacity, the first gives the colour; one alone gives the opacity. A constant
    // material without an opacity shows its emission's texture.
    TX3DNode* colorTexture = appearance.Texture();
    TX3DNode* opacityTexture = nullptr;
    if (const auto* textures = NodeCast<TMultiTextureNode>(colorTexture)) {
        const size_t count = textures->FdTexture.Count();
        colorTexture = count == 2 ? textures->FdTexture.Item(0) : nullptr;
        opacityTexture = count >= 1 ? textures->FdTexture.Item(count - 1) : nullptr;
    } else if (!colorTexture && constant)
        colorTexture = constant->EmissiveTexture();
    auto* color = NodeCast<TAbstractTexture2DNode>(colorTexture);
    auto* opacity = NodeCast<TAbstractTexture2DNode>(opacityTexture);
    // A lit material's emission has a texture of its own, which shows by the same coordinates.
    auto* emission = lit ? NodeCast<TAbstractTexture2DNode>(lit->EmissiveTexture()) : nullptr;
    const bool textured = (color || opacity || emission) && primitive.LineTexCoord;
    const auto* vertexColors = NodeCast<TColorNode>(source->FdColor.Value());
    if (!textured && !vertexColors)
        return &lines;

    // What the unlit material of lines shows, with the colour of the texture and of the vertex as factors of the
    // diffuse colour, or of the emission of a constant material, and that of a lit material's emission texture as a
    // factor of its emission; with the opacity of both textures as a factor of the material's.
    // Lit lines show the colours in place of the diffuse one, and their material's emission.
    const bool litLines = lit && source->FdNormal.Value();
    const float materialOpacity = 1 - (lit ? lit->Transparency() : constant->Transparency());
    const auto shown = [&](const TVector4& texture, const TVector3& vertex, float textureOpacity,
                           const TVector3& emitted) {
        const TVector3 factor = TVector3::Generate([&](int i) { return texture[i] * vertex[i]; });
        const TVector3 rgb = TVector3::Generate([&](int i) {
            if (litLines)
                return lit->DiffuseColor()[i] * factor[i];
            return lit ? std::min(lit->EmissiveColor()[i] * emitted[i] + lit->DiffuseColor()[i] * factor[i], 1.0f)
                       : constant->EmissiveColor()[i] * factor[i];
        });
        return Vector4(rgb, materialOpacity * texture.W * textureOpacity);
    };

    // Each point is named by its texture coordinates and its colour, either missing where the file lacks it; one
    // colour is made for each pair that the lines name.
    const std::vector<TVector2> noPoints;
    const std::vector<TVector2>& points = textured ? primitive.LineTexCoord->FdPoint.Items() : noPoints;
    const std::vector<int32_t>& coordIndex = source->FdCoordIndex.Items();
    const auto itemAt = [](const std::vector<int32_t>& index, size_t i, size_t count) {
        return i < index.size() && index[i] >= 0 && size_t(index[i]) < count ? index[i] : -1;
    };
    const size_t vertexColorCount = vertexColors ? vertexColors->FdColor.Count() : 0;
    const std::vector<int32_t> noIndex;
    const std::vector<int32_t>& vertexColorIndex = vertexColors ? source->FdColorIndex.Items() : noIndex;
    std::map<std::pair<int32_t, int32_t>, int32_t> made;
    std::vector<TVector4> colors;
    std::vector<int32_t> index;
    index.reserve(coordIndex.size());
    for (size_t i = 0; i < coordIndex.size(); ++i) {
        if (coordIndex[i] < 0) {
            index.push_back(-1);
            continue;
        }
        const auto key = std::pair(itemAt(primitive.LineTexCoordIndex, i, points.size()),
                                   itemAt(vertexColorIndex, i, vertexColorCount));
        const auto [found, added] = made.try_emplace(key, int32_t(colors.size()));
        if (added) {
            const TVector2* point = key.first >= 0 ? &points[size_t(key.first)] : nullptr;
            colors.push_back(
                shown(color && point ? LinePointColor(*color, *point) : TVector4(1, 1, 1, 1),
                      key.second >= 0 ? vertexColors->FdColor.Items()[size_t(key.second)] : TVector3(1, 1, 1),
                      opacity && point ? opacities.Opacity(opacity, LinePointColor(*opacity, *point)) : 1,
                      emission && point ? LinePointColor(*emission, *point).XYZ() : TVector3(1, 1, 1)));
        }
        index.push_back(found->second);
    }

    auto coloured = document.Make<TIndexedLineSetNode>(FormatDot("{}_textured", source->X3DName()));
    coloured->FdCoord.SetValue(source->FdCoord.Value());
    coloured->FdNormal.SetValue(source->FdNormal.Value());
    coloured->FdCoordIndex.SetValue(coordIndex);
    // An opacity of the points where the material has one of its own only. A texture's opacity sampled between
    // pixels misses theirs by a rounding, which would make opaque lines blend; one within half a step of 8 bits of
    // the material's is the material's.
    const auto materials = [&](const TVector4& item) { return std::abs(item.W - materialOpacity) < 0.5f / 255; };
    if (std::ranges::all_of(colors, materials)) {
        auto rgb = document.Make<TColorNode>();
        std::vector<TVector3> items;
        items.reserve(colors.size());
        for (const TVector4& item : colors)
            items.push_back(item.XYZ());
        rgb->FdColor.SetValue(std::move(items));
        coloured->FdColor.SetValue(rgb);
    } else {
        auto rgba = document.Make<TColorRGBANode>();
        rgba->FdColor.SetValue(std::move(colors));
        coloured->FdColor.SetValue(rgba);
    }
    coloured->FdColorIndex.SetValue(std::move(index));
    return coloured;
}

TNodePtr<TAppearanceNode> ReadCollada13Material(TDOMElement material, const TColladaDocument& document,
                                                std::vector<TColladaAmbientSurface>& surfaces)
{
    const auto phong = document.Make<TMaterialNode>();
    TColladaAmbientSurface surface{.Material = phong, .Diffuse = true};
    if (const auto program = TryDescendant(material, {"shader", "technique", "pass", "program"}))
        for (const TDOMElement param : program->ChildrenIterator("param")) {
            if (param.AttributeStringDef("name") != "AMBIENT") {
                ReadProgramParam(param, *phong, document);
                continue;
            }
            surface.Ambient = ReadParamAsVector3(param, document);
            phong->SetAmbientIntensity(surface.Ambient->Average());
        }
    surfaces.push_back(std::move(surface));

    auto appearance = document.Make<TAppearanceNode>(material.AttributeStringDef("id"));
    appearance->SetMaterial(phong);
    return appearance;
}

} // namespace tarn
