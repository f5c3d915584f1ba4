#include "viewer/WriteModel.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/os/Console.h"
#include "base/stream/OutputStream.h"
#include "base/url/Uri.h"
#include "viewer/Identity.h"
#include "x3d/classic/ClassicReader.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelOptions.h"

namespace tarn {
namespace {

/// Said only in the log, these would pass for a success.
void ReportUselessOutput(std::string_view, std::string_view warning)
{
    if (warning == Vrml1ConversionWarning || warning.starts_with(SkippedRestWarning))
        WarningWrite(warning);
}

} // namespace

void WriteModel(std::string_view url, TX3DEncoding encoding)
{
    ApplicationProperties().OnWarning.Add(ReportUselessOutput);
    const TScopeExit done([] { ApplicationProperties().OnWarning.Remove(ReportUselessOutput); });

    const TNodePtr<TX3DRootNode> root = LoadNode(url);

    TTarnSceneSaveOptions options;
    options.Generator = ViewerGenerator();
    options.Source = UrlDecode(ExtractUriName(url));

    SaveNode(*root, StdOutStream(), encoding == TX3DEncoding::xeXML ? "model/x3d+xml" : "model/x3d+vrml", &options);
    StdOutStream().Flush();
}

} // namespace tarn
