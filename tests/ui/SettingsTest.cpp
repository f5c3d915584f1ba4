/*
 * Checks that a settings file sets the scale and default font of a container, and that a faulty
 * file is refused without changing the scale. Each test passes XML elements to a helper, which
 * writes them to a temporary file and has the container load it.
 */
#include "ui/settings/Settings.h"

#include "fonts/CustomizedFont.h"
#include "fonts/Font.h"
#include "fonts/FontFamily.h"
#include "fonts/atlas/TextureFontData.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/TestContainer.h"

namespace tarn {
namespace {

class SettingsTest : public testing::Test {
protected:
    void Load(const std::string& elements)
    {
        Container.LoadSettings(Folder.Write("settings.xml", "<tarn_settings>" + elements + "</tarn_settings>"));
    }

    // Has a space at both ends, so that it can stand between a tag name and the next attribute.
    const std::string Url = " url='" TARN_DEJAVU_FOLDER "/DejaVuSans.ttf' ";
    TTemporaryFolder Folder;
    TInputContainer Container;
};

TEST_F(SettingsTest, SetsScalingAndFontAndResetsWhatIsLeftOut)
{
    Folder.Write("dot.pgm", "P2 1 1 255 7\n");
    // The width alone decides the scale, since "tall" is not a number: 400 / 200 = 2. The regular
    // font gets three glyphs, "ğ" and the codes 65 and 66. The bold one has sources of sizes 10
    // and 30, and 30 is the nearer to 28.
    Load("<ui_scaling mode='FitReferenceSize' reference_width='200' reference_height='tall'/><default_font>"
         "<regular" +
         Url +
         "size='12' only_sample_text='true' sample_text='ğ' sample_code='65, 66'/>"
         "<bold" +
         Url + "sizes_at_load='10 30'/></default_font><warmup_cache><image_ui url='dot.pgm'/></warmup_cache>");
    EXPECT_EQ(Container.UIScale(), 2);

    const auto& family = dynamic_cast<TTarnFontFamily&>(*Container.DefaultFont());
    const auto& regular = dynamic_cast<TTarnFont&>(*family.Regular());
    EXPECT_EQ(regular.Size(), 12);
    EXPECT_EQ(regular.FontData()->Glyphs().size(), 3u);
    EXPECT_EQ(dynamic_cast<TCustomizedFont&>(*family.Bold()).BestSourceFont(28)->Size(), 30);

    Load("");
    EXPECT_EQ(Container.UIScale(), 1);
    EXPECT_EQ(Container.DefaultFont(), nullptr);
}

TEST_F(SettingsTest, ErrorsLeaveTheContainerAsItWas)
{
    const std::pair<std::string, const char*> cases[] = {
        {"<ui_scaling mode='none'/>", "Not a valid value for UIScaling: none"},
        {"<default_font/>", "nor a <regular> variant"},
        {"<default_font" + Url + "only_sample_text='true'/>", "No characters were loaded"},
        {"<default_font" + Url + "sizes_at_load=' '/>", "empty list"},
        {"<warmup_cache><sound/></warmup_cache>", "element \"sound\""},
    };

    // Neither the default 1 nor a value from the cases, so a scale that was reset or half applied
    // would show.
    Container.SetScale(3);
    for (const auto& test : cases) {
        EXPECT_ERROR(Load(test.first), EInvalidSettingsXml, test.second);
        EXPECT_EQ(Container.UIScale(), 3);
    }
}

} // namespace
} // namespace tarn
