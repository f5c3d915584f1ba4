#include "x3d/io/UrlMessages.h"

#include "base/Log.h"
#include "base/url/Uri.h"

namespace tarn {

void WarnIfAbsoluteFileName(std::string_view entry)
{
    // Blender writes a path that is relative to the file with "//" before it.
    if (AbsoluteFileUri(entry) && !entry.starts_with("//"))
        WritelnWarning("VRML/X3D",
                       "Loaded data from an absolute filename \"{}\", this makes the data possibly unportable (it will "
                       "probably not work on other systems/locations). Always use relative paths.",
                       entry);
}

} // namespace tarn
