#include "glbase/Register.h"

#include "base/ApplicationProperties.h"
#include "glbase/GLInformation.h"

#include <utility>

namespace tarn {

void RegisterGLBase()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;

    ApplicationProperties().OnGLContextClose.Add(GLInformationFinalize);
}

} // namespace tarn
