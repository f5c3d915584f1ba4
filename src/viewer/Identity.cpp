#include "viewer/Identity.h"

#include "base/ApplicationProperties.h"
#include "base/WebAddresses.h"
#include "base/text/Format.h"
#include "viewer/CommandLine.h"

namespace tarn {

std::string ViewerGenerator()
{
    return FormatDot("Marlo3D ({}), {}", ProgramName(), ViewerWebAddress);
}

void SetViewerIdentity()
{
    TTarnApplicationProperties& application = ApplicationProperties();
    application.SetApplicationName("marlo3d");
    application.Caption = "Marlo3D";
    application.Version = MARLO3D_VERSION;
}

} // namespace tarn
