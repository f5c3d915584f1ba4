#pragma once

#include "base/Delegate.h"
#include "images/Image.h"
#include "images/ImageErrors.h"
#include "images/LoadImageOptions.h"

// Loading and saving images. The MIME type chooses the format. Main thread only.
//
// A loaded image is converted to one of `allowedClasses`, or EUnableToLoadImage is raised; an empty set allows every
// class. Data that cannot be decoded raises EImageLoadError or EReadError, and an unknown MIME type
// EImageFormatNotSupported.

namespace tarn {

class TOutputStream;

std::unique_ptr<TEncodedImage> LoadEncodedImage(std::string_view url, TImageClasses allowedClasses = {},
                                                TLoadImageOptions options = {});
std::unique_ptr<TEncodedImage> LoadEncodedImage(std::string_view data, std::string_view mimeType,
                                                TImageClasses allowedClasses = {}, TLoadImageOptions options = {});

/// These two refuse a GPU-compressed image, unless `allowedClasses` makes it be decompressed. A size of 0 keeps the
/// file's.
std::unique_ptr<TTarnImage> LoadImage(std::string_view url, TImageClasses allowedClasses = {}, uint32_t resizeWidth = 0,
                                      uint32_t resizeHeight = 0,
                                      TResizeInterpolation interpolation = TResizeInterpolation::riBilinear,
                                      TLoadImageOptions options = {});
std::unique_ptr<TTarnImage> LoadImage(std::string_view data, std::string_view mimeType,
                                      TImageClasses allowedClasses = {});

/// Raises EImageSaveError. After any failure, a file that was at the URL is as it was.
void SaveImage(const TEncodedImage& image, std::string_view url);
/// The caller closes the stream.
void SaveImage(const TEncodedImage& image, std::string_view mimeType, TOutputStream& stream);

/// May replace the URL of an image that is about to be loaded.
using TLoadImageEvent = TDelegate<void(std::string& imageUrl)>;

void AddLoadImageListener(TLoadImageEvent listener);
void RemoveLoadImageListener(TLoadImageEvent listener);

/// The URL after all listeners, each seeing it as the one before left it.
std::string ProcessImageUrl(std::string_view url);

} // namespace tarn
