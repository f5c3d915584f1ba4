#pragma once

#include "formats/Register.h"
#include "renderer/Register.h"
#include "transform/Register.h"
#include "ui/Register.h"
#include "viewport/Register.h"
#include "window/Application.h"
#include "window/Register.h"
#include "x3d/Register.h"

namespace tarn {

/// What a viewer needs before it is made: its toolbar is read from a design. True, to initialize a member before it.
inline bool RegisterViewerLayers()
{
    RegisterFormats();
    RegisterX3D();
    RegisterTransform();
    RegisterRenderer();
    RegisterUI();
    RegisterViewport();
    RegisterWindow();
    Application().Initialize();
    return true;
}

} // namespace tarn
