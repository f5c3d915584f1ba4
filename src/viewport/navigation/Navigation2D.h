#pragma once

#include "viewport/navigation/ExamineNavigation.h"

namespace tarn {

/// Examine navigation for flat scenes: no rotation, and the left button pans. The wheel, the keys and the gestures
/// move and zoom as they do when examining.
class TTarn2DNavigation : public TTarnExamineNavigation {
    TARN_COMPONENT

    TTarn2DNavigation();
};

} // namespace tarn
