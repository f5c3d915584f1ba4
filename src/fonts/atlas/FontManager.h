#pragma once

#include "base/Errors.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tarn {

struct FreeTypeException : EError {
    using EError::EError;
};

struct EFreeTypeLibraryNotFound : FreeTypeException {
    using FreeTypeException::FreeTypeException;
};

/// The picture of one character.
struct TFontBitmap {
    int Width = 0;
    int Height = 0;
    /// From the pen to the top-left corner, with Y growing downwards.
    int X = 0;
    int Y = 0;
    /// In 1/1024 of a pixel.
    int AdvanceX = 0;
    int AdvanceY = 0;
    /// A byte of coverage for each pixel, the top row first; only 0 and 255 without anti-aliasing.
    std::vector<uint8_t> Data;

    uint8_t At(int column, int row) const { return Data[size_t(row) * Width + column]; }
};

/// One bitmap for each character, each placed against a pen of its own.
using TStringBitMaps = std::vector<TFontBitmap>;

struct TFaceDescription {
    std::string FamilyName;
    std::string StyleName;
    bool Bold = false;
    bool Italic = false;
};

/// Renders characters from font files. It keeps every file open, and every glyph loaded, for as long as it lives.
/// Whatever FreeType refuses raises FreeTypeException.
class TFontManager {
public:
    /// Raises EFreeTypeLibraryNotFound.
    TFontManager();
    ~TFontManager();

    /// The id of a face of that file, which is read the first time; -1 for an empty URL.
    int RequestFont(std::string_view url, int faceIndex = 0);

    TFaceDescription Describe(int fontId) const;

    /// `size` is in pixels. A character that the face lacks gets the face's shape for missing glyphs.
    TStringBitMaps GetString(int fontId, std::string_view text, uint32_t size);
    TStringBitMaps GetStringGray(int fontId, std::string_view text, uint32_t size);

private:
    struct TLibrary;
    class TMgrFont;

    TMgrFont& GetFont(int fontId) const;

    std::unique_ptr<TLibrary> FLibrary;
    std::vector<std::unique_ptr<TMgrFont>> FFonts;
};

/// Loads FreeType, if it is installed.
bool FreeTypeLibraryInitialized();

/// The manager of the program, made on first use. Main thread only.
TFontManager& FontMgr();

} // namespace tarn
