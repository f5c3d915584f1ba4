/*
 * Keeps the one list of model formats, finds a format by its MIME type, and builds the filter text
 * of the file dialogs from the same list. `Add` checks a format before it stores it, so the
 * lookups and filters can rely on its names and dotted extensions.
 */
#include "x3d/load/ModelFormat.h"

#include "base/Errors.h"
#include "base/text/Strings.h"

namespace tarn {
namespace {

TModelFormatList& Registry()
{
    // Made at the first use, so formats can register during the static initialization of other
    // source files, in whatever order that runs.
    static TModelFormatList formats;
    return formats;
}

void CheckComplete(const TModelFormat& format)
{
    if (format.MimeTypes.empty())
        throw EError("RegisterModelFormat: ModelFormat.MimeTypes must be non-empty at registration");
    if (format.FileFilterName.empty())
        throw EError("RegisterModelFormat: ModelFormat.FileFilters must be non-empty at registration");
    if (format.Extensions.empty())
        throw EError("RegisterModelFormat: ModelFormat.Extensions must be non-empty at registration");

    for (const std::string& extension : format.Extensions)
        if (!extension.starts_with('.'))
            throw EError("RegisterModelFormat: ModelFormat.Extensions must start with a dot, but \"{}\" does not",
                         extension);
}

std::string Patterns(const TModelFormat& format)
{
    // Relies on the leading dots that `CheckComplete` demands: ".x3d" and ".x3d.gz" give
    // "*.x3d;*.x3d.gz".
    return "*" + GlueStrings(format.Extensions, ";*");
}

} // namespace

void TModelFormatList::Add(TModelFormat format)
{
    CheckComplete(format);
    for (const std::string& mimeType : format.MimeTypes)
        if (FindMimeType(mimeType))
            throw EError("RegisterModelFormat: MIME type \"{}\" is already registered", mimeType);

    // Adding at the end of a deque leaves its elements in place, so pointers from `FindMimeType`
    // stay valid; a vector could move them.
    FFormats.push_back(std::move(format));
}

const TModelFormat* TModelFormatList::FindMimeType(std::string_view mimeType) const
{
    for (const TModelFormat& format : FFormats)
        for (const std::string& candidate : format.MimeTypes)
            if (SameText(candidate, mimeType))
                return &format;
    return nullptr;
}

std::string TModelFormatList::FileFilters(bool forSaving) const
{
    if (IsEmpty())
        throw EError("No model formats registered, you try to build filters list too early, before initialization of "
                     "Tarn Game Engine units that register model formats");

    TTarnStringList allPatterns;
    std::string filters;
    for (const TModelFormat& format : FFormats) {
        // A name that matches the save filter is proposed as a target, so that one lists only what can be written.
        if (!forSaving || format.OnSave)
            allPatterns.push_back(Patterns(format));
        if (forSaving ? format.OnSave != nullptr : format.OnLoad != nullptr)
            filters += FormatDot("|{}|{}", format.FileFilterName, Patterns(format));
    }
    // A single loadable format "Inventor (*.iv)" with the extension ".iv" gives "All Files|*|*All
    // Scenes|*.iv|Inventor (*.iv)|*.iv".
    return FormatDot("All Files|*|*All Scenes|{}{}", GlueStrings(allPatterns, ";"), filters);
}

const TModelFormatList& ModelFormats()
{
    return Registry();
}

void RegisterModelFormat(TModelFormat format)
{
    Registry().Add(std::move(format));
}

std::string LoadScene_FileFilters()
{
    return Registry().LoadFileFilters();
}

std::string SaveNode_FileFilters()
{
    return Registry().SaveFileFilters();
}

} // namespace tarn
