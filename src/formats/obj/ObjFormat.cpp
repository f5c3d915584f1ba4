#include "formats/obj/ObjFormat.h"

#include "base/Log.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/obj/WavefrontModel.h"
#include "math/Color.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/ImportUtils.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing3d/TextureTransform3DNode.h"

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
    node->SetSpecularColor(material.SpecularColor);
    node->SetTransparency(OpacityToTransparency(material.Opacity));
    node->SetShininess(ShininessOfExponent(material.SpecularExponent));
    node->SetDiffuseTexture(MakeTexture(material.DiffuseTexture, baseUrl, material.Folder));
    node->SetNormalTexture(MakeTexture(material.NormalTexture, baseUrl, material.Folder));
    return node;
}

TNodePtr<TPhysicalMaterialNode> MakePhysicalMaterial(const TWavefrontMaterial& material, const std::string& baseUrl)
{
    auto node = MakeNode<TPhysicalMaterialNode>({}, baseUrl);
    node->SetBaseColor(material.DiffuseColor);
    node->SetTransparency(OpacityToTransparency(material.Opacity));
    node->SetBaseTexture(MakeTexture(material.DiffuseTexture, baseUrl, material.Folder));
    node->SetNormalTexture(MakeTexture(material.NormalTexture, baseUrl, material.Folder));
    node->SetMetallicRoughnessTexture(MakeTexture(material.RoughnessTexture, baseUrl, material.Folder));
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

/// The vertex lists that all shapes of a model share.
class TSharedVertices {
public:
    explicit TSharedVertices(TWavefrontModel& model)
    {
        FCoord->FdPoint.SetValue(std::move(model.Verts));
        FTexCoord->FdPoint.SetValue(std::move(model.TexCoords));
        FNormal->FdVector.SetValue(std::move(model.Normals));
    }

    TNodePtr<TIndexedFaceSetNode> MakeFaces(TWavefrontRun& run) const
    {
        auto faces = MakeNode<TIndexedFaceSetNode>();
        faces->SetCreaseAngle(NiceCreaseAngle);
        faces->SetConvex(false);
        faces->SetSolid(false);

        faces->SetCoord(FCoord);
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

private:
    TNodePtr<TCoordinateNode> FCoord = MakeNode<TCoordinateNode>("ObjCoordinates");
    TNodePtr<TTextureCoordinateNode> FTexCoord = MakeNode<TTextureCoordinateNode>("ObjTextureCoordinates");
    TNodePtr<TNormalNode> FNormal = MakeNode<TNormalNode>("ObjNormals");
};

TNodePtr<TX3DRootNode> LoadWavefrontOBJ(std::string_view bytes, const std::string& baseUrl,
                                        const TTarnSceneLoadOptions*)
{
    TWavefrontModel model = ReadWavefrontModel(bytes, baseUrl);
    const TSharedVertices vertices(model);

    std::vector<TNodePtr<TAppearanceNode>> appearances;
    for (const TWavefrontMaterial& material : model.Materials)
        appearances.push_back(MaterialToX3D(material, baseUrl));

    auto root = MakeImportedRoot(baseUrl);
    for (TWavefrontRun& run : model.Runs) {
        const auto appearance = run.Material ? appearances[*run.Material] : DefaultAppearance();
        root->FdChildren.Add(MakeShape(*vertices.MakeFaces(run), *appearance));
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
