#include "viewer/SceneWarnings.h"

#include "base/WebAddresses.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"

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
