#include "viewer/Identity.h"

#include "base/ApplicationProperties.h"

namespace tarn {

void SetViewerIdentity()
{
    TTarnApplicationProperties& application = ApplicationProperties();
    application.SetApplicationName("marlo3d");
    application.Caption = "Marlo3D";
    application.Version = MARLO3D_VERSION;
}

} // namespace tarn
