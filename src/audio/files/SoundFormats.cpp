/*
 * Keeps one table from MIME type to decoder; registering adds an entry, and finding hands out a
 * pointer into the table.
 */
#include "audio/files/SoundFormats.h"

#include "audio/files/Wav.h"
#include "base/text/StringMap.h"

namespace tarn {
namespace {

TStringMap<TSoundReadEvent>& RegisteredSoundFormats()
{
    // Built on the first call, so it is ready even for a registration made while other static
    // objects are being constructed.
    static TStringMap<TSoundReadEvent> formats{{"audio/x-wav", ReadWav}, {"audio/wav", ReadWav}};
    return formats;
}

} // namespace

void RegisterSoundFormat(std::string mimeType, TSoundReadEvent readEvent)
{
    if (FindSoundFormat(mimeType))
        throw ESoundFormatAlreadyRegistered("Sound format \"{}\" is already registered", mimeType);
    RegisteredSoundFormats().emplace(std::move(mimeType), std::move(readEvent));
}

const TSoundReadEvent* FindSoundFormat(std::string_view mimeType)
{
    const auto found = RegisteredSoundFormats().find(mimeType);
    return found == RegisteredSoundFormats().end() ? nullptr : &found->second;
}

} // namespace tarn
