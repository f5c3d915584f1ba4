#pragma once

#include "formats/collada/ColladaEffect.h"
#include "formats/collada/ColladaGeometry.h"
#include "formats/collada/ColladaOpacity.h"
#include "formats/collada/ColladaSource.h"

#include <map>
#include <tuple>

namespace tarn {

class TColladaLibraries;

/// The sets of texture coordinates that an instance binds to the textures of a material: that of its colour, and
/// that of its opacity where the opacity's texture names other coordinates. An unbound set is the primitive's first.
struct TColladaTexCoordSets {
    std::optional<int32_t> Color;
    bool OwnOpacity = false;
    std::optional<int32_t> Opacity;
};

/// Of a skin only the placing of its geometry is read, which shows it in its bind pose. A morph whose weights no
/// animation changes is the shape that they weigh; one whose weights move shows its base mesh.
struct TColladaController {
    /// The id of the geometry, or of the controller that makes it, such as a morph under a skin.
    std::string_view Source;
    /// Those of the file that `Source` is in, when that is another.
    const TColladaLibraries* SourceLibraries = nullptr;
    std::optional<TMatrix4> BoundShapeMatrix;
    /// The shape that a morph's fixed weights give.
    std::optional<TColladaGeometry> Morphed;
};

/// All that the nodes of a document can instantiate, except other nodes.
class TColladaLibraries {
public:
    TColladaLibraries(TDOMElement collada, const TColladaDocument& document);

    /// The images, the textures of the effects.
    const TColladaTextures& Images() const { return FImages; }
    const TColladaIds<TColladaGeometry>& Geometries() const { return FGeometries; }
    const TColladaIds<TColladaController>& Controllers() const { return FControllers; }
    /// The geometry that a controller shows, through the controllers that it is made of; null, after a warning, when
    /// there is none.
    const TColladaGeometry* ControlledGeometry(const TColladaController& controller) const;
    /// The <camera> elements, of which each instance makes its own viewpoint.
    const TColladaIds<TDOMElement>& Cameras() const { return FCameras; }
    const TColladaIds<TNodeRef>& Lights() const { return FLights; }

    /// The appearance that an instance binds to the material of a primitive. Null for an empty name and, after a
    /// warning, for an unknown one.
    /// A name that the instance does not bind is a material of `unbound`: of the file of the geometry.
    TNodePtr<TAppearanceNode> MaterialToX3D(std::string_view name, TDOMElement instance,
                                            const TColladaLibraries& unbound) const;

    /// Those of `file`, or these for none.
    const TColladaLibraries& Of(const TColladaFile* file) const;

    /// The sets of texture coordinates that `instance` binds to the textures of `appearance`, the appearance of the
    /// material named `name` in the primitive, where it binds them. `unbound` are the libraries of the geometry's file.
    TColladaTexCoordSets TexCoordSetsFor(std::string_view name, TDOMElement instance,
                                         const TNodePtr<TAppearanceNode>& appearance,
                                         const TColladaLibraries& unbound) const;

    /// The primitive number `index` of the geometry `id`, read with the texture coordinates of `sets` where it has
    /// them and reads others, else as it is in `geometry`. Where the opacity's set is another than the colour's, the
    /// faces hold both, the colour's first.
    const TColladaPrimitive& PrimitiveFor(std::string_view id, const TColladaGeometry& geometry, size_t index,
                                          const TColladaTexCoordSets& sets) const;

    /// Whether the effects of the file mean <transparency> as Collada does, as an opacity: where one writes 1 for an
    /// opaque surface. Exporters that mean it as a transparency write 0 for an opaque surface instead.
    bool FactorIsOpacity() const { return FFactorIsOpacity; }

    /// The lit materials of the effects, and that of faces without a material.
    const std::vector<TColladaAmbientSurface>& AmbientSurfaces() const { return FAmbientSurfaces; }
    void AddUnboundSurface(const TNodePtr<TMaterialNode>& material) const
    {
        FAmbientSurfaces.push_back({.Material = material, .Diffuse = true, .Unbound = true});
    }

    /// The appearance of lines bound to `appearance`: lines without normals are not lit, and show the colour of an
    /// unlit material; `lit` lines show its material. Lines of a null appearance are not lit either, and show white.
    /// Each is drawn as thin as lines can be.
    TNodePtr<TAppearanceNode> LinesAppearance(const TNodePtr<TAppearanceNode>& appearance, bool lit) const;
    /// The geometry of `primitive` in `appearance`, the appearance bound to it before it is made that of lines: lines
    /// are coloured by its textures and the colours of their points, once for each pair.
    TNodePtr<TAbstractGeometryNode> GeometryIn(const TColladaPrimitive& primitive,
                                               const TNodePtr<TAppearanceNode>& appearance) const;

private:
    /// That of one set of texture coordinates.
    const TColladaPrimitive& PrimitiveFor(std::string_view id, const TColladaGeometry& geometry, size_t index,
                                          std::optional<int32_t> set) const;

    using TItemReader = void (TColladaLibraries::*)(TDOMElement item, std::string_view id);

    void ReadLibrary(TDOMElement library);
    void ReadItems(TDOMElement library, std::string_view tagName, TItemReader read);

    void ReadImage(TDOMElement image, std::string_view id);
    void ReadEffectImages(TDOMElement effect, std::string_view id);
    void ReadEffect(TDOMElement effect, std::string_view id);
    void ReadMaterial(TDOMElement material, std::string_view id);
    void ReadGeometry(TDOMElement geometry, std::string_view id);
    void ReadController(TDOMElement controller, std::string_view id);
    /// The shape of a morph whose weights no animation changes, once all geometries are read; none for any other.
    std::optional<TColladaGeometry> ReadFixedMorph(TDOMElement morph, std::string_view id) const;
    /// The source of the input of `semantic` of the points of the geometry `id`, or none.
    std::optional<TColladaSource> VerticesSource(std::string_view id, std::string_view semantic) const;
    /// Whether the points of the geometry `id`, or of that which the morph `id` morphs, hold an input of `semantic`.
    bool VerticesHold(std::string_view id, std::string_view semantic) const;
    void ReadCamera(TDOMElement camera, std::string_view id);
    void ReadLight(TDOMElement light, std::string_view id);

    const TColladaDocument& FDocument;
    bool FFactorIsOpacity = false;
    TColladaTextures FImages;
    TColladaIds<TColladaEffect> FEffects;
    TColladaIds<TNodePtr<TAppearanceNode>> FMaterials;
    TColladaIds<TColladaGeometry> FGeometries;
    TColladaIds<TColladaController> FControllers;
    TColladaIds<TDOMElement> FCameras;
    TColladaIds<TNodeRef> FLights;
    /// Over all the geometries, which are told of together.
    TFaceCheck FLeftOutFaces;
    TFaceCheck FLeftOutLines;
    size_t FWithoutOutline = 0;
    size_t FSmallHoles = 0;
    size_t FHolesOutside = 0;
    size_t FMorphs = 0;
    /// Effects add to it as they make materials, also those of the materials that set their parameters.
    mutable std::vector<TColladaAmbientSurface> FAmbientSurfaces;
    mutable std::map<std::pair<const TAppearanceNode*, bool>, TNodePtr<TAppearanceNode>> FLinesAppearances;
    mutable std::map<std::pair<const TAbstractGeometryNode*, const TAppearanceNode*>, TNodePtr<TAbstractGeometryNode>>
        FTexturedLines;
    mutable std::unordered_map<const TAppearanceNode*, std::string_view> FTexCoordNames;
    /// Of appearances whose opacity's texture names other coordinates than their colour's, those names.
    mutable std::unordered_map<const TAppearanceNode*, std::string_view> FOpacityTexCoordNames;
    /// The textures of <transparent> whose opacity X3D takes from an alpha of its own, made once for all effects.
    mutable TColladaOpacityTextures FOpacityTextures;
    /// The geometries read again with another set of texture coordinates, by their id and the set.
    mutable std::map<std::pair<std::string_view, int32_t>, TColladaGeometry> FOtherTexCoords;
    /// Primitives that hold the coordinates of two sets, by the id of the geometry, the number of the primitive and
    /// the sets of the colour and the opacity.
    mutable std::map<std::tuple<std::string_view, size_t, std::optional<int32_t>, std::optional<int32_t>>,
                     TColladaPrimitive>
        FTwoTexCoords;
    /// The first step of the target of every channel of the animations: the id of what they change.
    std::unordered_set<std::string_view> FAnimated;
    /// Morphs, by the id of their controller, that may have fixed weights.
    std::vector<std::pair<std::string_view, TDOMElement>> FMorphElements;
    size_t FBreps = 0;

    friend class TColladaEffect;
};

} // namespace tarn
