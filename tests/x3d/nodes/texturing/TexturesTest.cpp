/*
 * Follows textures from their URLs, images or composed parts to the image in memory, and checks
 * which alpha channel, colour, matrix and warnings come out. The fixture writes small PNG and DDS
 * files into a temporary folder, and WithUrl makes nodes whose relative URLs lead there. Loading
 * mostly happens when a node is first asked for its image, and the outcome, even a failure, is
 * kept until the node is unloaded. Loaded images sit in one global cache, so several tests also
 * check that it is empty again afterwards.
 */
#include "base/url/Uri.h"
#include "images/CompositeImage.h"
#include "images/GPUCompressedImage.h"
#include "images/ImageFiles.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/Register.h"
#include "x3d/cache/X3DCache.h"
#include "x3d/nodes/cubemaptexturing/CubeMapTexturingNodes.h"
#include "x3d/nodes/texturing/TexturingNodes.h"
#include "x3d/nodes/texturing3d/Texturing3DNodes.h"
#include "x3d/support/RecordingScene.h"

#include <cmath>

namespace tarn {
namespace {

using enum TAlphaChannel;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The alpha value decides the channel that tests expect later: 255 is opaque, 128 needs blending,
// and 0 passes as a plain alpha test.
std::unique_ptr<TRGBAlphaImage> Filled(uint32_t size, uint8_t alpha, uint32_t depth = 1)
{
    auto image = std::make_unique<TRGBAlphaImage>(size, size, depth);
    image->Clear(TVector4Byte{10, 20, 30, alpha});
    return image;
}

TNodePtr<TImageTextureNode> TextureOf(std::shared_ptr<const TEncodedImage> image)
{
    auto texture = MakeNode<TImageTextureNode>();
    texture->LoadFromImage(std::move(image));
    return texture;
}

TNodePtr<TImageTextureNode> CompressedTexture()
{
    // The pixels are left unset, because the tests need just a compressed image that cannot be
    // read or combined.
    return TextureOf(std::make_unique<TGPUCompressedImage>(4, 4, 1, TTextureCompression::tcDxt1_RGB));
}

class Textures : public testing::Test {
protected:
    Textures()
    {
        RegisterX3D();
        SaveImage(*Filled(2, 128), Folder.Path("glass.png"));
    }

    template <class T>
    TNodePtr<T> WithUrl(std::vector<std::string> url)
    {
        // The model file itself is not written; its address serves merely as the base for relative
        // URLs.
        auto node = MakeNode<T>("", FilenameToUriSafe(Folder.Path("model.x3d")));
        node->SetUrl(std::move(url));
        return node;
    }

    void SaveDds(std::string_view name, TCompositeType type, TCubeMapSides sides = {})
    {
        TCompositeImage file;
        file.Width = file.Height = 2;
        file.Depth = type == TCompositeType::ctVolume ? 2 : 1;
        file.CompositeType = type;
        file.CubeMapSides = sides;
        // Images go into the file in the stored order of the sides, and sides not asked for are
        // left out.
        for (TCubeMapSide side : StoredCubeMapSides)
            if (sides.Contains(side))
                file.Images.push_back(Filled(2, 128));
        // Without any sides the file gets a single image, which for a volume holds both slices.
        if (file.Images.empty())
            file.Images.push_back(Filled(2, 128, file.Depth));
        file.SaveToFile(Folder.Path(name));
    }

    TTemporaryFolder Folder;
    TCapturedWarnings Warnings;
    TRecordingScene Scene;
};

TEST_F(Textures, ImagesAreSharedThroughTheCacheUntilTheLastNodeLetsGo)
{
    // The empty and the missing URL are passed over silently because a later one loads.
    auto first = WithUrl<TImageTextureNode>({"", "missing.png", "glass.png"});
    // The doubled slash is a different spelling of the same file and must lead to the same cached
    // image.
    const auto second = WithUrl<TImageTextureNode>({"//glass.png"});
    ASSERT_TRUE(first->IsTextureImage());
    EXPECT_EQ(first->TextureImage(), second->TextureImage());
    EXPECT_THAT(first->TextureDescription(), HasSubstr("glass.png"));
    EXPECT_THAT(Warnings.Take(), IsEmpty());

    // The second node still uses the image, so the cache may drop it only after that node unloads
    // too.
    first = nullptr;
    EXPECT_FALSE(X3DCache().Empty());
    second->SetIsTextureLoaded(false);
    EXPECT_TRUE(X3DCache().Empty());
    // The node still knows its alpha channel after the image has been unloaded.
    EXPECT_EQ(second->AlphaChannelFinal(), acBlending);

    // An absolute path works, but it earns a warning.
    EXPECT_TRUE(WithUrl<TImageTextureNode>({Folder.Path("glass.png")})->IsTextureImage());
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("absolute filename")));
}

TEST_F(Textures, AFailedLoadWarnsAndIsNotRepeatedUntilUnloaded)
{
    const auto texture = WithUrl<TImageTextureNode>({"", "late.png"});
    EXPECT_FALSE(texture->IsTextureImage());
    // The file now exists, yet the node remembers its failure and does not try again; asking twice
    // gives one warning.
    SaveImage(*Filled(1, 255), Folder.Path("late.png"));
    EXPECT_FALSE(texture->IsTextureImage());
    // When nothing loads, one message gathers the reasons for all URLs, the empty one included.
    EXPECT_THAT(Warnings.Take(), ElementsAre(AllOf(HasSubstr("Cannot load the texture:\n  Empty URL ignored\n"),
                                                   HasSubstr("late.png"))));

    // Unloading also clears the remembered failure, so the next question tries the file again.
    texture->SetIsTextureLoaded(false);
    EXPECT_TRUE(texture->IsTextureImage());
}

TEST_F(Textures, AGivenImageReplacesTheFileWithoutMakingTheSceneUnloadIt)
{
    const auto texture = WithUrl<TImageTextureNode>({"glass.png"});
    texture->SetIsTextureLoaded(true);
    // The scene is set after the file is loaded, so it records nothing but the change made below.
    texture->SetScene(&Scene);

    texture->LoadFromImage(Filled(4, 0));
    EXPECT_EQ(texture->AlphaChannelFinal(), acTest);
    // The url field keeps its words, while the full URL in use becomes empty because the image no
    // longer comes from a file.
    EXPECT_THAT(texture->Url(), ElementsAre("glass.png"));
    EXPECT_EQ(texture->TextureUsedFullUrl(), "");
    EXPECT_THAT(Scene.TakeChanges(), ElementsAre(testing::Pair("url", TX3DChange::chTextureRendererProperties)));

    // The last argument becomes the new url, although no file of that name is read. The width goes
    // from 4 back to the 2 of the PNG.
    texture->LoadFromStream(Folder.Read("glass.png"), "image/png", "other.png");
    EXPECT_EQ(texture->TextureImage()->Width(), 2u);
    EXPECT_THAT(texture->Url(), ElementsAre("other.png"));
}

TEST_F(Textures, AMovieTakesItsCycleFromTheVideo)
{
    const auto movie = WithUrl<TMovieTextureNode>({"missing.png", "glass.png"});
    movie->SetSpeed(-2);
    // Until something is loaded the duration is -1; the question below is what starts the loading.
    EXPECT_EQ(movie->Duration(), -1);

    ASSERT_TRUE(movie->IsTextureVideo());
    // Unlike an image texture, a movie warns about each URL that fails, even when a later one
    // works.
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Cannot load video \"missing.png\": ")));
    // A still picture counts as a video of 0.04 seconds. The cycle divides that by the speed
    // without its sign: 0.04 / 2 = 0.02.
    EXPECT_DOUBLE_EQ(movie->CycleInterval(), 0.02);
    EXPECT_DOUBLE_EQ(movie->VideoTime(), 0.04);
    movie->SetSpeed(0);
    // Speed 0 gives a cycle of 0 instead of a division by zero.
    EXPECT_EQ(movie->CycleInterval(), 0);
}

TEST_F(Textures, AMultiTextureHasTheHighestFinalAlphaChannel)
{
    const auto glass = TextureOf(Filled(1, 128));
    const auto multi = MakeNode<TMultiTextureNode>();
    // The parts are opaque, blended and an empty multi-texture, which adds nothing. The strongest
    // need wins, so the whole is blended.
    multi->SetTexture({TextureOf(Filled(1, 255)), glass, MakeNode<TMultiTextureNode>()});
    EXPECT_EQ(multi->AlphaChannelFinal(), acBlending);
    // An alpha channel set by hand overrules the one found in the image, and the multi-texture
    // follows it.
    glass->SetAlphaChannel(TAutoAlphaChannel::acTest);
    EXPECT_EQ(multi->AlphaChannelFinal(), acTest);
}

TEST_F(Textures, FilterWordsIgnoreCaseAndForeignOnesWarn)
{
    const auto properties = MakeNode<TTexturePropertiesNode>();
    properties->FdMinificationFilter.SetValue("avg_pixel_nearest_mipmap");
    EXPECT_EQ(properties->MinificationFilter(), TAutoMinificationFilter::minLinearMipmapNearest);
    // Not an allowed word, but its meaning is clear, so it is used with a warning.
    properties->FdMinificationFilter.SetValue("linear");
    EXPECT_EQ(properties->MinificationFilter(), TAutoMinificationFilter::minLinear);
    // A minification word makes no sense for magnification, so the default is taken.
    properties->FdMagnificationFilter.SetValue("AVG_PIXEL_AVG_MIPMAP");
    EXPECT_EQ(properties->MagnificationFilter(), TAutoMagnificationFilter::magDefault);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("\"LINEAR\" is not allowed texture minification"),
                                             HasSubstr("Unknown texture magnification")));
}

TEST_F(Textures, SamplingFiltersWrapsAndGivesWhiteForWhatItCannotRead)
{
    auto image = std::make_shared<TGrayscaleImage>(2, 2);
    // Divided by 255, the pixels are 0 and 0.2 in the first row, 0.4 and 0.8 in the second.
    std::ranges::copy(std::array<uint8_t, 4>{0, 51, 102, 204}, image->RawPixels());
    const auto texture = MakeNode<TPixelTextureNode>();
    texture->FdImage.SetValue(image);
    const auto gray = [&](float s, float t) { return texture->Color(Vector2(s, t)).X; };

    // At 0.5 of two pixels the position is exactly pixel 1 on both axes, 0.8. An S of -0.75 wraps
    // to 0.25, halfway between 0 and 0.2, which gives 0.1.
    EXPECT_FLOAT_EQ(gray(0.5f, 0.5f), 0.8f);
    EXPECT_FLOAT_EQ(gray(-0.75f, 0), 0.1f);

    texture->SetTextureProperties(MakeNode<TTexturePropertiesNode>());
    texture->TextureProperties()->SetMagnificationFilter(TAutoMagnificationFilter::magNearest);
    // Nearest filtering picks one pixel without mixing; 0.5 now lands on pixel 0. An S of -0.25
    // wraps to 0.75, which is pixel 1 of the first row.
    EXPECT_FLOAT_EQ(gray(0.5f, 0.5f), 0);
    EXPECT_FLOAT_EQ(gray(-0.25f, 0.25f), 0.2f);
    texture->SetRepeatT(false);
    // Without repeat, T is limited to the last row, however large it is: pixel 0 there is 0.4.
    EXPECT_FLOAT_EQ(gray(0.25f, 1e30f), 0.4f);

    const TVector4 white = {1, 1, 1, 1};
    // These are a zero divisor, NaN in T, NaN in the third coordinate, which a flat texture does
    // not even use, and infinity. None may become a pixel index.
    for (const TVector4& bad : {TVector4{0, 0, 0, 0}, {0, NAN, 0, 1}, {0, 0, NAN, 1}, {INFINITY, 0, 0, 1}})
        EXPECT_EQ(texture->Color(bad), white);
    EXPECT_EQ(CompressedTexture()->Color(Vector2(0, 0)), white);
    // Naming the base class calls its own version, not an override.
    EXPECT_EQ(MakeNode<TMultiTextureNode>()->TAbstractTextureNode::Color(Vector2(0, 0)), white);
}

TEST_F(Textures, FlatAndVolumeTransformsApplyTheirStepsInOppositeOrders)
{
    const auto flat = MakeNode<TTextureTransformNode>();
    flat->SetTranslation({1, 0});
    flat->SetCenter({0, 1});
    flat->SetRotation(std::numbers::pi_v<float> / 2);
    flat->SetScale({2, 3});
    // The order is translation, centre, rotation, scale, centre back: (0, 0) goes to (1, 0), (1,
    // 1), (-1, 1), (-2, 3) and ends at (-2, 2).
    EXPECT_THAT(flat->TransformMatrix().MultPoint(Vector3(0, 0, 0)), IsNear(Vector3(-2, 2, 0)));

    const auto volume = MakeNode<TTextureTransform3DNode>();
    volume->SetTranslation({1, 0, 0});
    volume->SetCenter({0.5f, 0.5f, 0.5f});
    volume->SetScale({2, 2, 2});
    // Here the centre is taken off first and the translation comes last: X 1 becomes 0.5, doubles
    // to 1, returns to 1.5 and moves to 2.5.
    EXPECT_THAT(volume->TransformMatrix().MultPoint(Vector3(1, 0.5f, 0.5f)), IsNear(Vector3(2.5f, 0.5f, 0.5f)));
}

TEST_F(Textures, TheRenderersResourceGoesWithTheContext)
{
    auto texture = MakeNode<TPixelTextureNode>();
    texture->SetInternalRendererResource(std::make_unique<TInternalRendererResource>());
    // Resources belong to the graphics context, so closing it must make the node drop its own.
    ApplicationProperties().OnGLContextCloseObject.ExecuteAll();
    EXPECT_EQ(texture->InternalRendererResource(), nullptr);

    const size_t listeners = ApplicationProperties().OnGLContextCloseObject.Count();
    texture->SetInternalRendererResource(std::make_unique<TInternalRendererResource>());
    texture = nullptr;
    // The node has to take its callback off the list when it dies, or the next close would call
    // into a destroyed object.
    EXPECT_EQ(ApplicationProperties().OnGLContextCloseObject.Count(), listeners - 1);
}

TEST_F(Textures, AComposedVolumeNeedsEverySlice)
{
    const auto compose = [](const TNodeRef& second) {
        auto volume = MakeNode<TComposedTexture3DNode>();
        volume->SetTexture({TextureOf(Filled(2, 255)), second});
        volume->SetTextureLoaded(true);
        return volume;
    };

    const auto volume = compose(TextureOf(Filled(2, 128)));
    ASSERT_TRUE(volume->TextureImage());
    EXPECT_EQ(volume->TextureImage()->Depth(), 2u);
    // The last byte is the alpha of the last slice, which shows that the slices are stored in
    // order.
    EXPECT_EQ(volume->TextureImage()->Bytes().back(), 128);
    EXPECT_EQ(volume->AlphaChannelFinal(), acBlending);

    // The first slice is always 2 x 2 and readable, and messages count from 0, so the bad one is
    // slice 1. A single bad slice leaves the volume without an image.
    const std::pair<TNodeRef, const char*> badSlices[] = {
        {TextureOf(Filled(4, 255)), "slice 1 doesn't have matching size/type (4 x 4"},
        {MakeNode<TMultiTextureNode>(), "slice 1 is not a valid 2D texture node"},
        {CompressedTexture(), "slice 1 is a GPU-compressed"}};
    for (const auto& [slice, warning] : badSlices) {
        EXPECT_FALSE(compose(slice)->TextureImage());
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr(warning)));
    }
}

TEST_F(Textures, APixelVolumeChecksItsSizes)
{
    const auto load = [](std::vector<int32_t> items) {
        auto volume = MakeNode<TPixelTexture3DNode>();
        volume->FdImage.SetValue(std::move(items));
        volume->SetTextureLoaded(true);
        return volume;
    };

    // The first four items are components, width, height and depth; one number follows for each
    // pixel, with the first component in the highest of its bytes.
    const auto volume = load({3, 1, 1, 2, 0xFF0000, 0x000102});
    const auto bytes = volume->TextureImage()->Bytes();
    EXPECT_THAT(std::vector(bytes.begin(), bytes.end()), ElementsAre(255, 0, 0, 0, 1, 2));
    // All zeros mean no image and are no mistake, so no warning is left over for the loop below.
    EXPECT_FALSE(load({0, 0, 0, 0})->TextureImage());

    // 2 * 2 * 2 pixels and four sizes need 12 items. Two sizes of -1 multiply to 1, and 65536 *
    // 65536 wraps to 0 in 32 bits, so checking the product alone would let both through.
    const std::pair<std::vector<int32_t>, const char*> cases[] = {{{1, 1}, "at least 4"},
                                                                  {{1, 2, 2, 2, 7}, "at least 12"},
                                                                  {{5, 1, 1, 1, 7}, "invalid components"},
                                                                  {{1, -1, -1, 1, 7}, "invalid size"},
                                                                  {{1, 65536, 65536, 1, 7}, "invalid size"}};
    for (const auto& [items, warning] : cases) {
        EXPECT_FALSE(load(items)->TextureImage());
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr(warning)));
    }
}

TEST_F(Textures, VolumesAndCubeMapsTakeTheFirstFileOfTheirKind)
{
    SaveDds("volume.dds", TCompositeType::ctVolume);
    SaveDds("cube.dds", TCompositeType::ctCubeMap, AllCubeMapSides);
    SaveDds("side.dds", TCompositeType::ctCubeMap, {TCubeMapSide::csPositiveX});

    const auto volume = WithUrl<TImageTexture3DNode>({"missing.dds", "glass.png", "cube.dds", "volume.dds"});
    volume->SetTextureLoaded(true);
    EXPECT_TRUE(volume->TextureComposite());
    // One warning for each file passed over, in the order of the URLs: missing, not composite,
    // wrong kind.
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Cannot load ImageTexture3D file"), HasSubstr("Only composite"),
                                             HasSubstr("describe a volume")));
    volume->SetTextureLoaded(false);
    // The files that were tried and refused must not linger in the cache either.
    EXPECT_TRUE(X3DCache().Empty());

    const auto cube =
        WithUrl<TImageCubeMapTextureNode>({"missing.dds", "glass.png", "volume.dds", "side.dds", "cube.dds"});
    EXPECT_TRUE(cube->LoadImage());
    EXPECT_EQ(cube->AlphaChannelFinal(), acBlending);
    // side.dds is a cube map but has one side of the six, so it is refused as well.
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Cannot load composite file"), HasSubstr("Only composite"),
                                             HasSubstr("describe a cube map"), HasSubstr("all cube map sides")));
}

TEST_F(Textures, AFlatTextureOfACubeMapOrVolumeShowsItsFirstPictureAndSaysSo)
{
    SaveDds("volume.dds", TCompositeType::ctVolume);
    SaveDds("cube.dds", TCompositeType::ctCubeMap, AllCubeMapSides);
    // These files load as flat textures too, but with a warning that names the node able to show
    // everything.
    for (const char* file : {"volume.dds", "cube.dds"})
        EXPECT_TRUE(WithUrl<TImageTextureNode>({file})->IsTextureImage()) << file;
    EXPECT_THAT(Warnings.Take(),
                ElementsAre("Texture: \"volume.dds\" is a volume of 2 slices: only the first is shown (an "
                            "ImageTexture3D shows all of them)",
                            "Texture: \"cube.dds\" is a cube map: only its first side is shown (an ImageCubeMapTexture "
                            "shows all of them)"));
}

TEST_F(Textures, AComposedCubeMapNeedsSixUncompressedSides)
{
    const auto cube = MakeNode<TComposedCubeMapTextureNode>();
    // Five sides are set and the top is left out. The cube does not load then, and no warning is
    // sent.
    for (TSFNode* side : {&cube->FdBack, &cube->FdBottom, &cube->FdFront, &cube->FdLeft, &cube->FdRight})
        side->SetValue(TextureOf(Filled(1, 255)));
    EXPECT_FALSE(cube->LoadSides());

    cube->SetTop(CompressedTexture());
    EXPECT_FALSE(cube->LoadSides());
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("cannot contain images compressed")));

    cube->SetTop(TextureOf(Filled(1, 0)));
    EXPECT_TRUE(cube->LoadSides());
    // One side with alpha 0 is enough to give the whole cube an alpha test, though the other five
    // are opaque.
    EXPECT_EQ(cube->AlphaChannelFinal(), acTest);
}

} // namespace
} // namespace tarn
