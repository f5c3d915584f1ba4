/*
 * Registers ifcJSON as a model format through two callbacks: loading goes from bytes by way of a
 * JSON document and an IFC model to an X3D graph, and saving goes from a graph to a new model and
 * its text.
 */
#include "formats/ifc/IfcFormat.h"

#include "base/json/JsonDocument.h"
#include "base/url/MimeTypes.h"
#include "formats/ifc/IfcJsonReader.h"
#include "formats/ifc/IfcJsonWriter.h"
#include "formats/ifc/IfcToX3D.h"
#include "formats/ifc/X3DToIfc.h"
#include "x3d/graph/RootNode.h"

namespace tarn {
namespace {

constexpr std::string_view MimeType = "application/x-ifc-json";

TNodePtr<TX3DRootNode> LoadIfc(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    // The text and its document go before the graph is made, which would otherwise need room beside them.
    const std::unique_ptr<TIfcFile> file =
        IfcJsonLoad(TJsonDocument::Parse(std::exchange(bytes, {}), TJsonModeFlag::Comments, TJsonEncoding::UTF8));
    // The model is freed on return, so the graph must not hold on to its entities.
    return IfcToX3D(*file, baseUrl);
}

void SaveIfc(TX3DRootNode& root, TOutputStream& out, const TTarnSceneSaveOptions*)
{
    IfcJsonSave(*X3DToIfc(root), out);
}

} // namespace

void RegisterIfcJsonFormat()
{
    RegisterModelFormat({.MimeTypes = {std::string(MimeType)},
                         .FileFilterName = "IFC (*.ifcjson)",
                         .Extensions = {".ifcjson"},
                         .OnLoad = LoadIfc,
                         .OnSave = SaveIfc});
    // The key has its dot, as in `.Extensions`.
    UriMimeExtensions()[".ifcjson"] = MimeType;
}

} // namespace tarn
