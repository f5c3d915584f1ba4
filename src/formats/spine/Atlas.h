#pragma once

#include "math/Vector.h"
#include "x3d/graph/NodePtr.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Where the images of a skeleton's attachments come from: a texture atlas of pages cut into regions, or one image file
// for each attachment.

namespace tarn {

class TImageTextureNode;

namespace spine {

/// The texture coordinates of an attachment quad's corners: bottom-left, bottom-right, top-right, top-left.
using TQuadTexCoord = std::array<TVector2, 4>;

/// The part of the untrimmed image that a region really holds, as fractions of that image's size.
struct TQuadTexRect {
    TVector2 LowerLeft{0, 0};
    TVector2 UpperRight{1, 1};
};

/// What an attachment is to be textured with.
struct TTextureUse {
    TImageTextureNode* Node = nullptr;
    TQuadTexCoord TexCoord = {};
    TQuadTexRect TexRect = {};
};

class TTextureLoader {
public:
    virtual ~TTextureLoader() = default;

    /// Nothing when there is no texture for the region of that name.
    virtual std::optional<TTextureUse> UseNode(const std::string& name) = 0;
};

/// One image for each attachment, "images/<name>.png" beside the skeleton.
class TSimpleTextureLoader : public TTextureLoader {
public:
    explicit TSimpleTextureLoader(std::string baseUrl) : BaseUrl(std::move(baseUrl)) {}

    std::optional<TTextureUse> UseNode(const std::string& name) override;

    std::string BaseUrl;

private:
    std::unordered_map<std::string, TNodePtr<TImageTextureNode>> FNodes;
};

/// Sizes and positions in pixels; y runs down from the top of the page.
struct TAtlasRegion {
    /// The line as it stands.
    std::string Name;
    bool Rotate = false;
    TVector2Integer XY{0, 0};
    /// As the skeleton uses it, before any rotation.
    TVector2Integer Size{0, 0};
    /// Of the untrimmed image; 0 stands for `Size`.
    TVector2Integer Orig{0, 0};
    /// Where the kept pixels lie in the untrimmed image, from its lower-left corner.
    TVector2Integer Offset{0, 0};
    int Index = 0;
    TQuadTexCoord TexCoord = {};
    TQuadTexRect TexRect = {};

    /// For a page of that many pixels.
    void CalculateTexCoord(int pageWidth, int pageHeight);
};

struct TAtlasPage {
    /// Relative to the skeleton file.
    std::string TextureUrl;
    std::string PMA;
    std::string Format;
    /// "AVG_PIXEL" or "NEAREST_PIXEL".
    std::string Filter;
    bool IsRepeat = false;
    /// In pixels; 0 when the atlas does not say.
    TVector2Integer Size{0, 0};
    float Scale = 1;
    std::vector<TAtlasRegion> Regions;
    TNodePtr<TImageTextureNode> Node;

    void BuildNodes(std::string_view baseUrl);
};

class TAtlas : public TTextureLoader {
public:
    /// Reads the atlas text. Raises ESpineReadError.
    void Parse(std::string_view text);
    /// Makes the page textures, and the texture coordinates of the regions. Once, after Parse.
    void BuildNodes(std::string_view baseUrl);

    /// The first region of that exact name, in page order and then file order.
    std::optional<std::pair<TAtlasPage*, const TAtlasRegion*>> Find(std::string_view name);

    std::optional<TTextureUse> UseNode(const std::string& name) override;

    std::vector<TAtlasPage> Pages;
};

/// Clamps or repeats the texture, and keeps it from being scaled to a power of two. A page that asks for its pixels
/// unfiltered ("NEAREST_PIXEL") keeps them sharp; the others take the renderer's filtering.
void AddSpineTextureProperties(TImageTextureNode& texture, bool repeat, std::string_view filter = {});

} // namespace spine
} // namespace tarn
