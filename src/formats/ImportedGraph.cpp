/*
 * Builds the common parts of an imported graph, and converts names, URLs, exponents and frame
 * counts into the form that importers put in graphs or messages. The functions keep no state and
 * do not call each other, so they can be used in any order.
 */
#include "formats/ImportedGraph.h"

#include "base/Log.h"
#include "base/text/Format.h"
#include "base/url/Uri.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <algorithm>
#include <filesystem>

namespace tarn {

std::string QuotedNames(const std::vector<std::string>& names, size_t named)
{
    std::string list;
    // " and " comes only before the very last name, since a cut list gets its own " and " below:
    // two names of two give "a" and "b", two of three give "a", "b" and 1 more.
    for (size_t i = 0; i < std::min(named, names.size()); ++i)
        list += FormatDot("{}\"{}\"", i == 0 ? "" : i + 1 == names.size() ? " and " : ", ", names[i]);
    if (names.size() > named)
        list += FormatDot(" and {} more", names.size() - named);
    return list;
}

float ShininessOfExponent(float exponent)
{
    // An exponent of 32 gives 0.25, one of 200 gives 1, and a negative one gives 0.
    return std::clamp(exponent / MaxSpecularExponent, 0.0f, 1.0f);
}

std::string UrlFromModel(std::string_view modelUrl, std::string_view url)
{
    const std::string model = UriToFilenameSafe(UriDeleteAnchor(modelUrl));
    const std::string resource = UriToFilenameSafe(url);
    if (model.empty() || resource.empty())
        return std::string(url);
    // Relative to the model's folder, not to the model: for /m/a.obj, /m/tex/b.png becomes
    // tex/b.png. Only the text of the paths is compared, so the files need not exist.
    const std::filesystem::path relative =
        std::filesystem::path(resource).lexically_relative(std::filesystem::path(model).parent_path());
    // Empty where no relative path exists, as between two Windows drives.
    if (relative.empty())
        return std::string(url);
    return RelativeFilenameToUriSafe(relative.generic_string());
}

TNodePtr<TX3DRootNode> MakeImportedRoot(std::string_view baseUrl)
{
    auto root = MakeNode<TX3DRootNode>({}, baseUrl);
    root->ForceVersion = TX3DVersion{4, 1};
    return root;
}

TNodePtr<TAppearanceNode> MakeDefaultAppearance()
{
    auto appearance = MakeNode<TAppearanceNode>();
    appearance->SetMaterial(MakeNode<TMaterialNode>());
    return appearance;
}

TNodePtr<TShapeNode> MakeShape(TAbstractGeometryNode& geometry, TAppearanceNode& appearance)
{
    auto shape = MakeNode<TShapeNode>();
    shape->SetAppearance(&appearance);
    shape->SetGeometry(&geometry);
    return shape;
}

std::vector<float> EvenKeys(size_t count)
{
    // A count of 4 gives 0, 0.25, 0.5 and 0.75; a count of 0 gives an empty list and divides
    // nothing.
    std::vector<float> keys(count);
    for (size_t i = 0; i < count; ++i)
        keys[i] = static_cast<float>(i) / static_cast<float>(count);
    return keys;
}

} // namespace tarn
