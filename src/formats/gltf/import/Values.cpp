/*
 * Finds accessors by index, warning about an index that names none, and converts quaternion
 * rotations to axis and angle.
 */
#include "formats/gltf/import/Values.h"

#include "base/Log.h"
#include "math/Quaternion.h"

namespace tarn {

const TGltf::TAccessor* GetAccessor(const TGltf::TDocument& document, TGltf::TIndex index)
{
    const TGltf::TAccessor* accessor = TGltf::Find(document.Accessors, index);
    if (!accessor)
        WritelnWarning("glTF", "Missing glTF accessor (index {}, but we only have {} accessors)", index,
                       document.Accessors.size());
    // Null is passed on as it is; ReadAccessor turns it into an empty list.
    return accessor;
}

TVector4 RotationFromGltf(const TVector4& quaternion)
{
    return Quaternion(quaternion).ToAxisAngle();
}

} // namespace tarn
