/*
 * Loads an image as a small scene: one textured rectangle, centred on the origin. The loader takes
 * the MIME type from the URL, decodes the bytes, and reads from the URL's anchor which part of the
 * image to show. The image's size is needed for both the region and the texture coordinates, so
 * decoding comes first, and the image then moves into the texture.
 */
#include "formats/image/ImageModelFormat.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/url/LoadFailure.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "images/ImageFiles.h"
#include "images/ImageFormats.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedTriangleSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/shape/UnlitMaterialNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"

namespace tarn {
namespace {

/// In pixels. It may reach beyond the image.
struct TRegion {
    // Left and Bottom count from the lower left corner of the image, as texture coordinates do.
    float Left = 0;
    float Bottom = 0;
    float Width = 0;
    float Height = 0;
};

// Names are compared ignoring case, the last of a repeated setting wins, and an unknown one only
// causes a warning.
TRegion ReadRegion(const std::string& url, TVector2 imageSize)
{
    TRegion region;
    for (const auto& [name, value] : UriGetSettingsFromAnchor(url)) {
        if (SameText(name, "left"))
            region.Left = StrToInt(value);
        else if (SameText(name, "bottom"))
            region.Bottom = StrToInt(value);
        else if (SameText(name, "width"))
            region.Width = StrToInt(value);
        else if (SameText(name, "height"))
            region.Height = StrToInt(value);
        else
            WritelnWarning("LoadNode(Image)", "Unknown setting ({}) in \"{}\" anchor.", name, UrlInMessage(url));
    }

    // Zero stands for the full size, whatever Left is: "left:64" alone on an image 256 wide gives
    // 64 to 320, and so texture coordinates from 0.25 to 1.25.
    if (region.Width == 0)
        region.Width = imageSize.X;
    if (region.Height == 0)
        region.Height = imageSize.Y;
    return region;
}

// The region sets the size of the rectangle but not its place. For left 64 and width 32 in an
// image 128 wide, x runs from -16 to 16 and the texture coordinate from 0.5 to 0.75.
TNodePtr<TIndexedTriangleSetNode> MakeRectangle(const TRegion& region, TVector2 imageSize)
{
    auto coord = MakeNode<TCoordinateNode>("coord");
    auto texCoord = MakeNode<TTextureCoordinateNode>("texcoord");
    for (const TVector2 corner : {TVector2(0, 0), TVector2(1, 0), TVector2(1, 1), TVector2(0, 1)}) {
        coord->FdPoint.EditItems().push_back({(corner.X - 0.5f) * region.Width, (corner.Y - 0.5f) * region.Height, 0});
        texCoord->FdPoint.EditItems().push_back({(region.Left + corner.X * region.Width) / imageSize.X,
                                                 (region.Bottom + corner.Y * region.Height) / imageSize.Y});
    }

    auto rectangle = MakeNode<TIndexedTriangleSetNode>();
    // Two triangles that share the diagonal from corner 0 to corner 2; the indexes rely on the
    // corner order above, counterclockwise from the lower left.
    rectangle->FdIndex.SetValue({0, 1, 2, 0, 2, 3});
    // Visible from behind too.
    rectangle->SetSolid(false);
    rectangle->SetCoord(coord);
    rectangle->SetTexCoord(texCoord);
    return rectangle;
}

TNodePtr<TAppearanceNode> MakeAppearance(std::unique_ptr<TEncodedImage> image, const std::string& url)
{
    auto properties = MakeNode<TTexturePropertiesNode>();
    // Clamping keeps the opposite edge from bleeding in at the border, and repeats the edge pixels
    // where a region reaches beyond the image.
    properties->SetBoundaryModeS(TBoundaryMode::bmClampToEdge);
    properties->SetBoundaryModeT(TBoundaryMode::bmClampToEdge);
    properties->SetGuiTexture(true);

    auto texture = MakeNode<TImageTextureNode>({}, url);
    texture->SetTextureProperties(properties);
    texture->LoadFromImage(std::move(image), url);

    auto appearance = MakeNode<TAppearanceNode>();
    // Unlit, so that lights in the scene do not change the colours of the image.
    appearance->SetMaterial(MakeNode<TUnlitMaterialNode>());
    appearance->SetTexture(texture);
    return appearance;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the type of every loader.
TNodePtr<TX3DRootNode> LoadImageAsNode(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    const std::string mimeType = UriMimeType(baseUrl);
    if (!IsImageMimeType(mimeType))
        throw EError("Unsupported image MIME type \"{}\" for loading image \"{}\"", mimeType, baseUrl);

    std::unique_ptr<TEncodedImage> image = LoadEncodedImage(bytes, mimeType);
    // Taken now, as the image is given away below.
    const TVector2 size(image->Width(), image->Height());
    const auto rectangle = MakeRectangle(ReadRegion(baseUrl, size), size);

    auto root = MakeNode<TX3DRootNode>();
    root->FdChildren.Add(MakeShape(*rectangle, *MakeAppearance(std::move(image), baseUrl)));
    return root;
}

} // namespace

TModelFormat ImageModelFormat()
{
    TModelFormat format{.FileFilterName = "Images", .OnLoad = LoadImageAsNode};
    AddImageMimeTypes(format.MimeTypes);
    AddImageExtensions(format.Extensions);
    return format;
}

} // namespace tarn
