/*
 * Writes a log line with an image's class, size and the caller's text while LogKTXSpeed is on.
 */
#include "images/composite/KtxHeader.h"

#include "base/Log.h"
#include "images/composite/Ktx.h"

namespace tarn::ktx {

void LogSpeed(const TEncodedImage& image, std::string_view text)
{
    if (LogKTXSpeed)
        WritelnLog("KTX", "{}({}x{}x{}): {}", image.ClassName(), image.Width(), image.Height(), image.Depth(), text);
}

} // namespace tarn::ktx
