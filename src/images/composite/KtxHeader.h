/*
 * Describes the start of a KTX file and the uncompressed pixel formats that can be exchanged with
 * it. The 12 identifier bytes and the header record together mirror the first 64 bytes of the
 * file. PixelLayouts ties each image class to OpenGL constants; the reader expands an entry with
 * GL() and compares it with the format in the header, where a match on all five fields picks the
 * class and the sample size.
 */
#pragma once

#include "images/EncodedImage.h"

#include <array>

// The header of a KTX file, and the OpenGL pixel layouts that it names.

namespace tarn::ktx {

constexpr std::string_view Identifier = "\xABKTX 11\xBB\r\n\x1A\n";
// A file written in the other byte order shows this value as 0x01020304.
constexpr uint32_t NativeEndianness = 0x04030201;
constexpr std::string_view OrientationKey = "KTXorientation";

namespace gl {

constexpr uint32_t UnsignedByte = 0x1401, UnsignedShort = 0x1403, Float = 0x1406, HalfFloat = 0x140B;

constexpr uint32_t Red = 0x1903, RG = 0x8227, RGB = 0x1907, RGBA = 0x1908, Luminance = 0x1909;
constexpr uint32_t BGR = 0x80E0, BGRA = 0x80E1;
constexpr uint32_t RedInteger = 0x8D94, RGInteger = 0x8228, RGBInteger = 0x8D98, RGBAInteger = 0x8D99;

constexpr uint32_t Luminance8 = 0x8040, RG8 = 0x822B, RGB8 = 0x8051, RGBA8 = 0x8058;
constexpr uint32_t SRGB8 = 0x8C41, SRGB8Alpha8 = 0x8C43;
constexpr uint32_t R16 = 0x822A, RG16 = 0x822C, RGB16 = 0x8054, RGBA16 = 0x805B;
constexpr uint32_t R16UI = 0x8234, RG16UI = 0x823A, RGB16UI = 0x8D77, RGBA16UI = 0x8D76;
constexpr uint32_t R32F = 0x822E, RG32F = 0x8230, RGB32F = 0x8815, RGBA32F = 0x8814;

} // namespace gl

// The fields stand in file order, since the record is embedded in THeader.
struct TGLFormat {
    uint32_t Type, TypeSize, Format, InternalFormat, BaseInternalFormat;

    bool operator==(const TGLFormat&) const = default;
};

/// Follows the identifier.
struct THeader {
    // Every field of the header must stay a 32-bit word: the reader loads it as an array of words,
    // swaps them if needed and casts the result to this record.
    uint32_t Endianness;
    TGLFormat GL;
    uint32_t PixelWidth, PixelHeight, PixelDepth;
    // The reader takes a 0 in any of these three as 1.
    uint32_t NumberOfArrayElements, NumberOfFaces, NumberOfMipmapLevels;
    uint32_t BytesOfKeyValueData;
};
// 12 bytes of identifier and 13 words of 4 bytes.
static_assert(Identifier.size() + sizeof(THeader) == 64);

struct TPixelLayout {
    TTarnImageClass Class;
    uint32_t Type, Format, InternalFormat;

    /// In bytes.
    constexpr uint32_t SampleSize() const { return Type == gl::Float ? 4 : Type == gl::UnsignedShort ? 2 : 1; }
    // The base internal format is taken to equal the format. The entry with R16 thus expands to
    // type 0x1403, sample size 2, format 0x1903, internal format 0x822A and base 0x1903.
    constexpr TGLFormat GL() const { return {Type, SampleSize(), Format, InternalFormat, Format}; }
};

/// A class is written in the first of its layouts.
constexpr TPixelLayout PixelLayouts[] = {
    {TTarnImageClass::Grayscale, gl::UnsignedByte, gl::Luminance, gl::Luminance8},
    {TTarnImageClass::GrayscaleAlpha, gl::UnsignedByte, gl::RG, gl::RG8},
    {TTarnImageClass::RGB, gl::UnsignedByte, gl::RGB, gl::RGB8},
    {TTarnImageClass::RGB, gl::UnsignedByte, gl::RGB, gl::RGB},
    {TTarnImageClass::RGB, gl::UnsignedByte, gl::RGB, gl::SRGB8},
    {TTarnImageClass::RGB, gl::UnsignedByte, gl::BGR, gl::BGR},
    {TTarnImageClass::RGBAlpha, gl::UnsignedByte, gl::RGBA, gl::RGBA8},
    {TTarnImageClass::RGBAlpha, gl::UnsignedByte, gl::RGBA, gl::RGBA},
    {TTarnImageClass::RGBAlpha, gl::UnsignedByte, gl::RGBA, gl::SRGB8Alpha8},
    {TTarnImageClass::RGBAlpha, gl::UnsignedByte, gl::BGRA, gl::BGRA},
    {TTarnImageClass::GrayscaleFloat, gl::Float, gl::Red, gl::R32F},
    {TTarnImageClass::GrayscaleFloat, gl::UnsignedShort, gl::Red, gl::R16},
    {TTarnImageClass::GrayscaleFloat, gl::UnsignedShort, gl::RedInteger, gl::R16UI},
    {TTarnImageClass::GrayscaleAlphaFloat, gl::Float, gl::RG, gl::RG32F},
    {TTarnImageClass::GrayscaleAlphaFloat, gl::UnsignedShort, gl::RG, gl::RG16},
    {TTarnImageClass::GrayscaleAlphaFloat, gl::UnsignedShort, gl::RGInteger, gl::RG16UI},
    {TTarnImageClass::RGBFloat, gl::Float, gl::RGB, gl::RGB32F},
    {TTarnImageClass::RGBFloat, gl::UnsignedShort, gl::RGB, gl::RGB16},
    {TTarnImageClass::RGBFloat, gl::UnsignedShort, gl::RGBInteger, gl::RGB16UI},
    {TTarnImageClass::RGBAlphaFloat, gl::Float, gl::RGBA, gl::RGBA32F},
    {TTarnImageClass::RGBAlphaFloat, gl::UnsignedShort, gl::RGBA, gl::RGBA16},
    {TTarnImageClass::RGBAlphaFloat, gl::UnsignedShort, gl::RGBAInteger, gl::RGBA16UI},
};

/// The bytes that bring a row or a key/value pair to a multiple of 4.
constexpr uint64_t PaddingAfter(uint64_t size)
{
    // The negation wraps around at 2^64, itself a multiple of 4, so the remainder is the distance
    // to the next multiple: 6 gives 2, 23 gives 1 and 8 gives 0.
    return -size % 4;
}

/// Does nothing without LogKTXSpeed.
void LogSpeed(const TEncodedImage& image, std::string_view text);

} // namespace tarn::ktx
