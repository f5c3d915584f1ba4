/*
 * Brings the wrap modes of a VRML 1.0 texture into the repeat fields once the node is parsed,
 * describes the texture in words, and loads it from its file or its inlined pixels.
 */
#include "x3d/nodes/vrml1/Texture2Node_1.h"

#include "base/Log.h"
#include "base/url/LoadFailure.h"
#include "images/Image.h"

namespace tarn {

namespace {

void FollowWrap(TSFBool& repeat, TVRML1Wrap wrap)
{
    const bool repeats = wrap == TVRML1Wrap::vwRepeat;
    // A field that already agrees is left alone, its default included.
    if (repeat.Value() == repeats)
        return;

    repeat.SetValue(repeats);
    // VRML 1.0 has no such field, so it must not reach a saved file.
    repeat.AssignDefaultValueFromValue();
}

} // namespace

std::string TTexture2Node_1::TextureDescription() const
{
    const TTarnImage& image = FdImage.Value();
    const std::string inlined = FormatDot("inlined (width = {}; height = {}; with alpha = {})", image.Width(),
                                          image.Height(), image.HasAlpha() ? "True" : "False");
    // An empty image counts as none, so a file alone gives its path, and both together give the
    // path with the inlined size in brackets.
    if (Filename().empty())
        return image.IsEmpty() ? "none" : inlined;

    const std::string file = FormatDot("file \"{}\"", PathFromBaseUrl(Filename()));
    return image.IsEmpty() ? file : FormatDot("{} (and {})", file, inlined);
}

void TTexture2Node_1::ParseAfter(TX3DReaderNames& reader)
{
    TTexture2Node_1Fields::ParseAfter(reader);
    FollowWrap(FdRepeatS, WrapS());
    FollowWrap(FdRepeatT, WrapT());
}

TTextureData TTexture2Node_1::LoadTextureData()
{
    if (!Filename().empty()) {
        const std::string fullUrl = PathFromBaseUrl(Filename());
        try {
            return TTextureData::LoadImage(fullUrl);
        } catch (const std::exception& error) {
            // A file that fails to load only warns, and the pixels of "image" take its place.
            WritelnWarning("Texture", LoadFailureText("texture", Filename(), error));
        }
    }
    return TTextureData::FromImage(FdImage.SharedValue());
}

} // namespace tarn
