#pragma once

#include "base/SaidOnce.h"
#include "x3d/nodes/sound/AudioClipNodeFields.h"

#include <optional>

namespace tarn {

class TSoundEngine;
class TSoundNode;
class TTarnPlayingSoundSource;

/// A sound file that plays through the Sound that is its first parent, while both are enabled and its clock runs.
///
/// The file is loaded, and the audio output opened, only once a scene traverses the node or moves its clock.
class TAudioClipNode : public TAudioClipNodeFields {
public:
    TAudioClipNode();

    float SafePitch() const { return Pitch() > 0 ? Pitch() : 1; }

    /// Starts or stops the playback as the two nodes now ask, and gives it their volume, pitch and distances.
    void UpdatePlaying();
    /// Null until the file is loaded.
    const TTarnPlayingSoundSource* PlayingSound() const;

    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;

protected:
    ~TAudioClipNode() override;

    double OnCycleInterval() const override;
    void BeforeSetTime() override;
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override;

private:
    struct TPlayback;

    void NeedBuffer();
    void LoadBuffer();
    void SoundOpenClose(TSoundEngine& engine);

    TSoundNode* ParentSound();
    bool ShouldPlay(const TSoundNode* parent) const;
    void ApplyProperties(const TSoundNode& parent);

    void TellDuration(double duration);

    std::unique_ptr<TPlayback> FPlayback;
    /// Read while the scene was built, before its scripts could hear it: told with the first move of the clock.
    std::optional<double> FDurationUntold;
    TSaidOnce FWarnedManyParents;
};

} // namespace tarn
