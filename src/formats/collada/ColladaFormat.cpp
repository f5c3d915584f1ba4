#include "formats/collada/ColladaFormat.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaScene.h"
#include "x3d/graph/RootNode.h"

#include <algorithm>

namespace tarn {
namespace {

/// Animations are not read; a model that moves in the file is shown still, which the user must know.
void WarnOfAnimations(TDOMElement collada)
{
    size_t count = 0;
    for (const TDOMElement library : collada.ChildrenIterator()) {
        // Collada 1.3 has typed libraries.
        const std::string_view tag = library.TagName();
        if (tag == "library_animations" || (tag == "library" && library.AttributeStringDef("type") == "ANIMATION"))
            count += library.ChildrenIterator("animation").Count();
    }
    if (count != 0)
        ColladaWarning("{} {} not read: the model is shown without its motion", count,
                       count == 1 ? "animation (<animation>) is" : "animations (<animation>) are");
}

TColladaDocument ReadDocumentProperties(TDOMElement collada, std::string_view baseUrl)
{
    Check(collada.TagName() == "COLLADA", "Root node of Collada file must be <COLLADA>");
    if (!collada.HasAttribute("version"))
        ColladaWarning("<COLLADA> element misses \"version\" attribute");

    const std::string_view base = collada.AttributeStringDef("base");
    TColladaDocument document{.Url = baseUrl,
                              .BaseUrl = IsAbsoluteURI(base) ? base : baseUrl,
                              .Version = collada.AttributeStringDef("version"),
                              .Frame = ReadColladaFrame(collada)};
    // Without recursion, as the XML may nest deeper than the stack allows.
    std::vector<TDOMElement> ahead{collada};
    while (!ahead.empty()) {
        const TDOMElement element = ahead.back();
        ahead.pop_back();
        if (const auto id = element.TryAttributeString("id"))
            document.Elements.Add(*id, element);
        const size_t first = ahead.size();
        for (const TDOMElement child : element.ChildrenIterator())
            ahead.push_back(child);
        std::reverse(ahead.begin() + static_cast<ptrdiff_t>(first), ahead.end());
    }
    return document;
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

    WarnOfAnimations(collada);
    WarnOfNonFinite("Collada", document.NonFiniteNumbers);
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
