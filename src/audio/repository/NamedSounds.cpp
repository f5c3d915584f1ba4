/*
 * Ties each global sound pointer to its name in one table, which assigning and clearing both walk,
 * so a further sound needs an entry there.
 */
#include "audio/repository/NamedSounds.h"

#include "audio/repository/SoundRepository.h"

namespace tarn {
namespace {

struct TNamedSound {
    // A reference to the global pointer, so that the constant table can still set it.
    TTarnSound*& Sound;
    std::string_view Name;
};

constexpr TNamedSound NamedSounds[] = {
    {stPlayerInteractFailed, "player_interact_failed"},
    {stPlayerSuddenPain, "player_sudden_pain"},
    {stPlayerPickItem, "player_pick_item"},
    {stPlayerDropItem, "player_drop_item"},
    {stPlayerDies, "player_dies"},
    {stPlayerSwimmingChange, "player_swimming_change"},
    {stPlayerSwimming, "player_swimming"},
    {stPlayerDrowning, "player_drowning"},
    {stPlayerFootstepsDefault, "player_footsteps_default"},
    {stPlayerToxicPain, "player_toxic_pain"},
    {stMenuCurrentItemChanged, "menu_current_item_changed"},
    {stMenuClick, "menu_click"},
};

} // namespace

void ClearNamedSounds()
{
    for (const TNamedSound& named : NamedSounds)
        named.Sound = nullptr;
}

void AssignNamedSounds(const TSoundRepository& repository)
{
    try {
        for (const TNamedSound& named : NamedSounds)
            named.Sound = repository.Find(named.Name);
    } catch (...) {
        // An error midway would leave new pointers mixed with earlier ones, so all are cleared
        // before it goes on.
        ClearNamedSounds();
        throw;
    }
}

} // namespace tarn
