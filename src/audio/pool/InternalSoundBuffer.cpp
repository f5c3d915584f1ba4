#include "audio/pool/InternalSoundBuffer.h"

#include "base/Log.h"
#include "base/url/LoadFailure.h"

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
        WritelnWarning("Sound", LoadFailureText("sound file", FUrl, error));
    }
}

void TInternalSoundBuffer::ContextClose()
{
    FBackend.reset();
    FUnreadable = false;
}

const TSoundDescription* TInternalSoundBuffer::Description()
{
    if (!FBackend || FUnreadable)
        return nullptr;

    // A streamed file is first read here, when it has not played yet: a question must not fail for it.
    try {
        return &FBackend->Description();
    } catch (const EError& error) {
        FUnreadable = true;
        WritelnWarning("Sound", LoadFailureText("sound file", FUrl, error));
        return nullptr;
    }
}

} // namespace tarn
