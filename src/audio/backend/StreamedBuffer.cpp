/*
 * Remembers the description of a streamed file, taken once from whichever opens the file first, a
 * question for it or a playback, and not replaced afterwards.
 */
#include "audio/backend/StreamedBuffer.h"

#include "audio/files/SoundFile.h"

namespace tarn {

const TSoundDescription& TSoundBufferBackendFromStreamedFile::Description()
{
    if (!FDescription)
        ReadStreamConfig(TStreamedSoundFile(Url()));
    return *FDescription;
}

void TSoundBufferBackendFromStreamedFile::ReadStreamConfig(const TStreamedSoundFile& file)
{
    if (!FDescription)
        FDescription = file.Description();
}

} // namespace tarn
