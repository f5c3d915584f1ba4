#include "x3d/io/Reader.h"

#include "base/Log.h"

namespace tarn {

TX3DReader::TX3DReader(const TX3DReader& source)
    : AngleConversionFactor(source.AngleConversionFactor), LengthConversionFactor(source.LengthConversionFactor),
      ForgetsReadText(source.ForgetsReadText), FVersion(source.FVersion), FBaseUrl(source.FBaseUrl),
      FInstanceNodesLeft(source.FInstanceNodesLeft)
{}

void TX3DReader::UnitConversion(std::string_view category, double conversionFactor)
{
    if (FVersion < TX3DVersion{3, 3})
        WritelnWarning("X3D", "UNIT declaration found, but X3D version is < 3.3");

    if (category == "angle")
        AngleConversionFactor = conversionFactor;
    else if (category == "length")
        LengthConversionFactor = conversionFactor;
    else if (category != "force" && category != "mass")
        WritelnWarning("X3D",
                       "UNIT category \"{}\" unknown. Only the categories listed in X3D specification as base units "
                       "are allowed",
                       category);
}

} // namespace tarn
