#include "audio/pool/InternalSoundBuffer.h"

#include "base/Log.h"
#include "base/url/Uri.h"

namespace tarn {

void TInternalSoundBuffer::ContextOpen(TSoundEngineBackend& output, bool exceptionOnError)
{
    if (FBackend)
        return;

    try {
        FBackend = output.CreateBuffer(FSoundLoading, FUrl);
    } catch (const std::exception& error) {
        if (exceptionOnError)
            throw;
        WritelnWarning("Sound", "Sound file \"{}\" cannot be loaded: {}", UriDisplay(FUrl), error.what());
    }
}

} // namespace tarn
