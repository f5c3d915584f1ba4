#pragma once

#include "x3d/nodes/texturing/MovieTextureNodeFields.h"
#include "x3d/nodes/time/TimeDependentFunctionality.h"

namespace tarn {

/// Plays the first entry of "url" that loads. Times are in seconds.
class TMovieTextureNode : public TTimeDependentNode<TMovieTextureNodeFields> {
public:
    /// Of the video that was loaded last, at normal speed; -1 before any.
    double Duration() const { return FDuration; }
    /// The moment of the video to show now. With a negative speed it runs from the end.
    double VideoTime() const;

    std::string TextureDescription() const override;

protected:
    TTextureData LoadTextureData() override;
    void AfterTextureLoaded() override;
    double OnCycleInterval() const override;

private:
    double FDuration = -1;
};

} // namespace tarn
