#pragma once

#include "images/ImageClass.h"

#include <memory>
#include <optional>
#include <string_view>

// The file formats behind Load_Imaging and Save_Imaging.
//
// A decoder is only given data that the test of its format accepts. It raises EInvalidImageFormat with the bare
// reason, or EReadError where the data ends. Pixels with a palette or with channels narrower than a byte become RGBA,
// and samples of 16 bits become floats.
//
// An encoder is given an image that is not empty and, unless it says otherwise, has one byte for each sample. It
// writes the first layer.

namespace tarn {

class TOutputStream;
class TTarnImage;

bool IsBmp(std::string_view data);
std::unique_ptr<TTarnImage> DecodeBmp(std::string_view data);
void EncodeBmp(const TTarnImage& image, TOutputStream& stream);

bool IsGif(std::string_view data);
/// Of an animation, the first frame; a warning tells how many there are.
std::unique_ptr<TTarnImage> DecodeGif(std::string_view data);
void EncodeGif(const TTarnImage& image, TOutputStream& stream);

bool IsJpeg(std::string_view data);
std::unique_ptr<TTarnImage> DecodeJpeg(std::string_view data);
/// The class that the decoder gives, from the headers alone. None for what it cannot read.
std::optional<TEncodedImageClass> DetectJpegClass(std::string_view data);
void EncodeJpeg(const TTarnImage& image, TOutputStream& stream);

bool IsPcx(std::string_view data);
std::unique_ptr<TTarnImage> DecodePcx(std::string_view data);

bool IsPng(std::string_view data);
/// For systems without libpng.
std::unique_ptr<TTarnImage> DecodePngFallback(std::string_view data);
void EncodePngFallback(const TTarnImage& image, TOutputStream& stream);

bool IsPnm(std::string_view data);
std::unique_ptr<TTarnImage> DecodePnm(std::string_view data);
/// Takes float images too, and gives them samples of 16 bits.
void EncodePnm(const TTarnImage& image, TOutputStream& stream);

bool IsPsd(std::string_view data);
/// The merged picture, not the layers.
std::unique_ptr<TTarnImage> DecodePsd(std::string_view data);

bool IsRgbe(std::string_view data);
std::unique_ptr<TTarnImage> DecodeRgbe(std::string_view data);
/// Takes float images too.
void EncodeRgbe(const TTarnImage& image, TOutputStream& stream);

/// The format has no signature: this only tells that the header makes sense.
bool IsTga(std::string_view data);
std::unique_ptr<TTarnImage> DecodeTga(std::string_view data);
void EncodeTga(const TTarnImage& image, TOutputStream& stream);

bool IsXpm(std::string_view data);
std::unique_ptr<TTarnImage> DecodeXpm(std::string_view data);
void EncodeXpm(const TTarnImage& image, TOutputStream& stream);

} // namespace tarn
