/*
 * Registers the transform, camera and behavior classes for serialization, each with its text, at
 * most once per run.
 */
#include "transform/Register.h"

#include "base/component/ComponentRegistry.h"
#include "transform/behaviors/Billboard.h"
#include "transform/behaviors/StickToSurface.h"
#include "transform/camera/Camera.h"
#include "transform/design/TransformDesign.h"
#include "transform/design/TransformReference.h"

namespace tarn {

void RegisterTransform()
{
    static bool registered = false;
    // The flag is set before the registrations, and exchange returns its old value: false on the
    // first call, true on later ones, which therefore register nothing again.
    if (std::exchange(registered, true))
        return;

    RegisterSerializableComponent<TTarnTransform>("Transform");
    RegisterSerializableComponent<TTarnTransformDesign>("Transform Design (Use Another tarn-transform File)");
    RegisterSerializableComponent<TTarnTransformReference>("Reference Another Transform");
    RegisterSerializableComponent<TTarnCamera>("Camera");
    RegisterSerializableComponent<TTarnBillboard>("Billboard");
    RegisterSerializableComponent<TTarnStickToSurface>("Stick To Surface");
}

} // namespace tarn
