#include "formats/collada/ColladaFormat.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaScene.h"
#include "x3d/graph/RootNode.h"

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

/// A file says in its <asset> which axis is up and how long its unit is. What cannot be used warns, and leaves Y up
/// and metres.
TColladaFrame ReadFrame(TDOMElement collada)
{
    TColladaFrame frame;
    const auto asset = collada.TryChild("asset");
    if (!asset)
        return frame;

    constexpr float quarterTurn = std::numbers::pi_v<float> / 2;
    if (const auto upAxis = asset->TryChild("up_axis")) {
        const std::string_view axis = Trim(upAxis->TextData());
        if (axis == "Z_UP")
            frame.Rotation = TVector4(1, 0, 0, -quarterTurn);
        else if (axis == "X_UP")
            frame.Rotation = TVector4(0, 0, 1, quarterTurn);
        else if (axis != "Y_UP")
            ColladaWarning("Unknown <up_axis> \"{}\", Y is up", axis);
    }

    if (const auto unit = asset->TryChild("unit"); unit && unit->HasAttribute("meter")) {
        const std::string_view meter = unit->AttributeStringDef("meter");
        const std::optional<double> value = TryStrToFloatDot(Trim(meter));
        if (value && std::isfinite(*value) && *value > 0)
            frame.Meter = static_cast<float>(*value);
        else
            ColladaWarning("Invalid length of the unit <unit meter=\"{}\">, the unit is a metre", meter);
    }
    return frame;
}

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
    return {.BaseUrl = IsAbsoluteURI(base) ? base : baseUrl,
            .Version = collada.AttributeStringDef("version"),
            .Frame = ReadFrame(collada)};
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
