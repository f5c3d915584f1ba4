/*
 * Turns a material's reference to a glTF texture into an X3D texture node, with its sampling
 * properties, its transform and the name of the texture coordinates it uses. `ReadTexture` follows
 * the reference to the texture, and from there to the image and the sampler. `NewTextureNode`
 * keeps one original node per image in `FImageNodes` and hands out copies, which `ReadTexture` may
 * then change. Indices that lead nowhere and images that cannot be read give a warning and the
 * import goes on, but a wrap or filter value outside the known ones throws `EGltfInvalidDocument`.
 */
#include "formats/gltf/import/Textures.h"

#include "base/Log.h"
#include "base/url/MimeTypes.h"
#include "formats/gltf/document/Resources.h"
#include "formats/gltf/import/Values.h"
#include "images/ImageFiles.h"
#include "images/video/Ffmpeg.h"
#include "math/TransformMatrices.h"
#include "x3d/Version.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/io/ImportUtils.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/MovieTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/texturing/TextureTransformNode.h"

namespace tarn {
namespace {

/// `path` is the JSON pointer of the member, for the message.
TBoundaryMode ReadTextureWrap(TGltf::TSampler::TWrappingMode wrap, std::string_view path)
{
    using enum TGltf::TSampler::TWrappingMode;
    // The enumeration can hold a number that none of its names stands for. Such a value matches no
    // case and reaches the throw below; the two filter functions work the same way.
    switch (wrap) {
    case Repeat: return TBoundaryMode::bmRepeat;
    case ClampToEdge: return TBoundaryMode::bmClampToEdge;
    case MirroredRepeat: return TBoundaryMode::bmMirroredRepeat;
    }
    throw EGltfInvalidDocument("Unexpected glTF wrap: {} is {}", path, int(wrap));
}

TAutoMinificationFilter ReadMinificationFilter(TGltf::TSampler::TMinFilter filter, std::string_view path)
{
    using enum TGltf::TSampler::TMinFilter;
    using enum TAutoMinificationFilter;
    switch (filter) {
    // `None` is a sampler that names no filter, which leaves the choice to the default.
    case None: return minDefault;
    case Nearest: return minNearest;
    case Linear: return minLinear;
    case NearestMipMapNearest: return minNearestMipmapNearest;
    case LinearMipMapNearest: return minLinearMipmapNearest;
    case NearestMipMapLinear: return minNearestMipmapLinear;
    case LinearMipMapLinear: return minLinearMipmapLinear;
    }
    throw EGltfInvalidDocument("Unexpected glTF minification filter: {} is {}", path, int(filter));
}

TAutoMagnificationFilter ReadMagnificationFilter(TGltf::TSampler::TMagFilter filter, std::string_view path)
{
    using enum TGltf::TSampler::TMagFilter;
    switch (filter) {
    case None: return TAutoMagnificationFilter::magDefault;
    case Nearest: return TAutoMagnificationFilter::magNearest;
    case Linear: return TAutoMagnificationFilter::magLinear;
    }
    throw EGltfInvalidDocument("Unexpected glTF magnification filter: {} is {}", path, int(filter));
}

TNodePtr<TTexturePropertiesNode> ReadSampler(const TGltf::TDocument& document, const TGltf::TSampler& sampler)
{
    // Serves only to build the messages: each reader gets the path of its own member, so that an
    // error names the exact place in the document.
    const std::string path = TGltf::PathOf("samplers", document.Samplers, sampler);
    auto properties = MakeNode<TTexturePropertiesNode>();
    properties->SetMinificationFilter(ReadMinificationFilter(sampler.MinFilter, path + "/minFilter"));
    properties->SetMagnificationFilter(ReadMagnificationFilter(sampler.MagFilter, path + "/magFilter"));
    properties->SetBoundaryModeS(ReadTextureWrap(sampler.WrapS, path + "/wrapS"));
    properties->SetBoundaryModeT(ReadTextureWrap(sampler.WrapT, path + "/wrapT"));
    return properties;
}

TNodePtr<TTextureTransformNode> ReadTextureTransform(const TJsonItemObject& extension)
{
    // The two formats turn in opposite directions. Subtracting from 0 keeps a missing rotation at
    // plain 0, where a minus sign would make it -0.
    const float rotation = 0 - FloatMember(extension, "rotation", 0);
    const TVector2 scale = VectorMember(extension, "scale", Vector2(1, 1));

    // X3D translates before it rotates and scales, and glTF after.
    TVector2 translation = VectorMember(extension, "offset", Vector2(0, 0));
    // The offset is divided by the scale and turned back by the rotation, so that the later
    // rotation and scale bring it to its glTF value. With a scale of 2, no rotation and an offset
    // of 0.5, the translation is 0.25, and (x + 0.25) * 2 = 2x + 0.5. A scale of 0 on either axis
    // cannot be divided by, and the offset then stays as it is.
    if (scale.X != 0 && scale.Y != 0)
        translation = RotationMatrixRad(-rotation, {0, 0, 1})
                          .MultDirection(Vector2(translation.X / scale.X, translation.Y / scale.Y));

    auto transform = MakeNode<TTextureTransformNode>();
    transform->SetTranslation(translation);
    transform->SetRotation(rotation);
    transform->SetScale(scale);
    return transform;
}

std::string FixTextureUrl(std::string_view url)
{
    if (url.find('\\') != std::string_view::npos)
        WritelnWarning("", R"(URL in glTF contains a backslash "\", assuming that slash was meant "/": "{}")", url);
    return FixRelativeUrl(url);
}

/// The rows of a glTF image count from the top. Without the extension, the texture coordinates are flipped instead.
template <class TTexture>
TNodePtr<TTexture> MakeUrlTexture(const TGltf::TImage& image, std::string_view baseUrl)
{
    auto texture = MakeNode<TTexture>(image.Name, baseUrl);
    texture->FdUrl.SetValue({FixTextureUrl(image.URI)});
    texture->SetFlipVertically(X3DExtensions);
    return texture;
}

TNodePtr<TPixelTextureNode> MakePixelTexture(const TGltf::TImage& image, std::string_view bytes)
{
    // Made before the image is decoded, so a failure returns a node without pixels rather than
    // null. `ReadTexture` then still treats the texture as present, and sets its sampler and
    // mapping.
    auto texture = MakeNode<TPixelTextureNode>(image.Name);
    try {
        std::unique_ptr<TTarnImage> pixels = LoadImage(bytes, std::string_view(image.MimeType));
        // Must come before the move below, after which `pixels` may no longer be used.
        if (X3DExtensions)
            pixels->FlipVertical();
        texture->FdImage.SetValue(std::move(pixels));
    } catch (const EError& error) {
        WritelnWarning("glTF", "Cannot load the texture from glTF binary buffer with mime type {}: {}", image.MimeType,
                       error.Message());
    }
    return texture;
}

TNodePtr<TAbstractTexture2DNode> ReadImage(const TGltf::TDocument& document, const TGltf::TImage& image)
{
    // An image with neither a URI nor a buffer view gives null without a warning. If it has both,
    // the URI wins.
    if (image.URI.empty() && image.BufferView < 0)
        return nullptr;
    if (image.URI.empty()) {
        // Catches only missing buffer data; failures to decode the bytes are dealt with in
        // `MakePixelTexture`.
        try {
            return MakePixelTexture(image, BufferViewData(document, image.BufferView));
        } catch (const EGltfMissingData& error) {
            WritelnWarning("glTF", "{} is left out: {}", TGltf::PathOf("images", document.Images, image),
                           error.Message());
            return nullptr;
        }
    }

    // Only an image with a URI can become a movie, judged by the MIME type of that URI. Without
    // the loop flag, which X3D leaves off by default, the video would stop after one run.
    if (!FfmpegVideoMimeType(UriMimeType(image.URI)))
        return MakeUrlTexture<TImageTextureNode>(image, document.RootPath);

    const auto movie = MakeUrlTexture<TMovieTextureNode>(image, document.RootPath);
    movie->SetLoop(true);
    return movie;
}

} // namespace

TNodePtr<TAbstractTexture2DNode> TGltfTextures::NewTextureNode(TGltf::TIndex imageIndex)
{
    // `FImageNodes` runs parallel to the document's images, so an index found here is also valid
    // for `Images` below.
    TNodePtr<TAbstractTexture2DNode>* original = TGltf::Find(FImageNodes, imageIndex);
    if (!original)
        return nullptr;

    if (!*original)
        *original = ReadImage(FDocument, FDocument.Images[imageIndex]);
    // Each caller needs a node of its own, because `ReadTexture` sets the texture properties on
    // it. Two textures with one image but different samplers would otherwise overwrite each
    // other's settings, and the original must stay without any.
    return *original ? DeepCopy(**original) : nullptr;
}

TGltfTextureUse TGltfTextures::ReadTexture(const TGltf::TMaterial::TTexture& reference)
{
    const TGltf::TTexture* texture = TGltf::Find(FDocument.Textures, reference.Index);
    if (!texture) {
        // A reference without an index is simply a material that lacks this texture, so it gets
        // the empty result without a warning.
        if (reference.Index != TGltf::NoIndex)
            WritelnWarning("glTF", "Texture index invalid: {}, the texture is left out", reference.Index);
        return {};
    }
    // A texture of no source takes its image from an extension, which is told of with the others.
    if (texture->Source != TGltf::NoIndex && !TGltf::Find(FDocument.Images, texture->Source) &&
        FToldOfTextures.First(texture))
        WritelnWarning("glTF", "{}/source names no image: {}, the texture is left out",
                       TGltf::PathOf("textures", FDocument.Textures, *texture), texture->Source);
    TGltfTextureUse use{.Texture = NewTextureNode(texture->Source)};
    // From here on there is a texture; without one, the transform and the mapping stay empty too.
    if (!use.Texture)
        return use;

    const TGltf::TSampler* sampler = TGltf::Find(FDocument.Samplers, texture->Sampler);
    // `First` is asked last, so that it is only reached when there is something to warn of.
    // Several materials may refer to the same texture.
    if (!sampler && texture->Sampler != TGltf::NoIndex && FToldOfTextures.First(texture))
        WritelnWarning("glTF", "{}/sampler names no sampler: {}, the texture is sampled as by default",
                       TGltf::PathOf("textures", FDocument.Textures, *texture), texture->Sampler);
    // A sampler that equals the defaults adds nothing, so the texture goes without a properties
    // node.
    if (sampler && !sampler->SamplesByDefault())
        use.Texture->SetTextureProperties(ReadSampler(FDocument, *sampler));

    int64_t texCoord = reference.TexCoord;
    if (const TJsonItemObject* transform = reference.Extensions.FindObject(TransformExtension)) {
        use.Transform = ReadTextureTransform(*transform);
        // The extension may choose another set of coordinates, which then takes precedence; -1
        // stands for a member that is absent. With 0 in the reference and 1 in the extension, the
        // mapping is TEXCOORD_1.
        if (const int64_t replacement = TJson::GetInt64(transform->GetProperty("texCoord"), -1); replacement != -1)
            texCoord = replacement;
    }
    use.Mapping = FormatDot("TEXCOORD_{}", texCoord);
    return use;
}

} // namespace tarn
