/*
 * Keeps one built-in font for the whole process, hands it out as the default, and can force it,
 * together with the fallback theme, on a whole tree of controls.
 */
#include "ui/text/UIFont.h"

#include "base/Immortal.h"
#include "base/time/Profiler.h"
#include "fonts/Font.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "ui/Theme.h"
#include "ui/text/UserInterfaceFont.h"

namespace tarn {
namespace {

struct TDefaultUIFont {
    TDefaultUIFont()
    {
        const TProfilerScope profile("Loading Font_DefaultUi");
        Normal.Load(Font_DefaultUi());
    }

    TTarnFont Normal;
};

} // namespace

TTarnFont& FallbackFont()
{
    return Immortal<TDefaultUIFont>().Normal;
}

TTarnAbstractFont& InternalGetUIFont()
{
    return FallbackFont();
}

void ForceFallbackLook(TTarnUserInterface& control)
{
    control.SetCustomTheme(&FallbackTheme());
    // A theme can be set on any control, a font only on one that draws text.
    if (auto* withFont = dynamic_cast<TTarnUserInterfaceFont*>(&control))
        withFont->SetCustomFont(&FallbackFont());

    for (TTarnUserInterface* child : control.Controls())
        ForceFallbackLook(*child);
}

} // namespace tarn
