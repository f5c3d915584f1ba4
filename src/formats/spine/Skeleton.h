#pragma once

#include "formats/spine/Animations.h"
#include "formats/spine/Bones.h"
#include "formats/spine/Skins.h"
#include "formats/spine/Slots.h"

#include <string_view>

namespace tarn::spine {

class TTextureLoader;

/// The whole skeleton file: bones, slots, skins and animations.
class TSkeleton {
public:
    /// Raises ESpineReadError. An empty skin name asks for the default skin, or the fullest where that shows nothing.
    void Parse(std::string_view url, const TJsonItem& document, std::string_view skinName);
    /// Builds nothing without a skin to show.
    void BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader, TX3DRootNode& container);

    TBoneList Bones;
    TSlotList Slots;
    TSkinList Skins;
    TAnimationList Animations;
    TSkin* CurrentSkin = nullptr;

private:
    /// Of a document in either layout.
    void ParseSkeleton(std::string_view url, const TJsonItemObject& document, std::string_view skinName,
                       bool dragonBones, int majorVersion);
};

} // namespace tarn::spine
