/*
 * Adds the Inventor, VRML and X3D formats to the table of model formats, once the layers they
 * build on have registered their own. The first three entries share the classic reader, and X3D
 * XML has a reader of its own. Each entry ties a MIME type, a caption and a list of file name
 * endings to the functions that load and save such files.
 */
#include "x3d/Register.h"

#include "base/Register.h"
#include "images/Register.h"
#include "x3d/cache/X3DCache.h"
#include "x3d/classic/ClassicReader.h"
#include "x3d/load/ModelFormat.h"
#include "x3d/write/FileWriters.h"
#include "x3d/xml/XmlReader.h"

namespace tarn {

void RegisterX3D()
{
    static bool registered = false;
    // The flag is set before the work begins, so a call that comes back here from one of the
    // registrations returns at once.
    if (std::exchange(registered, true))
        return;

    RegisterBase();
    RegisterImages();
    // From here on, textures go through the cache that also holds models.
    X3DCache();

    // The null stands where the other entries name their writer: Inventor models can be read but
    // not saved.
    RegisterModelFormat({{"application/x-inventor"},
                         "Inventor (*.iv)",
                         {".iv"},
                         LoadInMemory<LoadX3DClassicInternal>,
                         nullptr,
                         LoadX3DClassicInternal});
    RegisterModelFormat({{"model/vrml"},
                         "VRML (*.wrl, *.wrl.gz, *.wrz)",
                         {".wrl", ".wrl.gz", ".wrz"},
                         LoadInMemory<LoadX3DClassicInternal>,
                         SaveX3DClassic,
                         LoadX3DClassicInternal});
    RegisterModelFormat({{"model/x3d+vrml"},
                         "X3D classic (*.x3dv, *.x3dvz, *.x3dv.gz)",
                         {".x3dv", ".x3dvz", ".x3dv.gz"},
                         LoadInMemory<LoadX3DClassicInternal>,
                         SaveX3DClassicForceX3D,
                         LoadX3DClassicInternal});
    RegisterModelFormat({{"model/x3d+xml"},
                         "X3D XML (*.x3d, *.x3dz, *.x3d.gz)",
                         {".x3d", ".x3dz", ".x3d.gz"},
                         LoadX3DXmlInternal,
                         SaveX3DXml});
}

} // namespace tarn
