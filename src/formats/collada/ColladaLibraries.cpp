#include "formats/collada/ColladaLibraries.h"

#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaCamerasAndLights.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

namespace tarn {
namespace {

std::string ReadImageUrl(TDOMElement image)
{
    const auto from = image.TryChild("init_from");
    if (!from)
        return {};
    // Collada 1.5 wraps the URL in one more element.
    return std::string(Trim(from->TryChild("ref").value_or(*from).TextContent()));
}

} // namespace

TColladaLibraries::TColladaLibraries(TDOMElement collada, const TColladaDocument& document) : FDocument(document)
{
    // Materials need the effects, and those the images, wherever they stand in the file.
    if (const auto images = collada.TryChild("library_images"))
        ReadItems(*images, "image", &TColladaLibraries::ReadImage);
    if (const auto effects = collada.TryChild("library_effects"))
        ReadItems(*effects, "effect", &TColladaLibraries::ReadEffect);

    for (const TDOMElement child : collada.ChildrenIterator())
        ReadLibrary(child);

    WarnOfFacesLeftOut("Collada", FLeftOutFaces);
    WarnOfFacesLeftOut("Collada", FLeftOutLines, {.Face = "line"});
    if (FWithHoles > 0)
        ColladaWarning("Left out {} polygon{} with holes (<ph>), which {} not read", FWithHoles,
                       FWithHoles == 1 ? "" : "s", FWithHoles == 1 ? "is" : "are");
}

void TColladaLibraries::ReadLibrary(TDOMElement library)
{
    const std::string_view tag = library.TagName();
    const std::string_view type = tag == "library" ? library.AttributeStringDef("type") : "";

    if (tag == "library_materials" || type == "MATERIAL")
        ReadItems(library, "material", &TColladaLibraries::ReadMaterial);
    else if (tag == "library_geometries" || type == "GEOMETRY")
        ReadItems(library, "geometry", &TColladaLibraries::ReadGeometry);
    else if (tag == "library_controllers")
        ReadItems(library, "controller", &TColladaLibraries::ReadController);
    else if (tag == "library_cameras")
        ReadItems(library, "camera", &TColladaLibraries::ReadCamera);
    else if (tag == "library_lights")
        ReadItems(library, "light", &TColladaLibraries::ReadLight);
}

void TColladaLibraries::ReadItems(TDOMElement library, std::string_view tagName, TItemReader read)
{
    for (const TDOMElement item : library.ChildrenIterator(tagName))
        (this->*read)(item, item.AttributeStringDef("id"));
}

void TColladaLibraries::ReadImage(TDOMElement image, std::string_view id)
{
    if (id.empty())
        return;

    const auto texture = FDocument.Make<TImageTextureNode>(id);
    if (const std::string url = ReadImageUrl(image); !url.empty())
        texture->FdUrl.SetValue({url});
    FImages.Add(id, texture);
}

void TColladaLibraries::ReadEffect(TDOMElement effect, std::string_view id)
{
    FEffects.Add(id, ReadColladaEffect(effect, FImages, FDocument));
}

void TColladaLibraries::ReadMaterial(TDOMElement material, std::string_view id)
{
    if (!FDocument.Is14())
        return FMaterials.Replace(id, ReadCollada13Material(material, FDocument));

    const auto instance = material.TryChild("instance_effect");
    const auto effectId = instance ? TryReferencedId(*instance, "url") : std::nullopt;
    if (id.empty() || !effectId)
        return;

    if (const auto* effect = FEffects.Find(*effectId))
        FMaterials.Replace(id, *effect);
    else
        ColladaWarning("Material \"{}\" references non-existing effect \"{}\"", id, *effectId);
}

void TColladaLibraries::ReadGeometry(TDOMElement geometry, std::string_view id)
{
    TColladaGeometry primitives = ReadColladaGeometry(geometry, FDocument);
    for (const TColladaPrimitive& primitive : primitives) {
        FLeftOutFaces += primitive.LeftOutFaces;
        FLeftOutLines += primitive.LeftOutLines;
        FWithHoles += primitive.WithHoles;
    }
    FGeometries.Add(id, std::move(primitives));
}

void TColladaLibraries::ReadController(TDOMElement controller, std::string_view id)
{
    TColladaController result;
    if (const auto skin = controller.TryChild("skin")) {
        result.Source = ReferencedId(*skin, "source");
        if (const auto matrix = skin->TryChild("bind_shape_matrix"))
            result.BoundShapeMatrix = ReadColladaMatrix(*matrix);
    }
    FControllers.Add(id, result);
}

void TColladaLibraries::ReadCamera(TDOMElement camera, std::string_view id)
{
    if (!id.empty())
        FCameras.Add(id, ReadColladaCamera(camera, FDocument));
}

void TColladaLibraries::ReadLight(TDOMElement light, std::string_view id)
{
    if (const TNodeRef node = id.empty() ? nullptr : ReadColladaLight(light, FDocument))
        FLights.Add(id, node);
}

TNodePtr<TAppearanceNode> TColladaLibraries::MaterialToX3D(std::string_view name, TDOMElement instance) const
{
    if (name.empty())
        return nullptr;

    if (const auto bindings = TryDescendant(instance, {"bind_material", "technique_common"}))
        for (const TDOMElement binding : bindings->ChildrenIterator("instance_material"))
            if (binding.TryAttributeString("symbol") == name && binding.HasAttribute("target"))
                name = ReferencedId(binding, "target");

    if (const auto* appearance = FMaterials.Find(name))
        return *appearance;
    ColladaWarning("Referencing non-existing material name \"{}\"", name);
    return nullptr;
}

} // namespace tarn
