/*
 * Reads sprite sheet XML into a sheet, and saves a sheet as XML beside its atlas image. Loading
 * goes in a fixed order: settings from the URL's anchor, then the atlas and its size, then the
 * SubTexture elements in document order, each step using what the earlier ones stored. The XML
 * counts rows from the top and the sheet from the bottom, so y is flipped both on reading and on
 * writing. Saving writes the image first, then the XML that names it, and updates the sheet's own
 * state last.
 */
#include "formats/spritesheet/SpriteSheetXml.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "base/xml/XMLUnread.h"
#include "formats/spritesheet/FramesPerSecond.h"
#include "formats/spritesheet/SpriteSheet.h"
#include "images/ImageFiles.h"

#include <filesystem>

namespace tarn {
namespace {

// Strips the extension and the frame number. "walk_12.png" gives "walk" under both namings, while
// "walk12.png" stays "walk12" under the strict one and becomes "walk" under the other.
std::string AnimationName(std::string_view frameName, TAnimationNaming naming)
{
    std::string_view name = DeleteFileExt(frameName);
    if (naming == TAnimationNaming::StrictUnderscore) {
        // The part after the last underscore must be a number, so "walk_left" and "walk_" are kept
        // whole.
        const size_t underscore = name.rfind('_');
        if (underscore != std::string_view::npos && underscore + 1 < name.size() &&
            TryStrToInt64(name.substr(underscore + 1)))
            name = name.substr(0, underscore);
    } else {
        // For a name made of digits alone the search returns npos, and adding 1 wraps it to 0,
        // which leaves an empty name that becomes "unknown" below.
        name = name.substr(0, name.find_last_not_of("0123456789") + 1);
        // One underscore is dropped, so "walk__3" gives "walk_". A name that is just "_" is kept,
        // as it would otherwise become empty.
        if (name != "_" && name.ends_with('_'))
            name.remove_suffix(1);
    }
    if (name.empty()) {
        WritelnWarning("Starling", "Incorrect animation name ({}), I set to \"unknown\"", frameName);
        return "unknown";
    }
    return std::string(name);
}

// The weakly canonical form also works for a target that does not exist yet. A path that fails to
// resolve comes back empty, and two empty paths must not count as the same file.
bool SameFile(std::string_view url1, std::string_view url2)
{
    std::error_code error;
    const auto path1 = std::filesystem::weakly_canonical(UriToFilenameSafe(url1), error);
    const auto path2 = std::filesystem::weakly_canonical(UriToFilenameSafe(url2), error);
    return !path1.empty() && path1 == path2;
}

} // namespace

/// Fills a sheet from the engine's or Starling's XML. Both are one form; Starling files may also choose the frames per
/// second and the naming of animations in the URL's anchor.
class TTarnSpriteSheetLoader {
public:
    TTarnSpriteSheetLoader(TTarnSpriteSheet& sheet, const std::string& baseUrl)
        : FSheet(sheet), FBaseUrl(baseUrl), FDisplayUrl(UrlInMessage(baseUrl))
    {
        const std::string mimeType = UriMimeType(baseUrl);
        // Plain "application/xml" is treated as Starling too.
        FStarling = mimeType == "application/x-starling-sprite-sheet" || mimeType == "application/xml";
    }

    void Load(std::string bytes)
    {
        // Comes before the elements are read, since the anchor sets the naming and the speed that
        // the first animation starts from.
        if (FStarling)
            ReadAnchorSettings();

        const TXMLDocument document = ReadXMLFile(std::move(bytes));
        const TDOMElement root = document.DocumentElement();
        Check(root.TagName() == "TextureAtlas", "Root of TarnSpriteSheet file must be <TextureAtlas>");
        // Must precede the frames: AddFrame needs the image height to flip y and, in edit mode,
        // the atlas pixels.
        ReadAtlas(root);

        std::string previousName;
        TTarnSpriteSheetAnimation* animation = nullptr;
        for (const TDOMElement subTexture : root.ChildrenIterator("SubTexture")) {
            const std::string name = AnimationName(subTexture.AttributeString("name"), FNaming);
            // Groups neighbouring elements: walk_1, walk_2, jump_1 make two animations. A name
            // that returns after a different one goes through AddAnimation again.
            if (!animation || name != previousName) {
                animation = &FSheet.AddAnimation(name);
                // The speed is read from the first element of a run, and one that gives none
                // inherits the speed of the animation before it. If "walk" sets 12 and "jump" sets
                // nothing, both play at 12.
                FFramesPerSecond =
                    CheckedFramesPerSecond(ReadFramesPerSecond(subTexture), FFramesPerSecond, "Starling", FDisplayUrl);
                animation->SetFramesPerSecond(FFramesPerSecond);
                previousName = name;
            }
            AddFrame(*animation, subTexture);
        }
        WarnOfUnreadContent(document, "Starling");
    }

private:
    /// One that is infinite or not a number is told of as any other wrong speed, and the speed kept.
    float ReadFramesPerSecond(TDOMElement subTexture) const
    {
        const auto text = subTexture.TryAttributeString("fps");
        const auto number = text ? TryStrToFloatDotOrNonFinite(Trim(*text)) : std::nullopt;
        // An absent or unreadable number is left to AttributeSingleDef, with the current speed as
        // the default.
        return number ? static_cast<float>(*number) : subTexture.AttributeSingleDef("fps", FFramesPerSecond);
    }

    void ReadAnchorSettings()
    {
        // Keys match in any letter case, but the values of "anim-naming" must match exactly. An
        // unknown key or naming brings a warning and changes nothing.
        for (const auto& [key, value] : UriGetSettingsFromAnchor(FBaseUrl)) {
            const std::string lowerKey = LowerCase(key);
            if (lowerKey == "fps") {
                FFramesPerSecond = CheckedFramesPerSecond(static_cast<float>(StrToFloatDotOrNonFinite(value)),
                                                          FFramesPerSecond, "Starling", FDisplayUrl);
            } else if (lowerKey == "anim-naming") {
                if (value == "strict-underscore")
                    FNaming = TAnimationNaming::StrictUnderscore;
                else if (value == "trailing-number")
                    FNaming = TAnimationNaming::TrailingNumber;
                else
                    WritelnWarning("Starling", "Unknown anim-naming value ({}) in \"{}\" anchor.", value, FDisplayUrl);
            } else {
                WritelnWarning("Starling", "Unknown setting ({}) in \"{}\" anchor.", key, FDisplayUrl);
            }
        }
    }

    void ReadAtlas(TDOMElement root)
    {
        const std::string relativePath(root.AttributeString("imagePath"));
        // The image path is relative to the folder of the sheet: "hero.png" named in
        // "data/hero.starling-xml" is "data/hero.png".
        const std::string absolutePath = std::string(ExtractUriPath(UriDeleteAnchor(FBaseUrl))) + relativePath;
        const auto width = root.TryAttributeInteger("width");
        const auto height = root.TryAttributeInteger("height");
        // The size is needed to flip y. When the root does not give both numbers, the image itself
        // has to be loaded to learn it.
        if (width && height) {
            FImageSize = {*width, *height};
        } else {
            WritelnWarning(fmt::format(
                "The sprite sheet \"{}\" loading is not optimal. We advise to save this using the latest Tarn Game "
                "Engine sprite sheet editor, to benefit from faster loading. If this is already in "
                "\".tarn-sprite-sheet\" format, then just open + save it from Tarn editor.",
                FDisplayUrl));
            const auto image = LoadEncodedImage(absolutePath);
            FImageSize = {static_cast<int32_t>(image->Width()), static_cast<int32_t>(image->Height())};
        }

        // A Starling file leaves the sheet's URL as it was. While that is empty, the X3D export
        // finds the image through the loaded atlas path instead.
        if (!FStarling)
            FSheet.SetUrl(FBaseUrl);
        FSheet.FLoadedAtlasPath = absolutePath;
        FSheet.FRelativeAtlasPath = relativePath;
        if (FSheet.EditMode())
            FAtlas = LoadImage(absolutePath);
        // The maximum follows the loaded size too, so regenerating the atlas keeps its dimensions
        // unless the maximum is changed.
        FSheet.FAtlasWidth = FSheet.FMaxAtlasWidth = FImageSize.X;
        FSheet.FAtlasHeight = FSheet.FMaxAtlasHeight = FImageSize.Y;
    }

    void AddFrame(TTarnSpriteSheetAnimation& animation, TDOMElement subTexture)
    {
        const int32_t x = subTexture.AttributeInteger("x");
        const int32_t y = subTexture.AttributeInteger("y");
        const int32_t width = subTexture.AttributeInteger("width");
        const int32_t height = subTexture.AttributeInteger("height");
        const int32_t frameX = subTexture.AttributeIntegerDef("frameX", 0);
        const int32_t frameY = subTexture.AttributeIntegerDef("frameY", 0);
        const int32_t frameWidth = subTexture.AttributeIntegerDef("frameWidth", width);
        const int32_t frameHeight = subTexture.AttributeIntegerDef("frameHeight", height);
        // A frame 32 high at the top of an image 128 high starts at row 96 when counted from the
        // bottom.
        const int32_t sourceY = TTarnSpriteSheetFrame::FlipYCoordToTarn(y, height, FImageSize.Y);

        TTarnSpriteSheetFrame& frame = animation.AddFrame();
        // In edit mode the frame takes its own pixels out of the atlas, placed within the
        // untrimmed frame. The offset from the bottom is what remains below the stored part: with
        // frameHeight 10, frameY -2 and height 6 it is 10 - 2 - 6 = 2.
        if (FAtlas) {
            frame.SetFrameImage(*FAtlas, -frameX, frameHeight + frameY - height, frameWidth, frameHeight, x, sourceY,
                                width, height);
            return;
        }
        frame.SetXInAtlas(x);
        frame.SetYInAtlas(sourceY);
        frame.SetWidthInAtlas(width);
        frame.SetHeightInAtlas(height);
        // The presence of frameX alone marks a frame as trimmed here. Without it the stored
        // rectangle counts as the whole frame, whatever frameWidth and frameHeight say.
        const bool trimmed = subTexture.HasAttribute("frameX");
        frame.SetTrimmed(trimmed);
        frame.SetFrameWidth(trimmed ? frameWidth : width);
        frame.SetFrameHeight(trimmed ? frameHeight : height);
        frame.SetLeftOffset(trimmed ? frameX : 0);
        frame.SetTopOffset(trimmed ? frameY : 0);
    }

    TTarnSpriteSheet& FSheet;
    // A reference, so the caller's string must outlive the loader.
    const std::string& FBaseUrl;
    std::string FDisplayUrl;
    bool FStarling = false;
    // Holds the speed currently in force: it starts at 8, may be set by the anchor, and is then
    // updated by each new animation.
    float FFramesPerSecond = 8;
    TAnimationNaming FNaming = TAnimationNaming::StrictUnderscore;
    TVector2Integer FImageSize;
    /// In edit mode only: the frames copy their pixels from it.
    std::unique_ptr<TTarnImage> FAtlas;
};

void TTarnSpriteSheet::Load(std::string_view url)
{
    // The download goes without the anchor, but the full URL is passed on because the loader reads
    // settings from it.
    Load(Download(UriDeleteAnchor(url)), std::string(url));
}

void TTarnSpriteSheet::Load(std::string bytes, const std::string& baseUrl)
{
    // Raised for the whole load and put back on leaving the scope, also when the loader throws.
    const TScopedValue loading(FLoadingPending, true);
    TTarnSpriteSheetLoader(*this, baseUrl).Load(std::move(bytes));
}

// Writes what the loader above reads back. An animation without frames leaves no trace, since
// animations exist in the XML only through the names of their frames.
TXMLDocument SpriteSheetToXML(const TTarnSpriteSheet& sheet)
{
    TXMLDocument document;
    const TDOMElement root = document.CreateElement("TextureAtlas");
    document.AppendChild(root);
    root.AttributeSet("imagePath", sheet.RelativeAtlasPath());
    root.AttributeSet("width", sheet.AtlasWidth());
    root.AttributeSet("height", sheet.AtlasHeight());

    for (size_t a = 0; a < sheet.AnimationCount(); ++a) {
        const TTarnSpriteSheetAnimation& animation = sheet.Animation(a);
        for (size_t i = 0; i < animation.FrameCount(); ++i) {
            const TTarnSpriteSheetFrame& frame = animation.Frame(i);
            const TDOMElement subTexture = root.CreateChild("SubTexture");
            // Numbers start at 1, so "walk" gives "walk_1", "walk_2" and so on, which strict
            // naming turns back into "walk".
            subTexture.AttributeSet("name", animation.Name() + "_" + std::to_string(i + 1));
            subTexture.AttributeSet("x", frame.XInAtlas());
            subTexture.AttributeSet("y", TTarnSpriteSheetFrame::FlipYCoordToTarn(
                                             frame.YInAtlas(), frame.HeightInAtlas(), sheet.AtlasHeight()));
            subTexture.AttributeSet("width", frame.WidthInAtlas());
            subTexture.AttributeSet("height", frame.HeightInAtlas());
            // These four are left out for an untrimmed frame, as the loader takes the presence of
            // frameX for trimming.
            if (frame.Trimmed()) {
                subTexture.AttributeSet("frameX", frame.LeftOffset());
                subTexture.AttributeSet("frameY", frame.TopOffset());
                subTexture.AttributeSet("frameWidth", frame.FrameWidth());
                subTexture.AttributeSet("frameHeight", frame.FrameHeight());
            }
            // Once per animation is enough, because the loader looks at the speed where a new name
            // begins.
            if (i == 0)
                subTexture.AttributeSet("fps", FloatToStrDot(animation.FramesPerSecond()));
        }
    }
    return document;
}

void TTarnSpriteSheet::Save(std::string_view url, bool saveCopy)
{
    // SpriteSheetToXML takes the image name from the sheet, so saving a copy has to change it for
    // a while. The old name returns on every way out, exceptions included.
    const std::string savedRelativePath = FRelativeAtlasPath;
    const TScopeExit restore([&] {
        if (saveCopy)
            FRelativeAtlasPath = savedRelativePath;
    });

    // Runs before anything is written, so a sheet that cannot be regenerated leaves the target
    // files untouched.
    if (FModified || FLoadedAtlasPath.empty())
        RegenerateAtlas();
    // Under a new URL the image is named after the sheet: "hero.tarn-sprite-sheet" gets
    // "hero.png". Saving to the same URL keeps the present name.
    if (FRelativeAtlasPath.empty() || url != FUrl)
        FRelativeAtlasPath = DeleteUriExt(ExtractUriName(url)) + ".png";

    const std::string atlasUrl = UriIncludeSlash(ExtractUriPath(url)) + FRelativeAtlasPath;
    // An atlas in memory takes precedence over the loaded file. Without one the file is copied as
    // it is, unless source and target are the same file.
    if (FGeneratedAtlas)
        SaveImage(*FGeneratedAtlas, atlasUrl);
    else if (SameFile(FLoadedAtlasPath, atlasUrl))
        WritelnLog(fmt::format("Trying to copying contents between the same URLs: {} -> {}, ignoring",
                               UrlInMessage(FLoadedAtlasPath), UrlInMessage(atlasUrl)));
    else
        StreamSaveToFile(Download(FLoadedAtlasPath), atlasUrl);

    UrlWriteXML(SpriteSheetToXML(*this), url);
    // A copy leaves the sheet's URL and modified state alone and calls no handlers. Otherwise each
    // handler runs after the state it reports has been updated.
    if (!saveCopy) {
        if (FUrl != url) {
            FUrl = url;
            if (OnUrlChanged)
                OnUrlChanged(*this);
        }
        ClearModifiedState();
        if (OnFileSaved)
            OnFileSaved(FUrl);
    }
}

} // namespace tarn
