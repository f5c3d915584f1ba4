/*
 * Connects the image code to the URL layer and to the OpenGL context event, once per process.
 */
#include "images/Register.h"

#include "base/ApplicationProperties.h"
#include "images/ImageFormats.h"
#include "images/variants/MaterialProperties.h"

namespace tarn {

void RegisterImages()
{
    static bool registered = false;
    // Without this guard a second call would add the context listener again.
    if (std::exchange(registered, true))
        return;

    RegisterMimeTypes();
    ApplicationProperties().OnGLContextEarlyOpen.Add(LoadMaterialProperties);
}

} // namespace tarn
