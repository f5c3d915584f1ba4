/*
 * Keeps the state that readers of one file share, applies its UNIT statements, and warns of values
 * and nodes that are kept without effect. The instancing is made at its first use, or taken from
 * the thread's slot if a `TExternalPrototypesRead` is alive then. A copy shares its source's
 * instancing and its record of warnings, so the body of a prototype does not repeat them. An angle
 * UNIT counts only for values parsed after it, as each is multiplied by the factor of that moment.
 */
#include "x3d/io/Reader.h"

#include "base/Log.h"
#include "base/text/Format.h"
#include "math/NonFinite.h"
#include "x3d/fields/Field.h"
#include "x3d/graph/Instancing.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/NodeClass.h"

#include <cmath>
#include <utility>

namespace tarn {

// The record of warnings is shared by pointer and lies in the first reader, also for a copy of a
// copy, so that reader must outlive them all. `DeclaredFieldsOpen` starts again from zero.
TX3DReader::TX3DReader(const TX3DReader& source)
    : AngleConversionFactor(source.AngleConversionFactor), LengthConversionFactor(source.LengthConversionFactor),
      ForgetsReadText(source.ForgetsReadText), SourceDocument(source.SourceDocument), FVersion(source.FVersion),
      FBaseUrl(source.FBaseUrl), FNoEffectWarned(source.FNoEffectWarned)
{
    // Makes the source's instancing if there is none yet. Copying a null pointer would leave the
    // two readers to make one each later.
    source.Instancing();
    FInstancing = source.FInstancing;
}

namespace {

/// The instancing that readers of external prototypes' files take, while one is read.
std::shared_ptr<TX3DInstancing>& ExternalInstancing()
{
    // One slot for each thread, so files read at the same time on different threads do not share
    // instancing.
    thread_local std::shared_ptr<TX3DInstancing> instancing;
    return instancing;
}

} // namespace

TX3DInstancing& TX3DReader::Instancing() const
{
    if (!FInstancing)
        FInstancing = ExternalInstancing() ? ExternalInstancing() : std::make_shared<TX3DInstancing>();
    return *FInstancing;
}

bool TX3DReader::ReadsExternalPrototypes()
{
    return ExternalInstancing() != nullptr;
}

// The comma expression first makes sure that the reader has an instancing, then puts it in the
// slot. Within an outer scope a new reader picks up the outer one there, so nested external files
// all share it.
TX3DReader::TExternalPrototypesRead::TExternalPrototypesRead(const TX3DReader& reader)
    : FEarlier(std::exchange(ExternalInstancing(), (reader.Instancing(), reader.FInstancing)))
{}

TX3DReader::TExternalPrototypesRead::~TExternalPrototypesRead()
{
    // Puts back what the slot held before, which is null for the outermost scope. Scopes must
    // therefore end in the reverse order of their start.
    ExternalInstancing() = std::move(FEarlier);
}

void TX3DReader::NoteValueRead(const TX3DField& field) const
{
    if (!field.Info().Flags.NoEffect)
        return;
    // Compared as a writer leaves such a field out, also when its default is a list of several words.
    const TX3DField* defaultValue = field.DefaultValue();
    if (field.EqualsDefaultValue() ||
        (defaultValue && field.ValueCount() == defaultValue->ValueCount() && field.FastEqualsValue(*defaultValue)))
        return;
    const TX3DNode* node = field.ParentNode();
    const std::string name = FormatDot("{}.{}", node ? node->X3DType() : std::string_view(), field.X3DName());
    if (FNoEffectWarned->First(name))
        WritelnWarning(MessagesCategory(FVersion), "The field \"{}\" is kept and written, but has no effect here",
                       name);
}

void TX3DReader::NoteNodeMet(const TX3DNode& node, std::string_view writtenType) const
{
    // Comes before the early return, so that the instancing is told of every node and not only of
    // those that get a warning.
    Instancing().NodeRead();
    const TNodeUnacted unacted = node.Class().Unacted;
    // A type name holds no dot, so it never meets a key of a field.
    if (unacted == TNodeUnacted::None || !FNoEffectWarned->First(node.X3DType()))
        return;
    const std::string_view category = MessagesCategory(FVersion);
    switch (unacted) {
    case TNodeUnacted::NotDrawn: WritelnWarning(category, "{} is read and kept, but not drawn", writtenType); break;
    case TNodeUnacted::NotRun: WritelnWarning(category, "{} is read and kept, but not run", writtenType); break;
    case TNodeUnacted::NotHeard: WritelnWarning(category, "{} is read and kept, but not heard", writtenType); break;
    case TNodeUnacted::NotPlaced:
        WritelnWarning(category,
                       "{} is read and kept, but geographic coordinates are not converted: it acts as if it "
                       "had none",
                       writtenType);
        break;
    case TNodeUnacted::None: break;
    }
}

void WarnOfNonFiniteUnit(std::string_view category)
{
    WarnOfNonFinite("X3D", TNonFiniteCount{.KeptDefault = 1}, FormatDot("the UNIT \"{}\"", category));
}

void TX3DReader::UnitConversion(std::string_view category, double conversionFactor)
{
    if (FVersion < TX3DVersion{3, 3})
        WritelnWarning("X3D", "UNIT declaration found, but X3D version is < 3.3");

    // The factor set before stays in force, and the category is not checked.
    if (!std::isfinite(conversionFactor)) {
        WarnOfNonFiniteUnit(category);
        return;
    }
    // A later UNIT of the same category replaces the factor rather than multiplying it. Force and
    // mass are accepted but change nothing.
    if (category == "angle")
        AngleConversionFactor = conversionFactor;
    else if (category == "length")
        LengthConversionFactor = conversionFactor;
    else if (category != "force" && category != "mass")
        WritelnWarning("X3D",
                       "UNIT category \"{}\" unknown. Only the categories listed in X3D specification as base units "
                       "are allowed",
                       category);
}

} // namespace tarn
