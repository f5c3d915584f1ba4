#include "formats/collada/ColladaLibraries.h"

#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaCamerasAndLights.h"
#include "formats/collada/ColladaFiles.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

namespace tarn {
TColladaLibraries::TColladaLibraries(TDOMElement collada, const TColladaDocument& document) : FDocument(document)
{
    // Materials need the effects, and those the images, wherever they stand in the file; a file may have several
    // libraries of each.
    for (const TDOMElement images : collada.ChildrenIterator("library_images"))
        ReadItems(images, "image", &TColladaLibraries::ReadImage);
    for (const TDOMElement effects : collada.ChildrenIterator("library_effects"))
        ReadItems(effects, "effect", &TColladaLibraries::ReadEffectImages);
    for (const TDOMElement effects : collada.ChildrenIterator("library_effects"))
        ReadItems(effects, "effect", &TColladaLibraries::ReadEffect);

    for (const TDOMElement child : collada.ChildrenIterator())
        ReadLibrary(child);

    WarnOfFacesLeftOut("Collada", FLeftOutFaces);
    WarnOfFacesLeftOut("Collada", FLeftOutLines, {.Face = "line"});
    if (FMorphs > 0)
        ColladaWarning("Morphing is not applied: {} morph controller{} (<morph>) show{} {} base mesh", FMorphs,
                       FMorphs == 1 ? "" : "s", FMorphs == 1 ? "s" : "", FMorphs == 1 ? "its" : "their");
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

    FImages.Add(id, ReadColladaImage(image, FDocument));
}

void TColladaLibraries::ReadEffectImages(TDOMElement effect, std::string_view)
{
    // Collada 1.4 lets an effect, its profile and its technique declare images of their own, which are named by
    // their ids as those of the library are.
    ReadItems(effect, "image", &TColladaLibraries::ReadImage);
    if (const auto profile = effect.TryChild("profile_COMMON")) {
        ReadItems(*profile, "image", &TColladaLibraries::ReadImage);
        for (const TDOMElement technique : profile->ChildrenIterator("technique"))
            ReadItems(technique, "image", &TColladaLibraries::ReadImage);
    }
}

void TColladaLibraries::ReadEffect(TDOMElement effect, std::string_view id)
{
    FEffects.Add(id, TColladaEffect(effect, id, *this, FDocument));
}

void TColladaLibraries::ReadMaterial(TDOMElement material, std::string_view id)
{
    if (!FDocument.Is14())
        return FMaterials.Replace(id, ReadCollada13Material(material, FDocument));

    const auto instance = material.TryChild("instance_effect");
    if (id.empty() || !instance)
        return;
    const auto effect = ReadReference(*instance, "url", FDocument);
    if (!effect)
        return;

    const TColladaEffect* found = Of(effect->File).FEffects.Find(effect->Id);
    if (!found)
        ColladaWarning("Material \"{}\" references non-existing effect \"{}\"", id, effect->Id);
    else
        FMaterials.Replace(id, found->AppearanceFor(*instance, id));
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
    const auto readSource = [&](TDOMElement element) {
        if (const auto source = ReadReferenceOrId(element, "source", FDocument)) {
            result.Source = source->Id;
            result.SourceLibraries = source->File ? &Of(source->File) : nullptr;
        }
    };
    if (const auto skin = controller.TryChild("skin")) {
        readSource(*skin);
        if (const auto matrix = skin->TryChild("bind_shape_matrix"))
            result.BoundShapeMatrix = ReadColladaMatrix(*matrix);
    } else if (const auto morph = controller.TryChild("morph")) {
        readSource(*morph);
        ++FMorphs;
        morph->MarkAllRead();
    }
    FControllers.Add(id, result);
}

const TColladaGeometry* TColladaLibraries::ControlledGeometry(const TColladaController& controller) const
{
    // A skin may be made of a morph, which is made of a geometry; a file may also make a controller of itself.
    constexpr int MaxControllers = 64;
    const TColladaController* current = &controller;
    const TColladaLibraries* libraries = this;
    for (int i = 0; i < MaxControllers && current; ++i) {
        if (current->SourceLibraries)
            libraries = current->SourceLibraries;
        if (const TColladaGeometry* geometry = libraries->FGeometries.Find(current->Source))
            return geometry;
        current = libraries->FControllers.Find(current->Source);
    }
    ColladaWarning("<controller> references non-existing <geometry> element \"{}\"", controller.Source);
    return nullptr;
}

void TColladaLibraries::ReadCamera(TDOMElement camera, std::string_view id)
{
    if (!id.empty())
        FCameras.Add(id, camera);
}

void TColladaLibraries::ReadLight(TDOMElement light, std::string_view id)
{
    if (const TNodeRef node = id.empty() ? nullptr : ReadColladaLight(light, FDocument))
        FLights.Add(id, node);
}

const TColladaLibraries& TColladaLibraries::Of(const TColladaFile* file) const
{
    return file ? *file->Libraries : *this;
}

TNodePtr<TAppearanceNode> TColladaLibraries::MaterialToX3D(std::string_view name, TDOMElement instance,
                                                           const TColladaLibraries& unbound) const
{
    if (name.empty())
        return nullptr;

    const TColladaLibraries* libraries = &unbound;
    if (const auto bindings = TryDescendant(instance, {"bind_material", "technique_common"}))
        for (const TDOMElement binding : bindings->ChildrenIterator("instance_material"))
            if (binding.TryAttributeString("symbol") == name && binding.HasAttribute("target")) {
                const auto target = ReadReferenceOrId(binding, "target", FDocument);
                if (!target)
                    return nullptr;
                name = target->Id;
                libraries = &Of(target->File);
            }

    if (const auto* appearance = libraries->FMaterials.Find(name))
        return *appearance;
    ColladaWarning("Referencing non-existing material name \"{}\"", name);
    return nullptr;
}

} // namespace tarn
