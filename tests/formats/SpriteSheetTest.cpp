/*
 * Tests sprite sheets from reading XML, through editing and packing, to saving and conversion into
 * an X3D scene. Small helpers build the XML text and load it into a read-only sheet, while the
 * editing tests start from an empty sheet constructed with true and add frames cut from generated
 * images. Read-only sheets carry frame geometry but no frame pixels, which decides which calls
 * raise EReadOnlyMode. Tests that go through files write into a temporary folder and register the
 * formats first.
 */
#include "formats/spritesheet/SpriteSheet.h"

#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "formats/Models.h"
#include "formats/spritesheet/SpriteSheetXml.h"
#include "images/ImageFiles.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn {
namespace {

using namespace testing;

// The default height of 32 matters to tests that check vertical positions, since those are
// converted using the atlas height.
std::string Atlas(std::string_view subTextures, std::string_view size = R"(width="64" height="32")")
{
    return fmt::format(R"(<TextureAtlas imagePath="atlas.png" {}>{}</TextureAtlas>)", size, subTextures);
}

// Passing rest replaces the whole default rectangle, so a caller that adds one attribute has to
// repeat x, y, width and height.
std::string SubTexture(std::string_view name, std::string_view rest = R"(x="0" y="0" width="8" height="8")")
{
    return fmt::format(R"(<SubTexture name="{}" {}/>)", name, rest);
}

// Loads from text, with the URL serving as the sheet's nominal location. The false argument makes
// the sheet read-only, so the atlas image named in the XML need not exist. The caller owns the
// result.
std::unique_ptr<TTarnSpriteSheet> ReadSheet(const std::string& text)
{
    auto sheet = std::make_unique<TTarnSpriteSheet>(false);
    sheet->Load(text, "file:///s/sheet.tarn-sprite-sheet");
    return sheet;
}

/// A 4 x 4 image whose pixel (x, y) has red x and green y.
std::unique_ptr<TTarnImage> Gradient(uint32_t width = 4, uint32_t height = 4)
{
    // Dividing by 255 makes the stored byte equal the coordinate: x = 1 gives a red byte of 1. A
    // copied pixel can therefore be traced back to its source position. The packing test uses
    // images wider than 255 pixels, but there just their size counts.
    auto image = std::make_unique<TRGBAlphaImage>(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image->SetColors(static_cast<int>(x), static_cast<int>(y), 0,
                             TVector4(static_cast<float>(x) / 255, static_cast<float>(y) / 255, 0, 1));
    return image;
}

TEST(SpriteSheet, StarlingAnchorChoosesSpeedAndNaming)
{
    // LoadNode picks a loader by format, so the formats have to be registered before the first
    // load.
    RegisterAllFormats();
    const TTemporaryFolder folder;
    const std::string url = AbsoluteUri(
        folder.Write("sheet.starling-xml",
                     Atlas(SubTexture("a_1") + SubTexture("b_1") + SubTexture("a_2") + SubTexture("run0001.png") +
                           SubTexture("jump_2", R"(x="0" y="0" width="8" height="8" fps="20")") + SubTexture("_1"))));

    // The setting after # sets the frame rate. Animation a has two frames, so a cycle lasts 2 / 4
    // = 0.5 seconds; b has one frame and lasts 1 / 4 = 0.25.
    const auto root = LoadNode(url + "#fps:4");
    EXPECT_DOUBLE_EQ(FindNodeByName<TTimeSensorNode>(*root, "a").CycleInterval(), 0.5);
    EXPECT_DOUBLE_EQ(FindNodeByName<TTimeSensorNode>(*root, "b").CycleInterval(), 0.25);
    // Named from the sheet, so that a converted sheet moved with its image still shows it.
    EXPECT_THAT(FindNode<TImageTextureNode>(*root).FdUrl.Items(), ElementsAre("atlas.png"));

    const TCapturedWarnings warnings;
    TTarnSpriteSheet sheet(false);
    // The text is downloaded without the anchor, and the settings reach the sheet through the URL
    // argument. Trailing-number naming groups run0001.png under "run", although the name has no
    // underscore.
    sheet.Load(Download(url), url + "#fps:12,anim-naming:trailing-number,speed:2");
    EXPECT_EQ(sheet.Url(), "");
    ASSERT_TRUE(sheet.HasAnimation("run"));
    EXPECT_EQ(sheet.AnimationByName("run")->FramesPerSecond(), 12);
    // The rate of an animation that sets one carries over to the next.
    EXPECT_EQ(sheet.AnimationByName("jump")->FramesPerSecond(), 20);
    // The last animation comes from "_1", which sets no rate of its own, so it inherits 20 from
    // jump and not the 12 given in the anchor.
    EXPECT_EQ(sheet.Animation(sheet.AnimationCount() - 1).FramesPerSecond(), 20);
    // An unknown setting produces a warning and does not stop the load.
    EXPECT_THAT(warnings.Texts(), testing::Contains(HasSubstr("Unknown setting (speed)")));
}

TEST(SpriteSheet, StrictNamesAndTheUnknownName)
{
    // Capture starts before the load, because the warnings are raised while the sheet is being
    // read.
    const TCapturedWarnings warnings;
    const auto sheet = ReadSheet(Atlas(SubTexture("walk_01.png") +
                                       SubTexture("walk_02.png", R"(x="0" y="0" width="8" height="8" rotated="true")") +
                                       SubTexture("walk_x") + SubTexture("walk_") + SubTexture("_1")));
    std::vector<std::string> names;
    for (size_t i = 0; i < sheet->AnimationCount(); ++i)
        names.push_back(sheet->Animation(i).Name());
    // Without the trailing-number setting, a name is split when a number follows the underscore:
    // walk_01.png and walk_02.png become two frames of "walk". "walk_x" and "walk_" have no number
    // there and stay whole, while "_1" has nothing before the underscore and becomes "unknown".
    EXPECT_THAT(names, ElementsAre("walk", "walk_x", "walk_", "unknown"));
    // ElementsAre fixes both the count and the order: the name warning comes first, even though
    // the rotated entry stands earlier in the sheet.
    EXPECT_THAT(warnings.Texts(), ElementsAre(R"(Starling: Incorrect animation name (_1), I set to "unknown")",
                                              R"(Starling: Attribute "rotated" of <SubTexture> is not read)"));
}

TEST(SpriteSheet, RatesThatAreNotPositiveAreRefused)
{
    const TCapturedWarnings warnings;
    const auto sheet = ReadSheet(Atlas(SubTexture("a_1", R"(x="0" y="0" width="8" height="8" fps="12")") +
                                       SubTexture("b_1", R"(x="0" y="0" width="8" height="8" fps="0")") +
                                       SubTexture("c_1", R"(x="0" y="0" width="8" height="8" fps="-2")") +
                                       SubTexture("d_1", R"(x="0" y="0" width="8" height="8" fps="NaN")")));
    // Each refused rate leaves the previous one in force, so b, c and d run at the 12 set by a.
    // NaN needs its own case because every ordered comparison with it is false, and a plain "less
    // than or equal to zero" check would let it through.
    EXPECT_EQ(sheet->Animation(1).FramesPerSecond(), 12);
    EXPECT_EQ(sheet->Animation(2).FramesPerSecond(), 12);
    EXPECT_EQ(sheet->Animation(3).FramesPerSecond(), 12);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(HasSubstr("Invalid frames per second (0)"), HasSubstr("Invalid frames per second (-2)"),
                            HasSubstr("Invalid frames per second (NAN)")));
}

TEST(SpriteSheet, ReadOnlyFramesKeepTheirTrimming)
{
    const auto sheet =
        ReadSheet(Atlas(SubTexture("a_1", R"(x="4" y="2" width="10" height="6" frameX="-1" frameY="-2" frameWidth="16"
                                   frameHeight="12")") +
                        SubTexture("a_2", R"(x="0" y="0" width="8" height="8" frameY="-3")")));
    const TTarnSpriteSheetFrame& trimmed = sheet->Animation(0).Frame(0);
    EXPECT_TRUE(trimmed.Trimmed());
    // The file measures y from the top of the atlas, while YInAtlas measures from the bottom to
    // the lower edge of the part: 32 - 2 - 6 = 24.
    EXPECT_EQ(trimmed.YInAtlas(), 32 - 2 - 6);
    EXPECT_EQ(trimmed.LeftOffset(), -1);
    EXPECT_EQ(trimmed.TopOffset(), -2);
    EXPECT_EQ(trimmed.FrameWidth(), 16);

    // A frameY without the other frame attributes does not count as trimming: the offset reads 0
    // and the frame keeps the part's height of 8.
    const TTarnSpriteSheetFrame& whole = sheet->Animation(0).Frame(1);
    EXPECT_FALSE(whole.Trimmed());
    EXPECT_EQ(whole.TopOffset(), 0);
    EXPECT_EQ(whole.FrameHeight(), 8);
}

TEST(SpriteSheet, ReadOnlySheetRefusesEdits)
{
    const auto sheet = ReadSheet(Atlas(SubTexture("NewAnim_1") + SubTexture("NewAnim1_1")));
    EXPECT_FALSE(sheet->IsModified());
    // Asking for an existing name returns that animation instead of adding one. Nothing changes,
    // so even a read-only sheet allows it; the addresses are compared to prove it is the same
    // object.
    EXPECT_EQ(&sheet->AddAnimation("NewAnim"), &sheet->Animation(0));
    EXPECT_ERROR(sheet->AddAnimation("other"), EReadOnlyMode,
                 "Can't edit spritesheet in read only state (reload in edit mode).");
    EXPECT_ERROR(sheet->Animation(0).AddFrame(), EReadOnlyMode, "read only");
    // Both "NewAnim" and "NewAnim1" are taken, so the number goes on to 2. Proposing a name edits
    // nothing and works on a read-only sheet.
    EXPECT_EQ(sheet->ProposeAnimationName(), "NewAnim2");
}

TEST(SpriteSheet, EditingRemovesEveryAnimationOfAName)
{
    TTarnSpriteSheet sheet(true);
    sheet.AddAnimation("a");
    // AddAnimation("a") would return the existing animation, so the duplicate name has to be made
    // by renaming. Removal by name must then take both and leave "c".
    sheet.AddAnimation("b").SetName("a");
    sheet.AddAnimation("c");
    EXPECT_TRUE(sheet.IsModified());
    sheet.RemoveAnimationByName("a");
    ASSERT_EQ(sheet.AnimationCount(), 1u);
    EXPECT_EQ(sheet.Animation(0).Name(), "c");
}

TEST(SpriteSheet, EditsAreAnnouncedInOrder)
{
    RegisterAllFormats();
    TTarnSpriteSheet sheet(true);
    std::vector<std::string> events;
    // The handlers record names, sizes and indexes as text at the moment of the call, so the
    // expected list also shows what state a handler sees.
    const auto name = [](const TTarnSpriteSheetAnimation& animation) { return animation.Name(); };
    sheet.OnModifiedStateChanged = [&](TTarnSpriteSheet& s) {
        events.push_back(fmt::format("modified {}", s.IsModified()));
    };
    sheet.OnUrlChanged = [&](TTarnSpriteSheet& s) { events.push_back("url " + s.Url()); };
    sheet.OnAnimationAdded = [&](TTarnSpriteSheetAnimation& a) { events.push_back("added " + name(a)); };
    sheet.BeforeAnimationRemoved = [&](TTarnSpriteSheetAnimation& a) { events.push_back("removing " + name(a)); };
    sheet.OnAnimationMoved = [&](TTarnSpriteSheetAnimation& a, size_t from, size_t to) {
        events.push_back(fmt::format("moved {} {} {}", name(a), from, to));
    };
    sheet.OnMaxAtlasSizeChanged = [&](int32_t width, int32_t height) {
        events.push_back(fmt::format("max {}x{}", width, height));
    };
    sheet.OnFrameAdded = [&](TTarnSpriteSheetFrame& f) {
        events.push_back(fmt::format("frame {} {}", name(f.Animation()), f.FrameWidth()));
    };
    sheet.BeforeAnimationFrameRemoved = [&](TTarnSpriteSheetFrame& f) {
        // FrameIndex still finds the frame here, because the handler runs before the frame leaves
        // its animation.
        events.push_back(fmt::format("removing frame {}", f.Animation().FrameIndex(f)));
    };
    sheet.OnFrameMoved = [&](TTarnSpriteSheetFrame& f, size_t from, size_t to) {
        events.push_back(fmt::format("frame moved {} {} {}", f.FrameWidth(), from, to));
    };

    // The test keeps using a and b after later additions and moves, so it relies on these
    // references staying valid.
    TTarnSpriteSheetAnimation& a = sheet.AddAnimation("a");
    TTarnSpriteSheetAnimation& b = sheet.AddAnimation("b");
    // The name is already in use, so this adds nothing and announces nothing.
    sheet.AddAnimation("a");
    sheet.ClearModifiedState();
    sheet.SetUrl("file:///s.tarn-sprite-sheet");
    sheet.SetMaxAtlasSize(64, 64);
    // Moves that change nothing are silent: a is already first and b already last, so the first
    // two calls add no event. The next two take a from 0 to 1 and back to 0.
    sheet.MoveAnimationUp(a);
    sheet.MoveAnimationToEnd(b);
    sheet.MoveAnimationDown(a);
    sheet.MoveAnimationToTop(a);
    // The frame is announced once it has its pixels.
    a.AddFrame(*Gradient(), 0, 0, 3, 4, 0, 0, 3, 4);
    TTarnSpriteSheetFrame& second = a.AddFrame(*Gradient(), 0, 0, 2, 2, 0, 0, 2, 2);
    // The new frame is already last, so moving it right is silent. It then goes from 1 to 0,
    // cannot go further left, and returns from 0 to 1.
    a.MoveFrameRight(second);
    a.MoveFrameToTop(second);
    a.MoveFrameLeft(second);
    a.MoveFrameToEnd(second);
    a.RemoveFrame(second);
    a.RemoveFrame(second);
    // The earlier moves put a back in front, so index 1 is b.
    sheet.RemoveAnimationByIndex(1);
    EXPECT_THAT(events,
                ElementsAre("added a", "modified true", "added b", "modified false", "url file:///s.tarn-sprite-sheet",
                            "modified true", "max 64x64", "moved a 0 1", "moved a 1 0", "frame a 3", "frame a 2",
                            "frame moved 2 1 0", "frame moved 2 0 1", "removing frame 1", "removing b"));
    EXPECT_EQ(sheet.AnimationCount(), 1u);

    // The handlers stay installed; clearing the list leaves just the events caused by saving.
    events.clear();
    const TTemporaryFolder folder;
    sheet.OnFileSaved = [&](const std::string& url) { events.push_back("saved " + std::string(ExtractUriName(url))); };
    // Saving with true writes a copy: it announces neither a new URL, a cleared modified state nor
    // a saved file. The ordinary save after it announces these three in that order.
    sheet.Save(AbsoluteUri(folder.Path("copy.tarn-sprite-sheet")), true);
    sheet.Save(AbsoluteUri(folder.Path("saved.tarn-sprite-sheet")));
    EXPECT_THAT(events, ElementsAre(StartsWith("url file:"), "modified false", "saved saved.tarn-sprite-sheet"));
}

TEST(SpriteSheet, BiggestFrameFitsTheLimits)
{
    struct TCase {
        std::vector<TVector2Integer> Frames;
        TVector2Integer Limit;
        TVector2Integer Biggest;
    };
    // The answer is the size of one actual frame, not the largest width paired with the largest
    // height: 10 x 5 and 4 x 20 give 4 x 20, not 10 x 20. Frames over either limit are passed
    // over, as 50 x 50 is when the width limit is 40. With no frames the result is 0 x 0.
    const std::vector<TCase> cases = {
        {{}, {100, 100}, {0, 0}},
        {{{10, 5}, {4, 20}}, {100, 100}, {4, 20}},
        // Taller, but not taller than the first is wide.
        {{{10, 5}, {4, 8}}, {100, 100}, {10, 5}},
        {{{10, 5}, {50, 50}, {20, 60}}, {40, 100}, {20, 60}},
    };
    for (const TCase& test : cases) {
        TTarnSpriteSheet sheet(true);
        TTarnSpriteSheetAnimation& animation = sheet.AddAnimation("a");
        for (const TVector2Integer& size : test.Frames) {
            TTarnSpriteSheetFrame& frame = animation.AddFrame();
            // Sizes are set directly because this test needs no pixels.
            frame.SetFrameWidth(size.X);
            frame.SetFrameHeight(size.Y);
        }
        EXPECT_EQ(animation.GetBigestFrameSize(test.Limit.X, test.Limit.Y), test.Biggest);
    }
}

TEST(SpriteSheet, FrameImagesOnBackgrounds)
{
    RegisterAllFormats();
    TTarnSpriteSheet sheet(true);
    TTarnSpriteSheetAnimation& animation = sheet.AddAnimation("a");
    auto source = Gradient(2, 2);
    // Makes one pixel white but fully transparent, so a result shows whether the background or the
    // hidden white came through.
    source->SetColors(1, 1, 0, TVector4(1, 1, 1, 0));
    const TTarnSpriteSheetFrame& frame = animation.AddFrame(*source, 0, 0, 2, 2, 0, 0, 2, 2);
    const TTarnColor blue(0, 0, 1, 1);

    // A clear background keeps the frame's transparent pixel; any other shows through it.
    EXPECT_EQ(frame.MakeImageCopyWithBg(TTarnColor())->GetColors(1, 1), TVector4(1, 1, 1, 0));
    EXPECT_EQ(frame.MakeImageCopyWithBg(blue)->GetColors(1, 1), blue);
    EXPECT_EQ(frame.MakeImageCopyWithBg(blue)->GetColors(0, 0), TVector4(0, 0, 0, 1));

    // The spare space is halved and rounded down: (5 - 2) / 2 = 1 column on the left and (4 - 2) /
    // 2 = 1 row below. The frame covers columns 1 to 2 and rows 1 to 2, and the odd column falls
    // on the right. Pixel (2, 2) is the transparent one, so it shows blue.
    const auto centred = frame.CenterOnBiggerImage(5, 4, blue);
    EXPECT_EQ(centred->Width(), 5u);
    EXPECT_EQ(centred->GetColors(0, 0), blue);
    EXPECT_EQ(centred->GetColors(1, 1), TVector4(0, 0, 0, 1));
    EXPECT_EQ(centred->GetColors(2, 1)[0], 1.0f / 255);
    EXPECT_EQ(centred->GetColors(2, 2), blue);
    EXPECT_EQ(centred->GetColors(3, 1), blue);

    const auto resized = frame.MakeResizedWithBg(4, 6, TTarnColor());
    EXPECT_EQ(std::make_pair(resized->Width(), resized->Height()), std::make_pair(4u, 6u));
    EXPECT_EQ(resized->GetColors(0, 0), TVector4(0, 0, 0, 1));
    EXPECT_EQ(frame.MakeResized(1, 3)->Height(), 3u);

    TRGBAlphaImage part(2, 2);
    part.Clear(blue);
    // Copies a single pixel from (1, 0) in the frame to (0, 1) in the target. The neighbour at (1,
    // 1) must keep its blue.
    frame.DrawToImage(part, 0, 1, 1, 0, 1, 1);
    EXPECT_EQ(part.GetColors(0, 1), frame.FrameImage()->GetColors(1, 0));
    EXPECT_EQ(part.GetColors(1, 1), blue);

    const TTemporaryFolder folder;
    const std::string url = AbsoluteUri(folder.Path("frame.png"));
    frame.SaveFrameImage(url);
    EXPECT_EQ(LoadImage(url)->GetColors(1, 0), frame.FrameImage()->GetColors(1, 0));

    const auto readOnly = ReadSheet(Atlas(SubTexture("a", R"(x="0" y="0" width="100" height="100")")));
    const TTarnSpriteSheetFrame& shown = readOnly->Animation(0).Frame(0);
    // The size is checked before the pixels are needed: 99 is narrower than the frame's 100 and
    // gives the size error. An exact fit of 100 x 100 passes that check and then fails because a
    // read-only frame has no image.
    EXPECT_ERROR(shown.CenterOnBiggerImage(99, 100, blue), EError, "Frame image bigger than gived size");
    EXPECT_ERROR(shown.CenterOnBiggerImage(100, 100, blue), EReadOnlyMode, "read only");
    EXPECT_ERROR(shown.MakeResized(10, 10), EReadOnlyMode, "read only");
}

TEST(SpriteSheet, FramesTrimmedOnAnySideKeepTheirSize)
{
    TTarnSpriteSheet sheet(true);
    TTarnSpriteSheetAnimation& animation = sheet.AddAnimation("a");
    const auto source = Gradient();

    // The copied 2 x 2 part is at the frame's lower-left corner: trimmed at the top and right only.
    const TTarnSpriteSheetFrame& cornered = animation.AddFrame(*source, 0, 0, 3, 4, 1, 1, 2, 2);
    EXPECT_TRUE(cornered.Trimmed());
    EXPECT_EQ(cornered.FrameImage()->Width(), 3u);
    EXPECT_EQ(cornered.FrameImage()->Height(), 4u);
    // The part is 2 rows high at the bottom of a 4-row frame, which leaves 4 - 0 - 2 = 2 empty
    // rows above; offsets are stored as negative numbers.
    EXPECT_EQ(cornered.TopOffset(), -2);
    // The frame's lower-left pixel comes from source pixel (1, 1), hence red 1. The opposite
    // corner lies outside the copied part and must be transparent.
    EXPECT_EQ(cornered.FrameImage()->PixelPtr(0, 0)[0], 1);
    EXPECT_EQ(cornered.FrameImage()->PixelPtr(2, 3)[3], 0);

    const TTarnSpriteSheetFrame& whole = animation.AddFrame(*source, 0, 0, 2, 2, 1, 1, 2, 2);
    EXPECT_FALSE(whole.Trimmed());
    EXPECT_EQ(whole.FrameImage()->Width(), 2u);

    // An 8 x 8 part starting at (2, 2) does not fit in the 4 x 4 source. The failed call must
    // leave no half-made frame behind, so the count stays at 2.
    EXPECT_ANY_THROW(animation.AddFrame(*source, 0, 0, 8, 8, 2, 2, 8, 8));
    EXPECT_EQ(animation.FrameCount(), 2u);
}

TEST(SpriteSheet, PackingFillsShelvesFromTheBottom)
{
    TTarnSpriteSheet sheet(true);
    TTarnSpriteSheetAnimation& animation = sheet.AddAnimation("a");
    for (int i = 0; i < 3; ++i)
        animation.AddFrame(*Gradient(600, 100), 0, 0, 600, 100, 0, 0, 600, 100);
    // Two frames side by side would need 1200 pixels, more than the default limit of 1024, so the
    // three are stacked: 600 wide and 3 x 100 high.
    EXPECT_EQ(sheet.MinAtlasSize(), TVector2Integer(600, 300));
    sheet.RegenerateAtlas();
    EXPECT_EQ(animation.Frame(2).YInAtlas(), 200);
    // The generated image takes the full permitted width, not the 600 pixels in use.
    EXPECT_EQ(sheet.GeneratedAtlas()->Width(), 1024u);

    TTarnSpriteSheet shelves(true);
    TTarnSpriteSheetAnimation& frames = shelves.AddAnimation("b");
    for (const uint32_t height : {300u, 50u, 50u})
        frames.AddFrame(*Gradient(100, height), 0, 0, 100, static_cast<int32_t>(height), 0, 0, 100,
                        static_cast<int32_t>(height));
    // At a width of 150 just one 100-pixel frame fits on a shelf. The expected positions are 0,
    // 300 and 600: the second shelf also takes up 300, the height of the tallest frame, though its
    // own frame is 50 high.
    shelves.SetMaxAtlasSize(150, 1000);
    shelves.RegenerateAtlas();
    EXPECT_EQ(frames.Frame(1).YInAtlas(), 300);
    EXPECT_EQ(frames.Frame(2).YInAtlas(), 600);

    TTarnSpriteSheet wide(true);
    wide.AddAnimation("c").AddFrame(*Gradient(2000, 10), 0, 0, 2000, 10, 0, 0, 2000, 10);
    EXPECT_ERROR(wide.RegenerateAtlas(), ETarnSpriteSheetAtlasToSmall,
                 "Minimum sprite sheet atlas size too small (1024 x 1024), we need at least 2000 x 10 ");
    // A read-only sheet has no frame images to draw, so the atlas cannot be rebuilt from it.
    EXPECT_ERROR(ReadSheet(Atlas(SubTexture("a")))->RegenerateAtlas(), ECantRegenerateAtlas,
                 "Frames images not loaded can't regenerate atlas.");
}

TEST(SpriteSheet, SavedSheetReadsBackTheSame)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    TTarnSpriteSheet sheet(true);
    TTarnSpriteSheetAnimation& walk = sheet.AddAnimation("walk");
    // 12.5 is exact in binary, so the value read back can be compared with plain equality.
    walk.SetFramesPerSecond(12.5f);
    // The 3 x 3 part sits one column in from the left of a 4 x 4 frame, with one row empty above,
    // so the round trip also covers trimming.
    walk.AddFrame(*Gradient(), 1, 0, 4, 4, 1, 1, 3, 3);
    walk.AddFrame(*Gradient(), 0, 0, 4, 4, 0, 0, 4, 4);
    sheet.AddAnimation("empty");
    sheet.SetMaxAtlasSize(8, 8);
    const std::string url = AbsoluteUri(folder.Path("hero.tarn-sprite-sheet"));
    sheet.Save(url);
    EXPECT_FALSE(sheet.IsModified());
    EXPECT_EQ(sheet.Url(), url);
    // Saving writes the atlas image beside the sheet under the same base name.
    EXPECT_THAT(folder.Names(), ElementsAre("hero.png", "hero.tarn-sprite-sheet"));
    // 18 is the length of ".tarn-sprite-sheet", so this turns the sheet's URL into that of
    // hero.png.
    EXPECT_EQ(LoadImage(url.substr(0, url.size() - 18) + ".png")->Width(), 8u);

    TTarnSpriteSheet copy(true);
    copy.Load(url);
    // The animation without frames is not carried through the file, which leaves "walk" alone.
    ASSERT_EQ(copy.AnimationCount(), 1u);
    const TTarnSpriteSheetAnimation& read = copy.Animation(0);
    EXPECT_EQ(read.Name(), "walk");
    EXPECT_EQ(read.FramesPerSecond(), 12.5f);
    ASSERT_EQ(read.FrameCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TTarnSpriteSheetFrame& a = walk.Frame(i);
        const TTarnSpriteSheetFrame& b = read.Frame(i);
        EXPECT_EQ(std::make_tuple(a.XInAtlas(), a.YInAtlas(), a.WidthInAtlas(), a.HeightInAtlas(), a.FrameWidth()),
                  std::make_tuple(b.XInAtlas(), b.YInAtlas(), b.WidthInAtlas(), b.HeightInAtlas(), b.FrameWidth()));
        // Loading in edit mode rebuilds the frame images at full frame size: the first is 4 wide
        // again, though its part is 3.
        EXPECT_EQ(b.FrameImage()->Width(), 4u);
    }
}

TEST(SpriteSheet, OneQuadSwitchedByEachAnimation)
{
    // In c_1 a 10 x 6 part belongs to a 16 x 8 frame centred on the origin. Its left edge is -8 +
    // 2 = -6 and its right edge -6 + 10 = 4; its top is 4 - 1 = 3 and its bottom 3 - 6 = -3.
    const auto sheet =
        ReadSheet(Atlas(SubTexture("a_1") + SubTexture("a_2", R"(x="8" y="0" width="8"
        height="8")") + SubTexture("b_1", R"(x="0" y="8" width="4" height="8")") +
                        SubTexture("c_1", R"(x="0" y="0" width="10" height="6" frameX="-2" frameY="-1" frameWidth="16"
                             frameHeight="8")")));
    const auto root = sheet->ToX3D();

    // The quad starts in the shape of the first frame, 8 x 8 around the origin, with corners
    // running counter-clockwise from the lower left.
    const auto& coord = Expect<TCoordinateNode>(FindNode<TIndexedTriangleSetNode>(*root).FdCoord.Value());
    EXPECT_THAT(coord.FdPoint.Items(),
                ElementsAre(Vector3(-4, -4, 0), Vector3(4, -4, 0), Vector3(4, 4, 0), Vector3(-4, 4, 0)));
    // Both frames of a have the quad's own shape, so no coordinate interpolator is made and just
    // the texture coordinates change. Two frames give keys 0 / 2 and 1 / 2.
    EXPECT_EQ(TryFindNodeByName<TCoordinateInterpolatorNode>(*root, "a_Coord"), nullptr);
    EXPECT_THAT(FindNodeByName<TCoordinateInterpolator2DNode>(*root, "a_TexCoord").Key(), ElementsAre(0, 0.5f));
    // One frame with four corners gives four values.
    EXPECT_THAT(FindNodeByName<TCoordinateInterpolatorNode>(*root, "b_Coord").KeyValue(), SizeIs(4));
    // The trimmed frame is centred on its whole frame: 2 pixels of it lie left of the part, 1 above.
    EXPECT_THAT(FindNodeByName<TCoordinateInterpolatorNode>(*root, "c_Coord").KeyValue(),
                ElementsAre(Vector3(-6, -3, 0), Vector3(4, -3, 0), Vector3(4, 3, 0), Vector3(-6, 3, 0)));
}

TEST(SpriteSheet, BrokenFilesRaise)
{
    EXPECT_ERROR(ReadSheet("<Atlas/>"), ECheckFailed, "Root of TarnSpriteSheet file must be <TextureAtlas>");
    EXPECT_ERROR(ReadSheet(Atlas(R"(<SubTexture name="a" x="0" y="0" width="1"/>)")), EDOMAttributeMissing,
                 R"(Missing required (integer) attribute "height" on element "SubTexture")");
    EXPECT_ANY_THROW(ReadSheet(Atlas("", "")));
    // Forty characters end inside the word "width" of the opening tag, so the XML itself is
    // malformed.
    EXPECT_ANY_THROW(ReadSheet(Atlas(SubTexture("a")).substr(0, 40)));
}

} // namespace
} // namespace tarn
