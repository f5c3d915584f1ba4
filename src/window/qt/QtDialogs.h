/*
 * Declares two dialog runners that take a parent widget and return an optional answer.
 */
#pragma once

#include "window/backend/WindowBackend.h"

class QWidget;

namespace tarn {

std::optional<std::string> RunFileDialog(QWidget& parent, const TNativeFileDialog& request);
std::optional<TNativeColor> RunColorDialog(QWidget& parent, TNativeColor initial);

} // namespace tarn
