/*
 * Passes the description of each model format to the registry in a fixed order, on the first call
 * only.
 */
#include "formats/Register.h"

#include "formats/3ds/Format3DS.h"
#include "formats/animframes/AnimFramesFormat.h"
#include "formats/collada/ColladaFormat.h"
#include "formats/geo/GeoFormat.h"
#include "formats/gltf/GltfFormat.h"
#include "formats/ifc/IfcFormat.h"
#include "formats/image/ImageModelFormat.h"
#include "formats/md3/Md3Format.h"
#include "formats/obj/ObjFormat.h"
#include "formats/ply/PlyFormat.h"
#include "formats/spine/SpineFormat.h"
#include "formats/spritesheet/Cocos2dFormat.h"
#include "formats/spritesheet/SpriteSheetFormat.h"
#include "formats/stl/StlFormat.h"
#include "formats/tiled/TiledFormat.h"

#include <utility>

namespace tarn {

void RegisterFormats()
{
    static bool registered = false;
    // The flag is set before anything is registered, so a later call returns at once, even if the
    // first one ended in an exception.
    if (std::exchange(registered, true))
        return;

    // These calls fix the order that users see in file dialogs, so the place of a new format
    // matters.
    RegisterModelFormat(AnimFramesFormat());
    RegisterModelFormat(GeoFormat());
    RegisterModelFormat(Format3DS());
    RegisterModelFormat(ObjFormat());
    RegisterModelFormat(ColladaFormat());
    RegisterModelFormat(SpineFormat());
    RegisterModelFormat(StlFormat());
    RegisterModelFormat(PlyFormat());
    RegisterModelFormat(Md3Format());
    // The binary and the JSON form of glTF are two separate formats, each with its own entry.
    RegisterModelFormat(GltfBinaryFormat());
    RegisterModelFormat(GltfJsonFormat());
    RegisterModelFormat(ImageModelFormat());
    RegisterModelFormat(Cocos2dFormat());
    RegisterModelFormat(TarnSpriteSheetFormat());
    RegisterModelFormat(StarlingSpriteSheetFormat());
    RegisterModelFormat(TiledFormat());
    // IFC registers itself through its own function instead of returning a description here.
    RegisterIfcJsonFormat();
}

} // namespace tarn
