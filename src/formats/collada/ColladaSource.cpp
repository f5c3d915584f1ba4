/*
 * Turns a Collada source element into vectors of two or three floats. The constructor picks the
 * float array, reads its numbers, and then takes count, stride, offset and parameter names from
 * the accessor. The public vector methods look up which parameter holds each component and pass
 * those positions on to one shared routine, which checks them against the numbers at hand. Faulty
 * input mostly leads to a warning and a reduced result, whose flag is then false; a negative size
 * throws.
 */
#include "formats/collada/ColladaSource.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/collada/ColladaDocument.h"

#include <algorithm>

namespace tarn {
namespace {

// The check for a negative value must come before the cast, which would turn -1 into the largest
// size_t.
size_t ReadSize(TDOMElement element, std::string_view attribute, int32_t fallback)
{
    const int32_t value = ReadNumbers(element, [&] { return element.AttributeIntegerDef(attribute, fallback); });
    if (value < 0)
        throw EError("Negative \"{}\" of Collada element <{}>: {}", attribute, element.TagName(), value);
    return static_cast<size_t>(value);
}

std::vector<float> ReadFloatArray(TDOMElement array, const TColladaDocument& document)
{
    // An array that other sources share has been told of already.
    const bool first = document.ToldOfArrays.First(array.InternalNode());
    if (first && !array.HasAttribute("count"))
        ColladaWarning("<float_array> without a count attribute");
    // Without a count this is 0, so no number is read even if the element has text.
    const size_t count = ReadSize(array, "count", 0);

    std::string_view text = array.TextData();
    size_t& nonFinite = document.NonFiniteCount(array);
    // The count alone must not decide how much memory is taken. Numbers that are missing are not made up: the array
    // holds those that are there, and what needs more is told of and left out.
    std::vector<float> floats(std::min(count, text.size()));
    // A token takes at least one character, so i stays inside the vector although the loop runs to
    // count. With count 10 and the text "1 2 3", five floats are allocated, the fourth token is
    // empty, and the vector shrinks to 3.
    for (size_t i = 0; i < count; ++i) {
        const std::string_view token = NextToken(text);
        if (token.empty()) {
            if (first)
                ColladaWarning("Actual number of tokens in <float_array> less than declared in the count attribute");
            floats.resize(i);
            break;
        }
        floats[i] = ReadColladaFloat(array, token, nonFinite);
    }
    return floats;
}

// Gives the name only for a parameter of type float. The caller stores the empty result too,
// because a parameter's place in the list is its offset within a stride: after X and an unnamed
// one, Y must still be found at 2.
std::optional<std::string_view> ReadParamName(TDOMElement param)
{
    const auto name = param.TryAttributeString("name");
    const auto type = param.TryAttributeString("type");
    if (!name)
        ColladaWarning("Missing \"name\" of <param>");
    else if (!type)
        ColladaWarning("Missing \"type\" of <param>");
    else if (*type != "float")
        ColladaWarning("<param> type \"{}\" is not supported", *type);
    else
        return name;
    return std::nullopt;
}

} // namespace

TColladaSource::TColladaSource(TDOMElement source, const TColladaDocument& document)
{
    auto technique = source.TryChild("technique_common");
    if (!technique)
        technique = source.TryChild("technique");
    const auto accessor = technique ? technique->TryChild("accessor") : std::nullopt;

    // An accessor may take the numbers of another source, which then are not written twice. A source that has numbers
    // of its own reads them: its accessor naming another's is one copied with a mistake.
    auto array = source.TryChild("float_array");
    if (accessor && accessor->HasAttribute("source")) {
        const auto id = TryReferencedId(*accessor, "source", document);
        if (array && id != array->AttributeStringDef("id"))
            ColladaWarning(
                "<accessor> source does not refer to <float_array> in the same <source>, this is not supported");
        else if (const TDOMElement* named = !array && id ? document.Elements.Find(*id) : nullptr;
                 named && named->TagName() == "float_array")
            array = *named;
        else if (!array)
            ColladaWarning("<accessor> source does not refer to a <float_array>");
    }
    if (!array)
        return;
    FFloats = ReadFloatArray(*array, document);
    if (accessor)
        ReadAccessor(*accessor);
}

void TColladaSource::ReadAccessor(TDOMElement accessor)
{
    if (!accessor.HasAttribute("count"))
        ColladaWarning("<accessor> has no count attribute");
    // A missing count gives 0 and thus no vectors, while a missing stride means that items follow
    // each other float by float.
    FCount = ReadSize(accessor, "count", 0);
    FStride = ReadSize(accessor, "stride", 1);
    FOffset = ReadSize(accessor, "offset", 0);

    if (!accessor.HasAttribute("source"))
        ColladaWarning("<accessor> has no source attribute");

    for (const TDOMElement param : accessor.ChildrenIterator("param"))
        FParams.push_back(ReadParamName(param));
}

std::optional<size_t> TColladaSource::FindParam(std::string_view name, std::string_view otherName) const
{
    // An unusable parameter is stored as an empty optional, which never equals a name, not even an
    // empty one. Of duplicate names the first wins.
    if (const auto found = std::ranges::find(FParams, std::optional(name)); found != FParams.end())
        return found - FParams.begin();
    return otherName.empty() ? std::nullopt : FindParam(otherName);
}

/// A component that the source does not have is zero.
template <int N>
std::vector<TVector<float, N>> TColladaSource::Gather(const TPositions<N>& positions, size_t count, size_t stride) const
{
    // A stride of zero would let any count pass.
    std::vector<TVector<float, N>> items(std::min(count, FFloats.size()));
    size_t start = FOffset;
    for (TVector<float, N>& item : items) {
        item = TVector<float, N>::Generate([&](int i) {
            return positions[i] && start + *positions[i] < FFloats.size() ? FFloats[start + *positions[i]] : 0.0f;
        });
        start += stride;
    }
    return items;
}

// The flag in the result is true only if each component has a position and the floats suffice for
// the whole count. The test for missing positions has to come first, since the maximum below is
// dereferenced.
template <int N>
TColladaVectors<N> TColladaSource::Vectors(const TPositions<N>& positions) const
{
    if (std::ranges::count(positions, std::optional<size_t>()) > 0)
        return {Gather<N>(positions, FCount, FStride), false};

    // One past the last float that is used. Count 4, stride 3, offset 0 and positions 0, 1, 2 need
    // 0 + 3 * 3 + 2 + 1 = 12. A count of 0 is handled apart because FCount - 1 would wrap.
    const size_t required = FCount == 0 ? 0 : FOffset + (FCount - 1) * FStride + *std::ranges::max(positions) + 1;
    if (required <= FFloats.size())
        return {Gather<N>(positions, FCount, FStride), true};

    ColladaWarning("<accessor> count requires at least {} float values in <float_array>, but only {} are available",
                   required, FFloats.size());
    // With too few floats the named positions are dropped and components are taken in stored
    // order, as many whole strides as there are: 11 floats with stride 3 give 3 vectors.
    TPositions<N> inOrder;
    for (size_t i = 0; i < N; ++i)
        inOrder[i] = i;
    // Keeps the division below from dividing by zero.
    const size_t stride = std::max<size_t>(FStride, 1);
    // An offset past the end leaves 0 floats instead of wrapping around.
    const size_t available = FFloats.size() - std::min(FOffset, FFloats.size());
    return {Gather<N>(inOrder, available / stride, stride), false};
}

TColladaVectors<3> TColladaSource::VectorsXYZ() const
{
    // Only the first missing name is reported, and reading goes on with zero for that component.
    const TPositions<3> positions = {FindParam("X"), FindParam("Y"), FindParam("Z")};
    if (const auto missing = std::ranges::find(positions, std::optional<size_t>()); missing != positions.end())
        ColladaWarning("Missing \"{}\" parameter (for 3D vector) in this <source>", "XYZ"[missing - positions.begin()]);
    return Vectors<3>(positions);
}

TColladaVectors<2> TColladaSource::VectorsST() const
{
    const TPositions<2> positions = {FindParam("S", "U"), FindParam("T", "V")};
    if (!positions[0])
        ColladaWarning("Missing \"S\" or \"U\" parameter (1st component of 2D tex coord) in this <source>");
    else if (!positions[1])
        ColladaWarning("Missing \"T\" or \"V\" parameter (2nd component of 2D tex coord) in this <source>");
    return Vectors<2>(positions);
}

TColladaVectors<3> TColladaSource::VectorsRGB() const
{
    const TPositions<3> named = {FindParam("R"), FindParam("G"), FindParam("B")};
    // Unless all three names are found, the first three floats of each stride are taken, without a
    // warning.
    return Vectors<3>(std::ranges::count(named, std::optional<size_t>()) == 0 ? named : TPositions<3>{0, 1, 2});
}

} // namespace tarn
