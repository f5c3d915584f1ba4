#pragma once

#include <string>
#include <string_view>

namespace tarn {

class TTextureFontData;

/// Makes ready data stand in for the font file at that URL. The data must outlive every font that loads it.
void RegisterEmbeddedFont(TTextureFontData& data, std::string url);

/// Null when nothing is registered for the URL.
TTextureFontData* GetEmbeddedFont(std::string_view url);

} // namespace tarn
