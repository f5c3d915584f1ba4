/*
 * Loads the viewer's embedded PNG pictures on demand into one table that lives as long as the
 * process, indexed by name and by size.
 */
#include "viewer/ViewerImages.h"

#include "base/EnumNames.h"
#include "base/Errors.h"
#include "base/Immortal.h"
#include "base/text/Format.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "viewer/ViewerPictureFiles.h"

#include <array>
#include <memory>

namespace tarn {
namespace {

using TPicture = std::unique_ptr<TTarnImage>;

struct TPictures : std::array<std::array<TPicture, 2>, EnumCount<TViewerImage>> {};

} // namespace

const TTarnImage& ViewerImage(TViewerImage name, bool doubled)
{
    // This test rests on the order of the enum: a value inserted before Panel loses its doubled
    // picture too.
    if (doubled && name <= TViewerImage::Panel)
        throw EInternalError(FormatDot("The picture {} is drawn at one size only", EnumName(name)));
    TPicture& picture = Immortal<TPictures>()[static_cast<size_t>(name)][doubled];
    if (!picture) {
        const std::string file = FormatDot("{}{}.png", EnumName(name), doubled ? "@2x" : "");
        // A load that throws leaves the slot null, so the next call tries again.
        picture = LoadImage(ViewerPictureFiles[file], "image/png");
        picture->SetUrl(FormatDot("embedded-image:/{}{}", EnumName(name), doubled ? "@2x" : ""));
    }
    return *picture;
}

} // namespace tarn
