#pragma once

#include "images/CubeMapSide.h"
#include "images/EncodedImage.h"
#include "images/ImageErrors.h"
#include "images/LoadImageOptions.h"
#include "images/TextureCompression.h"

#include <array>
#include <vector>

namespace tarn {

class TOutputStream;

struct EInvalidCompositeImage : EInvalidImageFormat {
    using EInvalidImageFormat::EInvalidImageFormat;
};

struct EInvalidDDS : EInvalidCompositeImage {
    using EInvalidCompositeImage::EInvalidCompositeImage;
};

struct EInvalidKTX : EInvalidCompositeImage {
    using EInvalidCompositeImage::EInvalidCompositeImage;
};

constexpr std::string_view DDSMimeType = "image/x-dds";
constexpr std::string_view KTXMimeType = "image/ktx";

enum class TCompositeType { ctTexture, ctCubeMap, ctVolume };

/// The order in which DDS files, and composites, keep the sides. The format's +Y is our -Y.
constexpr std::array<TCubeMapSide, CubeMapSidesCount> StoredCubeMapSides = {
    TCubeMapSide::csPositiveX, TCubeMapSide::csNegativeX, TCubeMapSide::csNegativeY,
    TCubeMapSide::csPositiveY, TCubeMapSide::csPositiveZ, TCubeMapSide::csNegativeZ};

/// What the images of a composite make up together.
struct TCompositeLayout {
    /// Of the largest level.
    uint32_t Width = 0, Height = 0, Depth = 0;
    TCompositeType CompositeType = TCompositeType::ctTexture;
    bool Mipmaps = false;
    /// Levels of each texture, side or volume. Means nothing without Mipmaps.
    uint32_t MipmapsCount = 1;
    TCubeMapSides CubeMapSides;
};

/// One texture made of several images, as DDS and KTX files hold it: mipmaps, a cube map or a volume.
class TCompositeImage : public TCompositeLayout {
public:
    /// The compression assumed for a DDS file whose DX10 header names none.
    static inline bool AutomaticCompression = false;
    static inline TTextureCompression AutomaticCompressionType = TTextureCompression::tcDxt1_RGB;

    /// The levels, largest first; of a cube map, side after side in the order of StoredCubeMapSides.
    /// A loaded composite has at least one image.
    std::vector<std::unique_ptr<TEncodedImage>> Images;

    /// Whether the URL is that of a DDS or KTX file.
    static bool MatchesUrl(std::string_view url);

    /// Frees the images; the layout stays.
    void Close() { Images.clear(); }

    /// An empty MIME type is taken from the URL. Raises EInvalidCompositeImage.
    void LoadFromStream(std::string_view data, std::string_view url, std::string_view mimeType = {},
                        TLoadImageOptions options = {});
    void LoadFromFile(std::string_view url, TLoadImageOptions options = {});

    /// What the format cannot hold is refused before anything is written.
    void SaveToStream(TOutputStream& stream, std::string_view mimeType) const;
    void SaveToFile(std::string_view url) const;

    /// Raises EListError for a side or level that is not there.
    TEncodedImage& CubeMapImage(TCubeMapSide side, uint32_t level = 0) const;
    /// Appends six images, given in the order of TCubeMapSide. The layout is the caller's to set.
    void AddCubeMapImages(std::array<std::unique_ptr<TEncodedImage>, CubeMapSidesCount> sides);

    /// Makes every slice of a volume an image of its own; the layout stays.
    void Flatten3d();
    /// Replaces the GPU-compressed images by uncompressed ones.
    void DecompressTexture();
};

/// The first image of a DDS or KTX file.
std::unique_ptr<TEncodedImage> LoadComposite(std::string_view data, std::string_view mimeType);

/// Writes a DDS or KTX file of one image. What the format cannot hold is refused before anything is written.
void SaveComposite(const TEncodedImage& image, TOutputStream& stream, std::string_view mimeType);

} // namespace tarn
