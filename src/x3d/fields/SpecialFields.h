#pragma once

#include "x3d/fields/Field.h"

namespace tarn {

class TTarnImage;

/// An image given pixel by pixel in the file. Copies of the field share the image, so it is never changed in place.
class TSFImage : public TX3DField {
public:
    using TArgument = std::shared_ptr<const TTarnImage>;
    static constexpr TFieldType StaticType = TFieldType::SFImage;

    TSFImage() : TX3DField(StaticType) {}
    explicit TSFImage(TArgument image) : TX3DField(StaticType), FImage(std::move(image)) {}
    explicit TSFImage(const TFieldInfo& info) : TX3DField(info) {}

    /// An empty RGB image until another is set.
    const TTarnImage& Value() const;
    /// Null stands for the empty image.
    const std::shared_ptr<const TTarnImage>& SharedValue() const { return FImage; }
    void SetValue(TArgument image) { FImage = std::move(image); }

    using TX3DField::Send;
    void Send(TArgument image);

private:
    std::shared_ptr<const TTarnImage> FImage;
};

/// VRML 1.0: one of a fixed list of words, held as its index.
class TSFEnum : public TX3DField {
public:
    using TArgument = int;
    static constexpr TFieldType StaticType = TFieldType::SFEnum;

    explicit TSFEnum(int index = 0) : TX3DField(StaticType), FValue(index) {}
    explicit TSFEnum(const TFieldInfo& info);

    /// Empty for a field that a file declared.
    std::span<const std::string_view> EnumNames() const;

    int Value() const { return FValue; }
    void SetValue(int index) { FValue = index; }
    int EnumValue() const { return FValue; }
    void SendEnumValue(int index);

private:
    int FValue;
};

/// VRML 1.0: a set of named flags; bit 0 is the first name.
class TSFBitMask : public TX3DField {
public:
    using TArgument = uint32_t;
    static constexpr TFieldType StaticType = TFieldType::SFBitMask;

    explicit TSFBitMask(uint32_t bits = 0) : TX3DField(StaticType), FBits(bits) {}
    explicit TSFBitMask(const TFieldInfo& info);

    /// Empty for a field that a file declared.
    const TWordTable& FlagNames() const;

    uint32_t Value() const { return FBits; }
    void SetValue(uint32_t bits) { FBits = bits; }

    bool Flag(size_t index) const { return index < 32 && (FBits >> index & 1); }
    void SetFlag(size_t index, bool value);
    /// Whether every named flag has this value.
    bool AreAllFlags(bool value) const;

private:
    uint32_t FBits;
};

} // namespace tarn
