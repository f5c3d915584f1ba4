#include "formats/md3/Md3Animations.h"

#include "base/Log.h"
#include "base/os/Charsets.h"
#include "base/stream/TextReader.h"

#include <array>
#include <cstdlib>

namespace tarn {
namespace {

/// A line is "first count looping fps // NAME".
std::optional<TMd3Animation> ParseLine(std::string_view line)
{
    static constexpr std::string_view OtherSettings[] = {"sex", "footsteps", "headoffset", "nonsegmented"};

    const std::string_view data = line.substr(0, line.find("//"));
    std::string_view comment = PrefixRemove("//", line.substr(data.size()));

    const std::vector<std::string_view> words = CreateTokens(data);
    if (words.empty() || ArrayPosText(words[0], OtherSettings, TCase::Sensitive))
        return std::nullopt;
    if (words.size() != 4) {
        WritelnWarning("MD3", "Unexpected line format in animation.cfg \"{}\", not 4 items before comment", data);
        return std::nullopt;
    }

    const std::string_view name = NextToken(comment);
    if (name.empty()) {
        WritelnWarning("MD3", "Empty animation name in animation.cfg");
        return std::nullopt;
    }

    [[maybe_unused]] const auto [first, count, looping, fps] =
        std::array{StrToInt(words[0]), StrToInt(words[1]), StrToInt(words[2]), StrToInt(words[3])};
    return TMd3Animation{EightBitToUtf8(name), first, std::abs(int64_t{count}),
                         fps > 0 ? fps : TMd3Animation::DefaultFps};
}

/// The file numbers the frames of the legs after those of the torso, which the model of the legs does not have.
class TLegsOffset {
public:
    /// For each animation, in the order of the file.
    void FixLegsFirstFrame(TMd3Animation& animation)
    {
        if (!FTorsoStart && animation.Name == "TORSO_GESTURE")
            FTorsoStart = animation.FirstFrame;
        if (!FLegsStart && animation.Name == "LEGS_WALKCR")
            FLegsStart = animation.FirstFrame;

        if (!animation.Name.starts_with("LEGS_"))
            return;
        if (FOffset == 0)
            FOffset = FLegsStart.value_or(0) - FTorsoStart.value_or(0);
        animation.FirstFrame -= FOffset;
    }

private:
    std::optional<int64_t> FTorsoStart;
    std::optional<int64_t> FLegsStart;
    int64_t FOffset = 0;
};

} // namespace

std::vector<TMd3Animation> ReadAnimationCfg(std::string_view url, size_t modelFrames)
{
    std::vector<TMd3Animation> animations;
    TLegsOffset legs;
    for (auto reader = TTarnTextReader::FromUrl(url); !reader.Eof();) {
        auto animation = ParseLine(reader.Readln());
        if (!animation)
            continue;

        legs.FixLegsFirstFrame(*animation);
        if (animation->FirstFrame >= 0 &&
            animation->FirstFrame + animation->NumFrames <= static_cast<int64_t>(modelFrames))
            animations.push_back(std::move(*animation));
    }
    return animations;
}

} // namespace tarn
