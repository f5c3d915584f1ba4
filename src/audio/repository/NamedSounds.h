#pragma once

namespace tarn {

class TSoundRepository;
class TTarnSound;

/// Sounds of the repository that the engine itself plays. Each is null unless the repository has one of its name:
/// "menu_click" for stMenuClick, and so on.
inline TTarnSound* stPlayerInteractFailed = nullptr;
inline TTarnSound* stPlayerSuddenPain = nullptr;
inline TTarnSound* stPlayerPickItem = nullptr;
inline TTarnSound* stPlayerDropItem = nullptr;
inline TTarnSound* stPlayerDies = nullptr;
inline TTarnSound* stPlayerSwimmingChange = nullptr;
inline TTarnSound* stPlayerSwimming = nullptr;
inline TTarnSound* stPlayerDrowning = nullptr;
inline TTarnSound* stPlayerFootstepsDefault = nullptr;
inline TTarnSound* stPlayerToxicPain = nullptr;
inline TTarnSound* stMenuCurrentItemChanged = nullptr;
inline TTarnSound* stMenuClick = nullptr;

void ClearNamedSounds();
/// When this raises, all of them are null.
void AssignNamedSounds(const TSoundRepository& repository);

} // namespace tarn
