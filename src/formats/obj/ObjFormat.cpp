#include "formats/obj/ObjFormat.h"

#include "base/Log.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/obj/WavefrontModel.h"
#include "math/Color.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/ImportUtils.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing3d/TextureTransform3DNode.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace tarn {
namespace {

/// A material library in another folder has its textures beside it; some models have them beside the model instead.
std::string TextureUrl(const std::string& baseUrl, const std::string& folder, std::string_view name)
{
    if (!folder.empty())
        if (const auto found = TrySearchTextureFile(CombineUri(baseUrl, folder), name))
            return folder + *found;
    return SearchTextureFile(baseUrl, name);
}

TNodePtr<TImageTextureNode> MakeTexture(const TWavefrontTexture& texture, const std::string& baseUrl,
                                        const std::string& folder)
{
    if (texture.URL.empty())
        return nullptr;

    auto node = MakeNode<TImageTextureNode>({}, baseUrl);
    node->FdUrl.SetValue({TextureUrl(baseUrl, folder, texture.URL)});
    node->SetRepeatS(!texture.Clamp);
    node->SetRepeatT(!texture.Clamp);
    return node;
}

bool SameTransform(const TWavefrontTexture& a, const TWavefrontTexture& b)
{
    return a.Scale == b.Scale && a.Offset == b.Offset;
}

/// An appearance has one transformation for all its textures; it takes that of the diffuse one.
TNodePtr<TTextureTransform3DNode> MakeTextureTransform(const TWavefrontMaterial& material)
{
    const TWavefrontTexture& diffuse = material.DiffuseTexture;
    if (diffuse.URL.empty() || SameTransform(diffuse, TWavefrontTexture()))
        return nullptr;

    if (!material.NormalTexture.URL.empty() && !SameTransform(diffuse, material.NormalTexture))
        WritelnWarning("OBJ texture transformation that differs for diffuse and normalMap is not supported; we will "
                       "apply the same transformation for diffuse and normalMap.");

    auto transform = MakeNode<TTextureTransform3DNode>();
    transform->SetScale(diffuse.Scale);
    transform->SetTranslation(diffuse.Offset);
    return transform;
}

TNodePtr<TMaterialNode> MakePhongMaterial(const TWavefrontMaterial& material, const std::string& baseUrl)
{
    auto node = MakeNode<TMaterialNode>({}, baseUrl);
    node->SetAmbientIntensity(AmbientIntensity(material.AmbientColor, material.DiffuseColor));
    node->SetDiffuseColor(material.DiffuseColor);
    node->SetSpecularColor(material.Highlights ? material.SpecularColor : TVector3());
    node->SetEmissiveColor(material.EmissiveColor);
    node->SetTransparency(OpacityToTransparency(material.Opacity));
    node->SetShininess(ShininessOfExponent(material.SpecularExponent));
    node->SetDiffuseTexture(MakeTexture(material.DiffuseTexture, baseUrl, material.Folder));
    node->SetEmissiveTexture(MakeTexture(material.EmissiveTexture, baseUrl, material.Folder));
    node->SetNormalTexture(MakeTexture(material.NormalTexture, baseUrl, material.Folder));
    node->SetNormalScale(material.NormalTexture.BumpMultiplier);
    return node;
}

TNodePtr<TPhysicalMaterialNode> MakePhysicalMaterial(const TWavefrontMaterial& material, const std::string& baseUrl)
{
    auto node = MakeNode<TPhysicalMaterialNode>({}, baseUrl);
    node->SetBaseColor(material.DiffuseColor);
    node->SetEmissiveColor(material.EmissiveColor);
    node->SetTransparency(OpacityToTransparency(material.Opacity));
    if (material.Roughness)
        node->SetRoughness(std::max(*material.Roughness, 0.0f));
    if (material.Metallic)
        node->SetMetallic(std::max(*material.Metallic, 0.0f));
    node->SetBaseTexture(MakeTexture(material.DiffuseTexture, baseUrl, material.Folder));
    node->SetEmissiveTexture(MakeTexture(material.EmissiveTexture, baseUrl, material.Folder));
    node->SetNormalTexture(MakeTexture(material.NormalTexture, baseUrl, material.Folder));
    node->SetNormalScale(material.NormalTexture.BumpMultiplier);
    // One texture holds both; a file that gives one of them has it there.
    const TWavefrontTexture& metallicRoughness =
        material.RoughnessTexture.URL.empty() ? material.MetallicTexture : material.RoughnessTexture;
    node->SetMetallicRoughnessTexture(MakeTexture(metallicRoughness, baseUrl, material.Folder));
    return node;
}

TNodePtr<TAppearanceNode> MaterialToX3D(const TWavefrontMaterial& material, const std::string& baseUrl)
{
    auto appearance = MakeNode<TAppearanceNode>("Material_" + material.Name, baseUrl);
    if (ObjMaterialsAsPhong)
        appearance->SetMaterial(MakePhongMaterial(material, baseUrl));
    else
        appearance->SetMaterial(MakePhysicalMaterial(material, baseUrl));
    appearance->SetTextureTransform(MakeTextureTransform(material));
    return appearance;
}

TNodePtr<TAppearanceNode> DefaultAppearance()
{
    auto appearance = MakeDefaultAppearance();
    if (!ObjMaterialsAsPhong)
        appearance->SetMaterial(MakeNode<TPhysicalMaterialNode>());
    return appearance;
}

/// Lines and points have no side to be lit: they are drawn in the diffuse colour of their material, as its faces
/// look in the light. Without a material, that of a material that gives nothing.
TNodePtr<TAppearanceNode> UnlitAppearance(const TWavefrontMaterial* material, const std::string& baseUrl)
{
    const TWavefrontMaterial& colors = material ? *material : TWavefrontMaterial();
    auto unlit = MakeNode<TUnlitMaterialNode>({}, baseUrl);
    unlit->SetEmissiveColor(colors.DiffuseColor);
    unlit->SetTransparency(OpacityToTransparency(colors.Opacity));
    auto appearance = MakeNode<TAppearanceNode>(material ? "UnlitMaterial_" + material->Name : std::string(), baseUrl);
    appearance->SetMaterial(unlit);
    return appearance;
}

/// The vertex lists that all shapes of a model share.
class TSharedVertices {
public:
    explicit TSharedVertices(TWavefrontModel& model)
    {
        FCoord->FdPoint.SetValue(std::move(model.Verts));
        FTexCoord->FdPoint.SetValue(std::move(model.TexCoords));
        FNormal->FdVector.SetValue(std::move(model.Normals));
        if (!model.Colors.empty()) {
            FColored.reserve(model.Colors.size());
            for (TVector3& color : model.Colors) {
                FColored.push_back(color != NoVertexColor);
                if (!FColored.back())
                    color = {1, 1, 1};
            }
            FColor = MakeNode<TColorNode>("ObjColors");
            FColor->FdColor.SetValue(std::move(model.Colors));
        }
    }

    TNodePtr<TAbstractGeometryNode> MakeGeometry(TWavefrontRun& run) const
    {
        switch (run.Element) {
        case TWavefrontElement::Faces: return MakeFaces(run);
        case TWavefrontElement::Lines: return MakeLines(run);
        case TWavefrontElement::Points: return MakePoints(run);
        }
        return nullptr;
    }

    /// Whether a vertex of the run has a colour of its own: then the run is drawn in the colours of its vertices, and a
    /// vertex of it that has none is white. A run of no vertex of a colour is drawn in its material.
    bool Colored(const TWavefrontRun& run) const
    {
        return FColor &&
               std::ranges::any_of(run.VertIndices, [this](int32_t index) { return index >= 0 && FColored[index]; });
    }

private:
    TNodePtr<TColorNode> ColorFor(const TWavefrontRun& run) const { return Colored(run) ? FColor : nullptr; }

    TNodePtr<TIndexedFaceSetNode> MakeFaces(TWavefrontRun& run) const
    {
        auto faces = MakeNode<TIndexedFaceSetNode>();
        faces->SetCreaseAngle(NiceCreaseAngle);
        faces->SetConvex(false);
        faces->SetSolid(false);

        faces->SetCoord(FCoord);
        faces->SetColor(ColorFor(run));
        faces->FdCoordIndex.SetValue(std::move(run.VertIndices));
        if (!run.TexCoordIndices.empty()) {
            faces->SetTexCoord(FTexCoord);
            faces->FdTexCoordIndex.SetValue(std::move(run.TexCoordIndices));
        }
        if (!run.NormalIndices.empty()) {
            faces->SetNormal(FNormal);
            faces->FdNormalIndex.SetValue(std::move(run.NormalIndices));
        }
        return faces;
    }

    TNodePtr<TIndexedLineSetNode> MakeLines(TWavefrontRun& run) const
    {
        auto lines = MakeNode<TIndexedLineSetNode>();
        lines->SetCoord(FCoord);
        lines->SetColor(ColorFor(run));
        lines->FdCoordIndex.SetValue(std::move(run.VertIndices));
        return lines;
    }

    /// A set of points names no vertices: it has its own.
    TNodePtr<TPointSetNode> MakePoints(const TWavefrontRun& run) const
    {
        const std::vector<TVector3>& verts = FCoord->FdPoint.Items();
        const bool colored = ColorFor(run) != nullptr;
        std::vector<TVector3> points;
        std::vector<TVector3> colors;
        for (const int32_t index : run.VertIndices)
            if (index >= 0) {
                points.push_back(verts[index]);
                if (colored)
                    colors.push_back(FColor->FdColor.Items()[index]);
            }

        auto set = MakeNode<TPointSetNode>();
        auto coord = MakeNode<TCoordinateNode>();
        coord->FdPoint.SetValue(std::move(points));
        set->SetCoord(coord);
        if (colored) {
            auto color = MakeNode<TColorNode>();
            color->FdColor.SetValue(std::move(colors));
            set->SetColor(color);
        }
        return set;
    }

    TNodePtr<TCoordinateNode> FCoord = MakeNode<TCoordinateNode>("ObjCoordinates");
    TNodePtr<TTextureCoordinateNode> FTexCoord = MakeNode<TTextureCoordinateNode>("ObjTextureCoordinates");
    TNodePtr<TNormalNode> FNormal = MakeNode<TNormalNode>("ObjNormals");
    TNodePtr<TColorNode> FColor;
    std::vector<bool> FColored;
};

/// The runs as shapes draw them. The lines of a material, and its points, are one set wherever in the file they come;
/// faces go on past them, so that a file that switches between faces and lines makes one shape of each, not one of each
/// run. Faces of another material or kind between them keep two runs of faces apart, as they are drawn in turn, and
/// so do the faces that the reader has parted for what they lost.
std::vector<TWavefrontRun> JoinRuns(std::vector<TWavefrontRun> runs, const TSharedVertices& vertices)
{
    using TKey = std::tuple<TWavefrontElement, size_t, bool, bool, bool>;
    struct THash {
        size_t operator()(const TKey& key) const
        {
            const auto& [element, material, texCoords, normals, colored] = key;
            return std::hash<size_t>()(material) * 31 + size_t(element) * 8 + size_t(texCoords) * 4 +
                   size_t(normals) * 2 + size_t(colored);
        }
    };
    std::vector<TWavefrontRun> joined;
    std::unordered_map<TKey, size_t, THash> linesAndPoints;
    std::optional<size_t> lastFaces;
    std::optional<TKey> lastFacesKey;
    bool afterFaces = false;
    for (TWavefrontRun& run : runs) {
        // A run without a material has the highest number, which no material has.
        const TKey key{run.Element, run.Material.value_or(SIZE_MAX), !run.TexCoordIndices.empty(),
                       !run.NormalIndices.empty(), vertices.Colored(run)};
        std::optional<size_t> into;
        if (run.Element != TWavefrontElement::Faces) {
            if (const auto found = linesAndPoints.find(key); found != linesAndPoints.end())
                into = found->second;
            else
                linesAndPoints.emplace(key, joined.size());
        } else if (!afterFaces && lastFacesKey == key) {
            into = lastFaces;
        } else {
            lastFaces = joined.size();
            lastFacesKey = key;
        }
        afterFaces = run.Element == TWavefrontElement::Faces;
        if (!into) {
            joined.push_back(std::move(run));
            continue;
        }
        TWavefrontRun& target = joined[*into];
        AddRange(target.VertIndices, std::exchange(run.VertIndices, {}));
        AddRange(target.TexCoordIndices, std::exchange(run.TexCoordIndices, {}));
        AddRange(target.NormalIndices, std::exchange(run.NormalIndices, {}));
    }
    return joined;
}

TNodePtr<TX3DRootNode> LoadWavefrontOBJ(std::string_view bytes, const std::string& baseUrl,
                                        const TTarnSceneLoadOptions*)
{
    TWavefrontModel model = ReadWavefrontModel(bytes, baseUrl);
    const TSharedVertices vertices(model);

    std::vector<TNodePtr<TAppearanceNode>> appearances;
    for (const TWavefrontMaterial& material : model.Materials)
        appearances.push_back(MaterialToX3D(material, baseUrl));
    // Made for the materials of lines and points only.
    std::vector<TNodePtr<TAppearanceNode>> unlitAppearances(model.Materials.size());

    auto root = MakeImportedRoot(baseUrl);
    for (TWavefrontRun& run : JoinRuns(std::move(model.Runs), vertices)) {
        TNodePtr<TAppearanceNode> appearance;
        if (run.Element == TWavefrontElement::Faces)
            appearance = run.Material ? appearances[*run.Material] : DefaultAppearance();
        else if (!run.Material)
            appearance = UnlitAppearance(nullptr, baseUrl);
        else {
            TNodePtr<TAppearanceNode>& unlit = unlitAppearances[*run.Material];
            if (!unlit)
                unlit = UnlitAppearance(&model.Materials[*run.Material], baseUrl);
            appearance = unlit;
        }
        root->FdChildren.Add(MakeShape(*vertices.MakeGeometry(run), *appearance));
    }
    return root;
}

} // namespace

TModelFormat ObjFormat()
{
    return {.MimeTypes = {"application/x-wavefront-obj"},
            .FileFilterName = "Wavefront (*.obj)",
            .Extensions = {".obj"},
            .OnLoad = LoadInMemory<LoadWavefrontOBJ>,
            .OnLoadInPlace = LoadWavefrontOBJ};
}

} // namespace tarn
