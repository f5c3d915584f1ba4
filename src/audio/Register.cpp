/*
 * Registers the Ogg reader and the two serializable sound components; a static flag turns later
 * calls into no-ops.
 */
#include "audio/Register.h"

#include "audio/behaviors/SoundSource.h"
#include "audio/files/OggVorbis.h"
#include "base/component/ComponentRegistry.h"

namespace tarn {

void RegisterAudio()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;

    RegisterSoundFormat("audio/ogg", ReadOggVorbis);

    RegisterSerializableComponent<TTarnSound>("Sound");
    RegisterSerializableComponent<TTarnSoundSource>("Sound Source");
}

} // namespace tarn
