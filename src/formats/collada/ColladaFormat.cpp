#include "formats/collada/ColladaFormat.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"
#include "base/xml/XMLUnread.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaFiles.h"
#include "formats/collada/ColladaLighting.h"
#include "formats/collada/ColladaScene.h"
#include "x3d/graph/RootNode.h"

namespace tarn {
namespace {

/// What a file may hold that means nothing to a picture, or that is told of otherwise: what an <asset> says of the
/// file, the labels of elements, counts that the data repeats, and an <extra> or a <technique> of a profile, which
/// hold what one application keeps for itself (the reader takes from them what it knows). The shading of an effect is
/// read from its common profile, which is said when it is missing. Every "id" goes into the index of the document,
/// and the animations have a warning of their own.
constexpr std::string_view ColladaKnownNames[] = {
    "contributor",    "created",       "modified",           "keywords",     "revision",     "subject",
    "title",          "extra",         "technique[profile]", "profile_GLSL", "profile_GLES", "profile_CG",
    "profile_BRIDGE", "profile_GLES2", "animation",          "@id",          "@name",        "@sid",
    "@count"};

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

TNodePtr<TX3DRootNode> LoadCollada(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    TColladaFiles files;
    const TColladaFile& file = files.ReadLoaded(std::move(bytes), baseUrl);
    const TColladaDocument& document = file.Document;
    const TDOMElement collada = file.Xml.DocumentElement();

    auto root = MakeImportedRoot(document.BaseUrl);
    try {
        ReadColladaScenes(file, *root);
        ApplyColladaLights(*root, *file.Libraries, document);
    } catch (const EColladaNumbers& error) {
        throw EConvertError("{} at line {}", error.Message(), file.Xml.LineOf(error.Element));
    }

    WarnOfAnimations(collada);
    WarnOfNonFinite("Collada", document.NonFiniteNumbers);
    WarnOfUnreadContent(file.Xml, "Collada", ColladaKnownNames);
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
