#pragma once

namespace tarn {

/// Lets designs name the controls, and scripts the input shortcuts. It makes no theme and loads no font.
void RegisterUI();

} // namespace tarn
