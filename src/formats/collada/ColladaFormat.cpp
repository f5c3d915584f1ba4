#include "formats/collada/ColladaFormat.h"

#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaScene.h"
#include "x3d/graph/RootNode.h"

namespace tarn {
namespace {

TColladaDocument ReadDocumentProperties(TDOMElement collada, std::string_view baseUrl)
{
    Check(collada.TagName() == "COLLADA", "Root node of Collada file must be <COLLADA>");
    if (!collada.HasAttribute("version"))
        ColladaWarning("<COLLADA> element misses \"version\" attribute");

    const std::string_view base = collada.AttributeStringDef("base");
    return {.BaseUrl = IsAbsoluteURI(base) ? base : baseUrl, .Version = collada.AttributeStringDef("version")};
}

TNodePtr<TX3DRootNode> LoadCollada(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    const TXMLDocument xml = ReadXMLFile(std::move(bytes), TXMLLines::Keep);
    const TDOMElement collada = xml.DocumentElement();
    const TColladaDocument document = ReadDocumentProperties(collada, baseUrl);

    auto root = MakeImportedRoot(document.BaseUrl);
    try {
        ReadColladaScenes(collada, document, TColladaLibraries(collada, document), *root);
    } catch (const EColladaNumbers& error) {
        throw EConvertError("{} at line {}", error.Message(), xml.LineOf(error.Element));
    }

    PutPreserve(root->Meta, "source", std::string(ExtractUriName(document.BaseUrl)));
    root->Meta["source-collada-version"] = document.Version;
    return root;
}

} // namespace

TModelFormat ColladaFormat()
{
    return {.MimeTypes = {"model/vnd.collada+xml"},
            .FileFilterName = "Collada (*.dae)",
            .Extensions = {".dae"},
            .OnLoad = LoadCollada};
}

} // namespace tarn
