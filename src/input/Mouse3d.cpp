/*
 * Defines the single 3D mouse factory hook, empty until assigned.
 */
#include "input/Mouse3d.h"

namespace tarn {

std::function<std::unique_ptr<T3DConnexionDevice>(std::string_view applicationName)> OnCreateMouse3d;

} // namespace tarn
