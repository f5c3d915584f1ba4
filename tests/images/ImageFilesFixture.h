#pragma once

#include "base/os/Process.h"
#include "base/text/Strings.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"

namespace tarn {

/// For tests that load and save images in a folder of their own.
class TImageFilesFixture : public testing::Test {
protected:
    TImageFilesFixture() { RegisterImages(); }

    /// Has ImageMagick make a file. `coder` is its prefix for a variant of the format, such as "BMP3:".
    std::string Convert(const std::string& input, std::string_view options, std::string_view name,
                        std::string_view coder = {}) const
    {
        std::vector<std::string> arguments = {input};
        for (const std::string_view option : CreateTokens(options))
            arguments.emplace_back(option);
        arguments.push_back(std::string(coder) + Folder.Path(name));

        const TProcessResult result = RunProcess("convert", arguments);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        return Folder.Path(name);
    }

    /// Saves an image of one colour, and returns the file's name.
    std::string SavePlain(std::string_view name, const TVector4Byte& color, uint32_t side = 2) const
    {
        TRGBAlphaImage image(side, side);
        image.Clear(color);
        SaveImage(image, Folder.Path(name));
        return Folder.Path(name);
    }

    TTemporaryFolder Folder;
};

} // namespace tarn
