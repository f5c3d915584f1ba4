/*
 * Keeps warnings split into lines, with a separate count of warnings, and closes the list with a
 * notice at MaxCount.
 */
#include "viewer/SceneWarnings.h"

#include "base/WebAddresses.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {

bool TSceneWarnings::Add(std::string_view warning)
{
    if (FCount >= MaxCount)
        return false;
    AddLines(warning);
    ++FCount;
    if (FCount == MaxCount) {
        AddLines(FormatDot("Sahne {} uyarı üretti. Tüm uyarılar için günlük dosyasına bakın ( {}log ).", MaxCount,
                           EngineWebAddress));
        // The notice counts too, so a full list shows 1001.
        ++FCount;
    }
    FChanged = true;
    return true;
}

void TSceneWarnings::Clear()
{
    FLines.clear();
    FCount = 0;
    FChanged = true;
}

void TSceneWarnings::DropBefore(TMark mark)
{
    // The list may have been cleared since the mark was taken. Without the limits, a mark of 5
    // against a count of 2 would wrap below zero.
    mark.Lines = std::min(mark.Lines, FLines.size());
    FLines.erase(FLines.begin(), FLines.begin() + static_cast<std::ptrdiff_t>(mark.Lines));
    FCount -= std::min(mark.Count, FCount);
    FChanged = true;
}

std::string TSceneWarnings::Caption() const
{
    return FormatDot("{} uyarı", FCount);
}

void TSceneWarnings::AddLines(std::string_view text)
{
    for (const std::string_view line : CreateTokens(text, "\r\n"))
        FLines.emplace_back(line);
}

} // namespace tarn
