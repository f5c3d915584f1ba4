/*
 * Registers the formats and nodes that loading needs, and loads bytes through a temporary file
 * whose folder object outlives the load.
 */
#include "formats/Models.h"

#include "formats/Register.h"
#include "support/TemporaryFolder.h"
#include "x3d/Register.h"
#include "x3d/load/LoadSave.h"

namespace tarn {

void RegisterAllFormats()
{
    RegisterFormats();
    RegisterX3D();
}

TNodePtr<TX3DRootNode> LoadModelBytes(std::string_view fileName, std::string_view bytes)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    return LoadNode(folder.Write(fileName, bytes));
}

} // namespace tarn
