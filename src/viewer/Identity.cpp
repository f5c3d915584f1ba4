#include "viewer/Identity.h"

#include "base/ApplicationProperties.h"
#include "base/WebAddresses.h"
#include "base/text/Format.h"
#include "base/url/Download.h"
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
    // The preference that lets the program download is kept, and so holds for runs from the command line too.
    BlockingDownloadsRefusal = "Downloading from the network (\"http\" and \"https\") is turned off. To turn it on, "
                               "check \"Dosya > Tercihler > Kaynakları Ağdan İndir\" (File > Preferences > Download "
                               "Resources from the Network) in the program's window: the choice is kept for later "
                               "runs, also from the command line.";
}

} // namespace tarn
