#pragma once

namespace tarn {

struct TInputPressRelease;
class TViewer;

/// Views of the whole scene along one axis, as the number keys of the numeric pad choose them.
enum class TAxisView { Top, Bottom, Front, Back, Right, Left };

/// Glides the main camera there in half a second; the gravity turns at once.
void ShowAxisView(TViewer& viewer, TAxisView view);

/// 7, 1 and 3 show the top, front and right; with Ctrl alone, the opposite side. Other modifiers do nothing. Either
/// row of digits counts.
void AxisViewKeys(TViewer& viewer, const TInputPressRelease& event);

} // namespace tarn
