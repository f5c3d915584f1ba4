#pragma once

#include "base/SaidOnce.h"
#include "formats/collada/ColladaDocument.h"

#include <string>
#include <unordered_set>

namespace tarn {

class TAbstractGeometryNode;
class TAppearanceNode;
class TImageTextureNode;
class TMaterialNode;
class TColladaLibraries;
class TColladaOpacityTextures;
struct TColladaPrimitive;

/// A lit material, whether it has a diffuse colour, and its ambient colour, if it has one: what the ambient lights of
/// the scene give it, in Collada, is the ambient colour alone. `Unbound` marks the material of faces that the file
/// gives none.
struct TColladaAmbientSurface {
    TNodePtr<TMaterialNode> Material;
    /// The texture of the ambient colour, if it has one.
    TNodePtr<TImageTextureNode> AmbientTexture;
    std::optional<TVector3> Ambient;
    bool Diffuse = false;
    bool Unbound = false;
    /// Whether it is a shading of an effect, whose colours left out ambient light shows grey.
    bool Shading = false;
};

using TColladaTextures = TColladaIds<TNodePtr<TImageTextureNode>>;

/// An <image> as a texture of the file that it names, if it names one.
TNodePtr<TImageTextureNode> ReadColladaImage(TDOMElement image, const TColladaDocument& document);

/// An <effect>, read once, and the appearances that the materials instancing it show: a Phong material, or an unlit
/// one for <constant> shading, with the textures of its diffuse colour and its emission, which are images of
/// `libraries` or of the files that it references. All points into the documents of the load, which must outlive it.
class TColladaEffect {
public:
    TColladaEffect(TDOMElement effect, std::string_view id, const TColladaLibraries& libraries,
                   const TColladaDocument& document);

    /// The appearance of the effect as it stands, named by the effect.
    const TNodePtr<TAppearanceNode>& Appearance() const { return FAppearance; }

    /// The appearance of a material that instances the effect by `instance`, whose <setparam>s replace parameters of
    /// the effect: that of the effect where they replace none that it uses, else one of the material's own, named
    /// `name`. What the effect warned of already is not said again.
    TNodePtr<TAppearanceNode> AppearanceFor(TDOMElement instance, std::string_view name) const;

    /// A warning of a category.
    struct TWarning {
        std::string Category;
        std::string Message;
    };

private:
    /// Records in `used` the parameters looked for, and in `deferred` what it would say, where they are given.
    TNodePtr<TAppearanceNode> Read(std::string_view name, const TColladaIds<TDOMElement>* set,
                                   std::unordered_set<std::string>* used,
                                   std::vector<TWarning>* deferred = nullptr) const;

    TDOMElement FEffect;
    const TColladaLibraries& FLibraries;
    const TColladaDocument& FDocument;
    /// The <newparam>s of the effect, and over them those of its profile.
    TColladaIds<TDOMElement> FParams;
    /// The shading of its technique, and of it the last child for each value read, so that a material that sets
    /// parameters reads so much again and no more.
    std::optional<TDOMElement> FShading;
    std::vector<TDOMElement> FValues;
    /// The parameters that reading the effect looked for, found or not: only a <setparam> of one of them changes it.
    std::unordered_set<std::string> FUsed;
    mutable TSaidOnceEach<std::string> FWarned;
    /// What reading the effect as it stands found wrong, said once a material shows it so: a material may give the
    /// parameters that the effect lacks.
    mutable std::vector<TWarning> FDeferred;
    TNodePtr<TAppearanceNode> FAppearance;
};

/// The appearance of lines that `appearance` shows: that one when it is unlit without a texture, or `lit` and lit
/// without a texture, else one with its lit material, or an unlit material of its colours, and no texture.
TNodePtr<TAppearanceNode> MakeColladaLinesAppearance(const TNodePtr<TAppearanceNode>& appearance, bool lit,
                                                     const TColladaDocument& document);

/// `lines`, those of `primitive` or the same lit, coloured at each point by the colours and opacities that its texture
/// coordinates show of the textures of `appearance`, and by the colours of its points, with the colours of its
/// material; the lines as they are where they have none of these. Loads the textures; those of `opacities` give the
/// opacity that they show.
TNodePtr<TAbstractGeometryNode> MakeColladaTexturedLines(const TColladaPrimitive& primitive,
                                                         TAbstractGeometryNode& lines,
                                                         const TAppearanceNode& appearance,
                                                         const TColladaOpacityTextures& opacities,
                                                         const TColladaDocument& document);

/// A <material> of Collada 1.3, which has its own parameters in place of an effect. Its lit material is appended to
/// `surfaces`.
TNodePtr<TAppearanceNode> ReadCollada13Material(TDOMElement material, const TColladaDocument& document,
                                                std::vector<TColladaAmbientSurface>& surfaces);

} // namespace tarn
