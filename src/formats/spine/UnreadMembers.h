#pragma once

namespace tarn {

class TJsonItemObject;

namespace spine {

/// Says once, with how many times it was met, each member of the skeleton's objects that the reader does not take:
/// constraints, shear, blending, tints, sequences and the timelines of these. Members that change nothing in the
/// picture (the editor's colours, the paths of images and sounds, events) stay quiet.
void WarnOfUnreadMembers(const TJsonItemObject& document);

} // namespace spine
} // namespace tarn
