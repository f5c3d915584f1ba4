/*
 * Works out which texture each shader of an MD3 model uses and makes the appearance for it. The
 * constructor picks a skin file by the anchor of the model's URL and reads its pairs of name and
 * texture; `MakeAppearance` then looks shaders up in them, with fallbacks where the skin says
 * nothing. Textures are sought by bare file name in the folder of the model.
 */
#include "formats/md3/Md3Skin.h"

#include "base/Log.h"
#include "base/os/Charsets.h"
#include "base/stream/TextReader.h"
#include "base/text/Paths.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "x3d/io/ImportUtils.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

namespace tarn {
namespace {

// The last "skin" setting wins, and without one the name is "default".
std::string SkinNameFromAnchor(std::string_view url)
{
    std::string skinName = "default";
    for (const auto& [name, value] : UriGetSettingsFromAnchor(url)) {
        if (SameText(name, "skin"))
            skinName = value;
        else
            WritelnWarning("MD3", "Unknown setting ({}) in \"{}\" anchor.", name, UrlInMessage(url));
    }
    return skinName;
}

} // namespace

TMd3Skin::TMd3Skin(std::string_view modelUrl) : FModelUrl(UriDeleteAnchor(modelUrl))
{
    // "head.md3#skin:red" leads to "head_red.skin". The name is taken from the parameter, as
    // `FModelUrl` has already lost the anchor.
    const std::string skinUrl = DeleteUriExt(FModelUrl) + "_" + SkinNameFromAnchor(modelUrl) + ".skin";
    if (UriFileExists(skinUrl))
        ReadSkinFile(skinUrl);
}

void TMd3Skin::ReadSkinFile(std::string_view url)
{
    for (auto reader = TTarnTextReader::FromUrl(url); !reader.Eof();) {
        const std::string line = EightBitToUtf8(reader.Readln());
        const size_t comma = line.find(',');
        if (comma == std::string::npos) {
            WritelnWarning("MD3", "Unexpected line in MD3 .skin file (no comma): {}", line);
            continue;
        }

        // Only the first comma divides the line, so later ones stay in the texture.
        std::string texture(Trim(line.substr(comma + 1)));
        if (texture == "gfx/null")
            texture = "null";
        if (!texture.empty() && texture != "null")
            texture = FixTextureUrl(texture);

        // Has to copy before the move below empties the string. Once set, it keeps its value.
        if (FFirstTexture.empty())
            FFirstTexture = texture;
        // The first line for a name counts; a repeated one changes nothing. Empty textures are
        // stored too, and `TextureName` passes over them.
        FTextures.try_emplace(std::string(Trim(line.substr(0, comma))), std::move(texture));
    }
}

/// Files name a texture by its place in the game's archive, and often with another extension than it has.
std::string TMd3Skin::FixTextureUrl(std::string_view path) const
{
    // "models/players/x/head.png" is tried as "head.png", "head.jpg" and "head.tga". When none
    // exists the bare name is returned. A name that was already fixed comes out unchanged, so a
    // second call does no harm.
    std::string name(ExtractFileName(FixRelativeUrl(path)));
    const std::string stem(DeleteFileExt(name));
    for (const std::string& candidate : {name, stem + ".jpg", stem + ".tga"})
        if (UriFileExists(std::string(ExtractUriPath(FModelUrl)) + candidate))
            return candidate;
    return name;
}

// The skin's entry goes first, then the shader's own name. Only a surface without a shader name
// gets the first texture of the skin or, failing that, the name of the model: "head" for
// "head.md3".
std::string TMd3Skin::TextureName(std::string_view shaderName) const
{
    if (const auto found = FTextures.find(shaderName); found != FTextures.end() && !found->second.empty())
        return found->second;
    if (!shaderName.empty())
        return std::string(shaderName);
    if (!FFirstTexture.empty())
        return FFirstTexture;
    return std::string(DeleteFileExt(ExtractUriName(FModelUrl)));
}

TNodePtr<TAppearanceNode> TMd3Skin::MakeAppearance(std::string_view shaderName)
{
    const std::string name = TextureName(shaderName);
    // The reference stays good because nothing else is added to the map before it is filled. If
    // making the nodes throws, the entry stays null and the next call tries again.
    TNodePtr<TAppearanceNode>& appearance = FAppearances[name];
    if (appearance)
        return appearance;

    const auto material = MakeNode<TMaterialNode>(name, FModelUrl);
    // The name "none" gives a material without a texture.
    if (name != "none") {
        const auto texture = MakeNode<TImageTextureNode>({}, FModelUrl);
        texture->FdUrl.SetValue({FixTextureUrl(name)});
        material->SetDiffuseTexture(texture);
    }

    appearance = MakeNode<TAppearanceNode>(name, FModelUrl);
    appearance->SetMaterial(material);
    return appearance;
}

} // namespace tarn
