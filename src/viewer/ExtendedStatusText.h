#pragma once

#include "viewer/StatusText.h"

namespace tarn {

class TViewer;
class TX3DNode;

/// The status text of the viewer: the sensors under the mouse, the camera, the avatar, what was drawn and the time.
class TExtendedStatusText : public TStatusText {
public:
    explicit TExtendedStatusText(TViewer& viewer) : FViewer(viewer) {}

protected:
    void CalculateText(TTarnStringList& lines) const override;

private:
    void DescribeSensors(TTarnStringList& lines) const;

    TViewer& FViewer;
};

/// A sensor's description, or its name, as markup: what the model says is shown literally. An Anchor adds its URLs.
std::string DescribeSensor(const TX3DNode& sensor);

/// Seconds as the status line tells the time: whole ones.
std::string SecondsAsTold(double seconds);

} // namespace tarn
