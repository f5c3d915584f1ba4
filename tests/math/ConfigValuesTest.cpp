/*
 * Checks how vectors and colours are stored in a configuration and read from text. Writing goes
 * through setters that drop values equal to their default, and reading back with a different
 * default reveals what was really stored.
 */
#include "math/ConfigValues.h"

#include "base/config/Config.h"
#include "base/stream/TextReader.h"
#include "math/VectorFromText.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

TEST(ConfigValues, VectorKeepsOnlyComponentsThatDiffer)
{
    TTarnConfig config;
    SetVector3(config, "v", {7, 8, 9});
    // x and z equal their defaults, so the 7 and 9 written before are deleted and y alone remains.
    // Reading then fills the gaps from its own default, and throws without one.
    SetDeleteVector3(config, "v", {1, 0.1f, 3}, {1, 2, 3});

    EXPECT_EQ(GetVector3(config, "v", Vector3(4, 5, 6)), Vector3(4, 0.1f, 6));
    EXPECT_THROW(GetVector3(config, "v"), EMissingAttribute);
}

TEST(ConfigValues, OlderFormsOfAColorAreReadAndReplaced)
{
    // The hex of the child element wins over the attribute, and separate channels are clamped to
    // 0..1.
    const std::pair<const char*, TTarnColor> cases[] = {
        {"<CONFIG c='0000FF'><c hex='FF000000'/></CONFIG>", {1, 0, 0, 0}},
        {"<CONFIG c='0000FF'/>", {0, 0, 1, 1}},
        {"<CONFIG><c red='2' green='0.5' blue='-1'/></CONFIG>", {1, 0.5, 0, 1}},
    };
    for (const auto& [text, color] : cases) {
        TTarnConfig config;
        config.LoadFromString(text, "");
        EXPECT_EQ(GetColor(config, "c", White), color) << text;

        SetDeleteColor(config, "c", White, White);
        // Getting Black back proves that no older form survived the deletion.
        EXPECT_EQ(GetColor(config, "c", Black), Black) << text;
        SetColorRGB(config, "c", {0, 1, 0});
        EXPECT_THAT(config.SaveToString(), testing::HasSubstr("<c hex=\"00FF00\" />"));
    }
}

TEST(VectorFromText, ReadsTokensAndAttributesInOrder)
{
    TTarnTextReader reader("1 2\n3 4");
    EXPECT_EQ(ReadVector3(reader), Vector3(1, 2, 3));
    // One number is left, so the second read runs out of text.
    EXPECT_THROW(ReadVector3(reader), EConvertError);

    const auto document = ReadXMLFile("<a v='1 2 3'/>");
    EXPECT_EQ(TryAttributeVector3(document.DocumentElement(), "v"), Vector3(1, 2, 3));
    EXPECT_FALSE(TryAttributeVector3(document.DocumentElement(), "w"));
}

} // namespace
} // namespace tarn
