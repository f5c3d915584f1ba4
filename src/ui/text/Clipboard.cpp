/*
 * Keeps the program's one clipboard, making a private one on demand when none is registered.
 */
#include "ui/text/Clipboard.h"

#include "base/Immortal.h"

namespace tarn {
namespace {

std::unique_ptr<TTarnClipboard>& CurrentClipboard()
{
    return Immortal<std::unique_ptr<TTarnClipboard>>();
}

} // namespace

TTarnClipboard& Clipboard()
{
    // Also true after RegisterClipboard was given null.
    if (!CurrentClipboard())
        RegisterClipboard(std::make_unique<TTarnClipboard>());
    return *CurrentClipboard();
}

void RegisterClipboard(std::unique_ptr<TTarnClipboard> clipboard)
{
    CurrentClipboard() = std::move(clipboard);
}

} // namespace tarn
