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
    // Settings of the game, such as the sounds of the figure, that change nothing in how the model looks or moves.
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

    const auto [first, count, looping, fps] =
        std::array{StrToInt(words[0]), StrToInt(words[1]), StrToInt(words[2]), StrToInt(words[3])};
    return TMd3Animation{EightBitToUtf8(name),
                         first,
                         std::abs(int64_t{count}),
                         fps > 0 ? fps : TMd3Animation::DefaultFps,
                         count < 0,
                         looping};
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
    size_t negativeCounts = 0;
    size_t partLoops = 0;
    for (auto reader = TTarnTextReader::FromUrl(url); !reader.Eof();) {
        auto animation = ParseLine(reader.Readln());
        if (!animation)
            continue;

        legs.FixLegsFirstFrame(*animation);
        // The parts of a figure share the file, and each has the frames of its own animations alone.
        if (animation->FirstFrame >= 0 &&
            animation->FirstFrame + animation->NumFrames <= static_cast<int64_t>(modelFrames)) {
            negativeCounts += animation->NegativeCount;
            // Looping all frames or none is the choice of whoever plays the animation.
            partLoops += animation->LoopingFrames != 0 && animation->LoopingFrames != animation->NumFrames;
            animations.push_back(std::move(*animation));
        }
    }
    if (negativeCounts > 0)
        WritelnWarning("MD3", "The sign of a negative frame count in animation.cfg is not read ({} times)",
                       negativeCounts);
    if (partLoops > 0)
        WritelnWarning("MD3", "Looping only the last frames of an animation of animation.cfg is not read ({} times)",
                       partLoops);
    return animations;
}

} // namespace tarn
