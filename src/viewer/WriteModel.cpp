#include "viewer/WriteModel.h"

#include "base/os/Console.h"
#include "base/stream/OutputStream.h"
#include "base/url/Uri.h"
#include "viewer/Identity.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelOptions.h"

namespace tarn {

void WriteModel(std::string_view url, TX3DEncoding encoding)
{
    const TNodePtr<TX3DRootNode> root = LoadNode(url);

    // Said only in the log, this would pass for a success.
    if (root->ForceVersion && root->ForceVersion->Major <= 1)
        WarningWrite(Vrml1ConversionWarning);

    TTarnSceneSaveOptions options;
    options.Generator = ViewerGenerator;
    options.Source = ExtractUriName(url);

    SaveNode(*root, StdOutStream(), encoding == TX3DEncoding::xeXML ? "model/x3d+xml" : "model/x3d+vrml", &options);
    StdOutStream().Flush();
}

} // namespace tarn
