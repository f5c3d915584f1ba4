#pragma once

#include "math/Vector.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tarn {

/// An order in which the pixels of an image are rendered, so that progress is a count of pixels and a rendering can
/// start again after the first N of them.
class TSpaceFillingCurve {
public:
    virtual ~TSpaceFillingCurve() = default;

    uint32_t SizeX() const { return FSizeX; }
    uint32_t SizeY() const { return FSizeY; }
    uint32_t PixelsCount() const { return FSizeX * FSizeY; }

    virtual bool EndOfPixels() const = 0;
    /// The caller checks EndOfPixels first.
    virtual TVector2Cardinal NextPixel() = 0;
    virtual void SkipPixels(uint32_t skipCount) = 0;
    virtual void Reset() = 0;
    /// Pixels returned or skipped so far.
    virtual uint32_t PixelsDone() const = 0;
    virtual std::string_view SFCName() const = 0;

protected:
    TSpaceFillingCurve(uint32_t sizeX, uint32_t sizeY) : FSizeX(sizeX), FSizeY(sizeY) {}

private:
    uint32_t FSizeX;
    uint32_t FSizeY;
};

/// Makes a curve for an image of the given size.
using TSpaceFillingCurveClass = std::unique_ptr<TSpaceFillingCurve> (*)(uint32_t sizeX, uint32_t sizeY);

/// A curve whose pixels are listed in advance.
class TPrecalcCurve : public TSpaceFillingCurve {
public:
    bool EndOfPixels() const override { return FNextPixelNum >= FPixels.size(); }
    TVector2Cardinal NextPixel() override { return FPixels[FNextPixelNum++]; }
    void SkipPixels(uint32_t skipCount) override { FNextPixelNum += skipCount; }
    void Reset() override { FNextPixelNum = 0; }
    uint32_t PixelsDone() const override { return FNextPixelNum; }

protected:
    TPrecalcCurve(uint32_t sizeX, uint32_t sizeY, std::vector<TVector2Cardinal> pixels)
        : TSpaceFillingCurve(sizeX, sizeY), FPixels(std::move(pixels))
    {}

private:
    std::vector<TVector2Cardinal> FPixels;
    uint32_t FNextPixelNum = 0;
};

/// Rows from the bottom up, every second one from right to left, so that consecutive pixels are always neighbours.
class TSwapScanCurve final : public TPrecalcCurve {
public:
    TSwapScanCurve(uint32_t sizeX, uint32_t sizeY);

    static std::unique_ptr<TSpaceFillingCurve> Create(uint32_t sizeX, uint32_t sizeY)
    {
        return std::make_unique<TSwapScanCurve>(sizeX, sizeY);
    }

    std::string_view SFCName() const override { return "swapscan"; }
};

} // namespace tarn
