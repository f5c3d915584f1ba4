/*
 * Turns an image into C++ source text and, when that code runs, turns the packed arrays back into
 * an image. SaveToSourceCode splits the pixels into byte planes, packs each one into an array, and
 * ends with an accessor that lists the arrays in plane order. The accessor hands them to
 * UnpackEmbeddedImage, which unpacks and joins them, so both sides must agree on the order and the
 * packing.
 */
#include "images/embedded/EmbeddedImage.h"

#include "base/Log.h"
#include "base/text/Strings.h"
#include "images/embedded/DataCompression.h"

namespace tarn {
namespace {

std::string ByteArrayText(std::string_view name, std::span<const uint8_t> bytes)
{
    constexpr size_t ValuesPerLine = 12;

    // The opening brace is doubled because FormatDot reads a single one as a placeholder; the
    // closing one is added as plain text.
    std::string text = FormatDot("constexpr std::array<uint8_t, {}> {} = {{", bytes.size(), name);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Separators go before a value, so no comma trails the last one, and the value at index 12
        // starts the second line.
        text += i > 0 ? "," : "";
        text += i % ValuesPerLine == 0 ? "\n    " : " ";
        text += FormatDot("{:4}", bytes[i]);
    }
    return text + "\n};\n\n";
}

std::string SizesText(const TTarnImage& image, std::string_view name)
{
    return FormatDot("constexpr uint32_t {0}Width = {1};\n"
                     "constexpr uint32_t {0}Height = {2};\n"
                     "constexpr uint32_t {0}Depth = {3};\n\n",
                     name, image.Width(), image.Height(), image.Depth());
}

// The generated code refers to the F, Width, Height and Depth names that SaveToSourceCode and
// SizesText write, so they must change together. It stores the image only after unpacking; if that
// raises, the pointer stays empty and the next call tries again.
std::string AccessorText(std::string_view className, std::string_view name, const TTarnStringList& planeNames)
{
    return FormatDot("{0}& {1}()\n"
                     "{{\n"
                     "    if (!F{1}) {{\n"
                     "        auto image = std::make_unique<{0}>({1}Width, {1}Height, {1}Depth);\n"
                     "        UnpackEmbeddedImage(*image, \"{1}\", {{{2}}});\n"
                     "        F{1} = std::move(image);\n"
                     "    }}\n"
                     "    return *F{1};\n"
                     "}}\n\n",
                     className, name, GlueStrings(planeNames, ", "));
}

} // namespace

void SaveToSourceCode(const TTarnImage& image, std::string_view imageName, TImageSourceCode& code)
{
    code.Interface += FormatDot("{}& {}();\n\n", image.ClassName(), imageName);
    code.Implementation += FormatDot("static std::unique_ptr<{}> F{};\n\n", image.ClassName(), imageName);
    // The constants and arrays must come before the accessor in the text, since C++ needs them
    // declared before use.
    code.Implementation += SizesText(image, imageName);

    TTarnStringList planeNames;
    size_t packedSize = 0;
    // Planes follow bytes, not channels: a pixel of three 4-byte floats gives 12 arrays.
    for (const auto& plane : DataChannelsSplit(image.Bytes(), image.PixelSize())) {
        const std::vector<uint8_t> packed = RleCompress(plane);
        planeNames.push_back(FormatDot("{}ChannelData{}", imageName, planeNames.size()));
        code.Implementation += ByteArrayText(planeNames.back(), packed);
        packedSize += packed.size();
    }
    // The lower bound of 1 avoids dividing by zero for an empty image. 300 bytes packed into 75
    // are logged as 0.25.
    WritelnLog("Compress", "Compressed size of {} is {} bytes, achieving compression ratio (lower the better) {:.2f}",
               imageName, packedSize, double(packedSize) / std::max<size_t>(image.Size(), 1));

    code.Implementation += AccessorText(image.ClassName(), imageName, planeNames);
}

void UnpackEmbeddedImage(TTarnImage& image, std::string_view imageName,
                         std::initializer_list<std::span<const uint8_t>> packedPlanes)
{
    TChannelsSplit planes;
    // Each plane must unpack to one byte per pixel, 8 for a 4 x 2 x 1 image. All are unpacked
    // before the image is touched, so a bad plane leaves it as it was.
    for (const auto packed : packedPlanes)
        planes.push_back(RleDecompress(packed, image.PixelsCount()));

    DataChannelsCombine(image.Bytes(), planes);
    image.SetUrl(FormatDot("embedded-image:/{}", imageName));
}

} // namespace tarn
