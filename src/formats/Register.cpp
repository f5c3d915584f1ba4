#include "formats/Register.h"

#include "formats/geo/GeoFormat.h"
#include "formats/image/ImageModelFormat.h"
#include "formats/obj/ObjFormat.h"
#include "formats/ply/PlyFormat.h"
#include "formats/stl/StlFormat.h"

#include <utility>

namespace tarn {

void RegisterFormats()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;

    RegisterModelFormat(GeoFormat());
    RegisterModelFormat(ObjFormat());
    RegisterModelFormat(StlFormat());
    RegisterModelFormat(PlyFormat());
    RegisterModelFormat(ImageModelFormat());
}

} // namespace tarn
