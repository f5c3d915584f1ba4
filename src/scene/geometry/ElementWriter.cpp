/*
 * Handles what the element writer cannot do: a wrong use of shared elements throws at once, while
 * a list that is too short is only noted as text.
 */
#include "scene/geometry/ElementWriter.h"

#include "base/Errors.h"
#include "base/text/Format.h"

namespace tarn {

void TElementWriter::RefuseShared()
{
    throw EInternalError("Vertices that share elements are reached only through the points of those");
}

void TElementWriter::NoteInvalidIndex(std::string_view name, size_t index, size_t itemCount)
{
    // The first problem stays; later ones are dropped.
    if (FProblem.empty())
        FProblem = FormatDot("Invalid index: {}, but we have {} items in {}", index, itemCount, name);
}

void TElementWriter::NoteTooFewItems(std::string_view name, size_t itemCount)
{
    if (FProblem.empty())
        FProblem = FormatDot("Not enough items in {}: {}, but at least {} required", name, itemCount, FUsedPoints);
}

} // namespace tarn
