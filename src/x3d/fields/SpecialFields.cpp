/*
 * Sends an image or an enum index by wrapping it in a temporary field for SendTemporary, leaving
 * the sender's stored value alone here. Enum and bit mask fields start from their info's default,
 * and report no names without a word table.
 */
#include "x3d/fields/SpecialFields.h"

#include "base/Immortal.h"
#include "images/Image.h"

namespace tarn {

const TTarnImage& TSFImage::Value() const
{
    return FImage ? *FImage : Immortal<const TRGBImage>();
}

void TSFImage::Send(TArgument image)
{
    TSFImage carrier(std::move(image));
    SendTemporary(carrier);
}

TSFEnum::TSFEnum(const TFieldInfo& info) : TX3DField(info), FValue(info.Default().As<TSFEnum>()->Value()) {}

std::span<const std::string_view> TSFEnum::EnumNames() const
{
    return Info().Words ? Info().Words->Words : std::span<const std::string_view>();
}

void TSFEnum::SendEnumValue(int index)
{
    TSFEnum carrier(index);
    SendTemporary(carrier);
}

TSFBitMask::TSFBitMask(const TFieldInfo& info) : TX3DField(info), FBits(info.Default().As<TSFBitMask>()->Value()) {}

const TWordTable& TSFBitMask::FlagNames() const
{
    static constexpr TWordTable none;
    return Info().Words ? *Info().Words : none;
}

void TSFBitMask::SetFlag(size_t index, bool value)
{
    // Shifting a 32-bit value by 32 or more is undefined. With bits 0101, setting index 1 gives
    // 0111.
    if (index < 32)
        FBits = (FBits & ~(1u << index)) | uint32_t{value} << index;
}

bool TSFBitMask::AreAllFlags(bool value) const
{
    for (size_t i = 0; i < FlagNames().Words.size(); ++i)
        if (Flag(i) != value)
            return false;
    // Also reached, for either value, when there are no names.
    return true;
}

} // namespace tarn
