#include "audio/pool/InternalSoundBuffer.h"

#include "audio/files/SoundFile.h"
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
        FUnreadable = true;
        if (exceptionOnError)
            throw;
        WritelnWarning("Sound", LoadFailureText("sound file", FUrl, error));
    }
}

void TInternalSoundBuffer::ContextClose()
{
    FBackend.reset();
    FFileDescription.reset();
    FUnreadable = false;
}

const TSoundDescription* TInternalSoundBuffer::Description()
{
    if (FUnreadable)
        return nullptr;

    // A streamed file is first read here, when it has not played yet: a question must not fail for it. Without an
    // output, only the start of the file is decoded.
    try {
        if (FBackend)
            return &FBackend->Description();
        if (!FFileDescription)
            FFileDescription = TStreamedSoundFile(FUrl).Description();
        return &*FFileDescription;
    } catch (const EError& error) {
        FUnreadable = true;
        WritelnWarning("Sound", LoadFailureText("sound file", FUrl, error));
        return nullptr;
    }
}

} // namespace tarn
