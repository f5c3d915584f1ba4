/*
 * Gives each texture node with loaded content a resource that puts this content into OpenGL:
 * images, movies, cube maps and 3D textures. The factory at the end picks the class by node type,
 * and for flat images and movies also by what the node has loaded. Each class then fills FTexture
 * from the renderer cache when it is prepared. If a feature or the content is lacking, preparation
 * returns early and FTexture stays as it was.
 */
#include "renderer/textures/LoadedTextureResources.h"

#include "glbase/GLFeatures.h"
#include "images/CompositeImage.h"
#include "images/Image.h"
#include "renderer/cache/RendererCache.h"
#include "renderer/textures/TextureResource.h"
#include "renderer/textures/TextureSampling.h"
#include "x3d/nodes/cubemaptexturing/ComposedCubeMapTextureNode.h"
#include "x3d/nodes/cubemaptexturing/ImageCubeMapTextureNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/MovieTextureNode.h"
#include "x3d/nodes/texturing3d/AbstractTexture3DNode.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

template <class TNode, TTextureType Type>
class TResourceOf : public TTextureResource {
public:
    explicit TResourceOf(TNode& node) : TTextureResource(Type), FNode(node) {}

protected:
    // Held by reference, so the node must outlive the resource.
    TNode& FNode;
};

class TImageTextureResource : public TResourceOf<TAbstractTexture2DNode, TTextureType::tt2D> {
public:
    using TResourceOf::TResourceOf;

    void UpdateTextureContentsRgbaFloat(uint32_t width, uint32_t height, const void* data) override
    {
        if (!Bind(0))
            return;

        // The exchange stores the new size and compares the old one in a single step. The pair
        // starts as 0 x 0, so a first call with 256 x 256 allocates with glTexImage2D, a second
        // one of that size overwrites in place, and a change to 128 x 128 allocates again.
        if (std::exchange(FFloatSize, {width, height}) == std::pair(width, height))
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_FLOAT, data);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, data);
    }

private:
    void PrepareCore(const TTarnRenderOptions& renderOptions) override
    {
        // Null for flat textures of other node types, which are then not flipped.
        const auto* file = NodeCast<TImageTextureNode>(&FNode);
        const TEncodedImage& image = *FNode.TextureImage();
        FTexture = RendererCache().Textures.Image(image, {FNode.TextureUsedFullUrl(), file && file->FlipVertically()},
                                                  TextureSampling2D(FNode, renderOptions), FNode.TextureComposite());
    }

    /// Of the storage for floats. The first update makes it, since the image may have been resized or held bytes.
    std::pair<uint32_t, uint32_t> FFloatSize;
};

class TMovieTextureResource : public TResourceOf<TMovieTextureNode, TTextureType::tt2D> {
public:
    using TResourceOf::TResourceOf;

    // The name can differ from one video time to the next, so ask for it at each use instead of
    // keeping it. It is 0 while nothing is prepared.
    uint32_t GLName() const override { return FTexture ? FTexture->GLVideo->GLTextureFromTime(FNode.VideoTime()) : 0; }

private:
    void PrepareCore(const TTarnRenderOptions& renderOptions) override
    {
        const TVideo& video = *FNode.TextureVideo();
        FTexture = RendererCache().Textures.Video(video, {FNode.TextureUsedFullUrl(), FNode.FlipVertically()},
                                                  TextureSampling2D(FNode, renderOptions));
    }
};

class TComposedCubeMapTextureResource : public TResourceOf<TComposedCubeMapTextureNode, TTextureType::ttCubeMap> {
public:
    using TResourceOf::TResourceOf;

private:
    void PrepareCore(const TTarnRenderOptions& renderOptions) override
    {
        if (!CheckCubeMapsSupported(FNode))
            return;
        // Must come before the sides are used, as the code below dereferences them unchecked.
        if (!FNode.LoadSides())
            return WritelnWarning(
                "VRML/X3D", "Not all sides of a CubeMapTexture are correctly set and loaded, cannot use cube map");

        // OpenGL has the four walls upside down.
        const auto turned = [](TAbstractTexture2DNode* side) { return side->UncompressedImage()->MakeRotated(2); };
        // Two quarter turns make a half turn. The turned copies are owned by these locals, while
        // the array below holds bare pointers, so they have to stay alive until CubeMap returns.
        const auto right = turned(FNode.Right());
        const auto left = turned(FNode.Left());
        const auto back = turned(FNode.Back());
        const auto front = turned(FNode.Front());

        // The place in the array decides the face, so the order matters; top and bottom go in
        // unturned.
        const TCubeMapSideImages sides = {
            right.get(), left.get(), FNode.Top()->UncompressedImage(), FNode.Bottom()->UncompressedImage(),
            back.get(),  front.get()};
        FTexture =
            RendererCache().Textures.CubeMap(sides, TextureSampling(FNode.TextureProperties(), renderOptions), nullptr);
    }
};

class TImageCubeMapTextureResource : public TResourceOf<TImageCubeMapTextureNode, TTextureType::ttCubeMap> {
public:
    using TResourceOf::TResourceOf;

private:
    void PrepareCore(const TTarnRenderOptions& renderOptions) override
    {
        // Nothing is loaded when cube maps are unsupported, and a failed load ends in the same
        // null.
        const std::unique_ptr<TCompositeImage> composite = CheckCubeMapsSupported(FNode) ? FNode.LoadImage() : nullptr;
        if (!composite)
            return;

        TCubeMapSideImages sides;
        // The pointers lead into the composite, which therefore must stay alive through the
        // CubeMap call.
        for (size_t side = 0; side < sides.size(); ++side)
            sides[side] = &composite->CubeMapImage(static_cast<TCubeMapSide>(side));
        FTexture = RendererCache().Textures.CubeMap(sides, TextureSampling(FNode.TextureProperties(), renderOptions),
                                                    composite.get());
    }
};

class T3DTextureResource : public TResourceOf<TAbstractTexture3DNode, TTextureType::tt3D> {
public:
    using TResourceOf::TResourceOf;

private:
    void PrepareCore(const TTarnRenderOptions& renderOptions) override
    {
        if (!GLFeatures->Texture3D)
            return WritelnWarning("VRML/X3D",
                                  "Rendering context doesn't support 3D textures, cannot use Texture3D nodes");

        // Loading is requested here, so the image can be tested only after this line; a null one
        // leaves the resource without a texture.
        FNode.SetTextureLoaded(true);
        if (!FNode.TextureImage())
            return;

        const TTextureSampling sampling = TextureSampling(FNode.TextureProperties(), renderOptions,
                                                          {FNode.RepeatS(), FNode.RepeatT(), FNode.RepeatR()});
        FTexture = RendererCache().Textures.Texture3D(*FNode.TextureImage(), sampling, FNode.TextureComposite());
    }
};

} // namespace

// Flat images and movies must already be loaded to be accepted, since their classes dereference
// the content unchecked. Cube maps and 3D textures are accepted by type alone, because they load
// during preparation. The result is null for a node that fits no case, such as a flat texture with
// neither image nor video.
std::unique_ptr<TTextureResource> CreateLoadedTextureResource(TAbstractTextureNode& node)
{
    if (auto* flat = NodeCast<TAbstractTexture2DNode>(&node); flat && flat->IsTextureImage())
        return std::make_unique<TImageTextureResource>(*flat);
    if (auto* movie = NodeCast<TMovieTextureNode>(&node); movie && movie->IsTextureVideo())
        return std::make_unique<TMovieTextureResource>(*movie);
    if (auto* composed = NodeCast<TComposedCubeMapTextureNode>(&node))
        return std::make_unique<TComposedCubeMapTextureResource>(*composed);
    if (auto* cubeMap = NodeCast<TImageCubeMapTextureNode>(&node))
        return std::make_unique<TImageCubeMapTextureResource>(*cubeMap);
    if (auto* volume = NodeCast<TAbstractTexture3DNode>(&node))
        return std::make_unique<T3DTextureResource>(*volume);
    return nullptr;
}

} // namespace tarn
