/*
 * Shows the native file and colour dialogs and turns their answers into URLs and colours, with an
 * empty optional for a cancel. Each dialog runs over a frozen screen whose last frame is drawn
 * just before it opens. The overloads convert their arguments and end in one file dialog and one
 * byte colour dialog, which need an open window because they use FNative directly.
 */
#include "base/text/Paths.h"
#include "base/url/Uri.h"
#include "images/ImageFormats.h"
#include "window/Messages.h"
#include "window/WindowMode.h"

#include <filesystem>

namespace tarn {
namespace {

/// Of the filters that begin with the name's extension, chooses the narrowest, and has the dialog add that extension.
void ChooseSaveFilter(TNativeFileDialog& dialog)
{
    // The extension keeps its dot, so a size of 1 or less means there is nothing to match, and the
    // caller's default filter stays.
    const std::string extension(ExtractFileExt(dialog.Name));
    if (extension.size() <= 1)
        return;

    // Only a filter's first pattern is compared. For "shot.png", a filter of "*.png" and "*.jpg"
    // is taken first with 2 patterns, then one of "*.png" alone replaces it with 1. Among equals
    // the earliest wins.
    size_t fewestPatterns = SIZE_MAX;
    for (size_t i = 0; i < dialog.Filters.size(); ++i) {
        const auto& patterns = dialog.Filters[i].Patterns;
        if (!patterns.empty() && patterns.size() < fewestPatterns && SameText(patterns.front(), "*" + extension)) {
            fewestPatterns = patterns.size();
            dialog.FilterIndex = i;
            dialog.DefaultExtension = extension.substr(1);
        }
    }
}

} // namespace

std::optional<std::string> TTarnWindow::FileDialog(std::string title, std::string_view url, bool openDialog,
                                                   const TFileFilterList& filters)
{
    const std::string fileName = UriToFilenameSafe(url);
    // An absolute path in the URL replaces the current directory here, while a relative one is
    // resolved against it.
    TNativeFileDialog dialog{std::move(title), openDialog, std::filesystem::current_path() / ExtractFilePath(fileName)};
    for (const TFileFilter& filter : filters.Filters)
        dialog.Filters.push_back({filter.Name, filter.Patterns});
    dialog.FilterIndex = filters.DefaultFilter;
    if (!openDialog) {
        dialog.Name = ExtractFileName(fileName);
        // Has to follow the default set above, which it overrides when a filter matches.
        ChooseSaveFilter(dialog);
    }

    // Lasts until the return, so the mode covers the whole time the dialog is up.
    const TGLModeFrozenScreen mode(*this);
    UpdateNativeMenu();
    DoRender();
    const auto chosen = FNative->FileDialog(dialog);
    return chosen ? std::optional(FilenameToUriSafe(*chosen)) : std::nullopt;
}

std::optional<std::string> TTarnWindow::FileDialog(std::string title, std::string_view url, bool openDialog,
                                                   std::string_view filters)
{
    return FileDialog(std::move(title), url, openDialog, TFileFilterList(filters));
}

void TTarnWindow::SaveScreenDialog(std::string_view proposedUrl)
{
    const auto url = FileDialog("Save screen to file", proposedUrl, false, SaveImage_FileFilters());
    if (!url)
        return;

    // A failed save is told to the user instead of reaching the caller, as far as it is an EError.
    try {
        SaveScreen(*url);
    } catch (const EError& error) {
        MessageOK("Unable to save screen: " + error.Message());
    }
}

std::optional<TVector3Byte> TTarnWindow::ColorDialog(const TVector3Byte& color)
{
    const TGLModeFrozenScreen mode(*this);
    UpdateNativeMenu();
    DoRender();
    if (const auto chosen = FNative->ColorDialog({color[0], color[1], color[2]}))
        return TVector3Byte((*chosen)[0], (*chosen)[1], (*chosen)[2]);
    return {};
}

std::optional<TTarnColorRGB> TTarnWindow::ColorDialog(const TTarnColorRGB& color)
{
    // The choice travels as bytes, so each component comes back as one of 256 levels, even where
    // the user changed nothing.
    const auto chosen = ColorDialog(Vector3Byte(color));
    return chosen ? std::optional(Vector3(*chosen)) : std::nullopt;
}

std::optional<TTarnColor> TTarnWindow::ColorDialog(const TTarnColor& color)
{
    const auto chosen = ColorDialog(TTarnColorRGB(color.X, color.Y, color.Z));
    return chosen ? std::optional(Vector4(*chosen, color.W)) : std::nullopt;
}

void TTarnWindow::MessageOK(std::string_view text)
{
    tarn::MessageOK(*this, text);
}

bool TTarnWindow::MessageYesNo(std::string_view text)
{
    return tarn::MessageYesNo(*this, text);
}

} // namespace tarn
