/*
 * Ties glTF import and export to the two model format descriptions that the engine loads and saves
 * by. Loading parses the bytes into a TGltf::TDocument, which ImportGltf turns into a node graph.
 * Saving goes the other way: DocumentToSave exports the graph, and a binary or JSON writer puts
 * the document into the stream.
 */
#include "formats/gltf/GltfFormat.h"

#include "base/stream/OutputStream.h"
#include "formats/gltf/document/Container.h"
#include "formats/gltf/document/JsonWriter.h"
#include "formats/gltf/document/Resources.h"
#include "formats/gltf/export/Export.h"
#include "formats/gltf/import/Import.h"
#include "x3d/load/ModelOptions.h"

namespace tarn {
namespace {

// Either switch is enough: options that say false do not override the global one, and null options
// leave the choice to it.
bool PhongMaterials(const TTarnSceneLoadOptions* options)
{
    return GltfMaterialsAsPhong || (options && options->GltfPhongMaterials);
}

TNodePtr<TX3DRootNode> LoadGltf(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions* options)
{
    return ImportGltf(TGltf::LoadDocument(std::move(bytes), baseUrl), PhongMaterials(options));
}

// The bytes are only viewed, not taken over as in LoadGltf, so the caller must keep them alive
// during the call.
TNodePtr<TX3DRootNode> LoadGltfInPlace(std::string_view bytes, const std::string& baseUrl,
                                       const TTarnSceneLoadOptions* options)
{
    return ImportGltf(TGltf::LoadDocumentInPlace(bytes, baseUrl), PhongMaterials(options));
}

TGltf::TDocument DocumentToSave(TX3DRootNode& root, const TTarnSceneSaveOptions* options)
{
    TGltf::TDocument document = ExportGltf(root);
    // Null options and an empty generator name both give the engine's own name.
    document.Asset.Generator = options && !options->Generator.empty() ? options->Generator : "Tarn Game Engine";
    return document;
}

void SaveGLTF_Binary(TX3DRootNode& root, TOutputStream& out, const TTarnSceneSaveOptions* options)
{
    TGltf::SaveToBinary(DocumentToSave(root, options), out);
}

void SaveGLTF_Json(TX3DRootNode& root, TOutputStream& out, const TTarnSceneSaveOptions* options)
{
    TGltf::TDocument document = DocumentToSave(root, options);
    // Must come before SaveToJSON: the JSON text is all that reaches the stream, so the buffers
    // have to travel inside it.
    for (TGltf::TBuffer& buffer : document.Buffers)
        TGltf::SetEmbeddedResourceData(buffer);
    out.Write(TGltf::SaveToJSON(document, options && options->GltfJsonFormatted));
}

} // namespace

TModelFormat GltfBinaryFormat()
{
    return {.MimeTypes = {"model/gltf-binary"},
            .FileFilterName = "glTF Binary (*.glb)",
            .Extensions = {".glb"},
            .OnLoad = LoadGltf,
            .OnSave = SaveGLTF_Binary,
            .OnLoadInPlace = LoadGltfInPlace};
}

TModelFormat GltfJsonFormat()
{
    return {.MimeTypes = {"model/gltf+json"},
            .FileFilterName = "glTF JSON (*.gltf)",
            .Extensions = {".gltf"},
            .OnLoad = LoadGltf,
            .OnSave = SaveGLTF_Json,
            .OnLoadInPlace = LoadGltfInPlace};
}

} // namespace tarn
