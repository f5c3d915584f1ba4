/*
 * Turns the root element of a Collada file into a TColladaDocument, and helps the readers of its
 * elements resolve references, step down to children and read numbers. ReadColladaDocument comes
 * first: it settles the URLs and the frame, then walks the tree to index the elements by id. A
 * reference is split at its "#", and what stands before that decides between this document and one
 * opened through Files. Text that is no number raises EColladaNumbers with its element, while a
 * number that a float cannot hold becomes 0 and is counted in the document, even through a const
 * reference.
 */
#include "formats/collada/ColladaDocument.h"

#include "base/Errors.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "base/url/UriParser.h"
#include "base/xml/XMLUnread.h"
#include "formats/collada/ColladaFiles.h"
#include "math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarn {

TVector4 TColladaFrame::RotationWithin(const TColladaFrame& outer) const
{
    // Goes from this frame to Y up, then back from Y up to `outer`. With Y up here and Z up in
    // `outer`, that leaves a quarter turn about +X, which takes +Y to +Z.
    const TQuaternion relative = QuatFromAxisAngle(outer.Rotation).Conjugate() * QuatFromAxisAngle(Rotation);
    return relative.ToAxisAngle();
}

TColladaFrame ReadColladaFrame(TDOMElement element, const TColladaFrame& outer)
{
    // Axis and unit are replaced independently, so an <asset> that gives one keeps the other of
    // `outer`.
    TColladaFrame frame = outer;
    const auto asset = element.TryChild("asset");
    if (!asset)
        return frame;

    // The document's own stands to X3D, a node's or a camera's to the frame around it.
    const bool document = element.TagName() == "COLLADA";
    constexpr float quarterTurn = std::numbers::pi_v<float> / 2;
    if (const auto upAxis = asset->TryChild("up_axis")) {
        const std::string_view axis = Trim(upAxis->TextData());
        // A turn of -90 degrees about X takes (0, 0, 1) to (0, 1, 0); for X_UP, +90 degrees about
        // Z takes (1, 0, 0) there. Y_UP is set too, as `outer` may hold another axis.
        if (axis == "Z_UP")
            frame.Rotation = TVector4(1, 0, 0, -quarterTurn);
        else if (axis == "X_UP")
            frame.Rotation = TVector4(0, 0, 1, quarterTurn);
        else if (axis == "Y_UP")
            frame.Rotation = TVector4(0, 0, 1, 0);
        else
            ColladaWarning("Unknown <up_axis> \"{}\", {}", axis, document ? "Y is up" : "the axis that is up stays");
    }

    if (const auto unit = asset->TryChild("unit"); unit && unit->HasAttribute("meter")) {
        const std::string_view meter = unit->AttributeStringDef("meter");
        const std::optional<double> value = TryStrToFloatDot(Trim(meter));
        // Tested again as a float: 1e39 is a finite double but no finite float. The value replaces
        // the outer one and is not multiplied by it, so 0.01 within a frame of 0.0254 gives 0.01.
        if (value && std::isfinite(*value) && *value > 0 && std::isfinite(static_cast<float>(*value)))
            frame.Meter = static_cast<float>(*value);
        else
            ColladaWarning("Invalid length of the unit <unit meter=\"{}\">, {}", meter,
                           document ? "the unit is a metre" : "the unit stays");
    }
    return frame;
}

namespace {

/// Whether the part of a URL before its "#" names the document itself.
bool NamesItself(std::string_view file, const TColladaDocument& document)
{
    while (file.starts_with("./"))
        file.remove_prefix(2);
    // A bare name is compared before anything is resolved, as BaseUrl may come from the "base"
    // attribute and lead elsewhere than Url.
    if (file == ExtractUriName(document.Url) && file.find('/') == std::string_view::npos)
        return true;
    return CombineUri(document.BaseUrl, file) == CombineUri(document.BaseUrl, document.Url);
}

} // namespace

std::optional<std::string_view> TryReferencedId(TDOMElement element, std::string_view attribute,
                                                const TColladaDocument& document)
{
    const std::string_view url = element.AttributeStringDef(attribute);
    const size_t hash = url.find('#');
    if (hash == std::string_view::npos || (hash != 0 && !NamesItself(url.substr(0, hash), document)))
        return std::nullopt;
    // For a lone "#" this is an empty id, not nullopt.
    return url.substr(hash + 1);
}

std::optional<TColladaReference> ReadReference(TDOMElement element, std::string_view attribute,
                                               const TColladaDocument& document)
{
    const auto url = element.TryAttributeString(attribute);
    if (!url || url->empty()) {
        ColladaWarning("Element <{}> missing {} attribute (that has to start with #)", element.TagName(), attribute);
        return std::nullopt;
    }
    const size_t hash = url->find('#');
    if (hash == std::string_view::npos) {
        ColladaWarning("Element <{}> refers to \"{}\", which names no element (that would follow a #)",
                       element.TagName(), *url);
        return std::nullopt;
    }
    const std::string_view id = url->substr(hash + 1);
    if (hash == 0 || NamesItself(url->substr(0, hash), document))
        return TColladaReference{.Id = id};
    // Files is null until the caller of ReadColladaDocument sets it; up to then, only references
    // within the document resolve.
    if (!document.Files) {
        ColladaWarning("References to other files are not read: {}", *url);
        return std::nullopt;
    }
    TColladaFile* file = document.Files->Open(CombineUri(document.BaseUrl, url->substr(0, hash)), url->substr(0, hash));
    return file ? std::optional(TColladaReference{file, id}) : std::nullopt;
}

std::optional<TColladaReference> ReadReferenceOrId(TDOMElement element, std::string_view attribute,
                                                   const TColladaDocument& document)
{
    // A missing attribute also ends here, as an empty id without the warning that ReadReference
    // gives.
    if (const std::string_view value = element.AttributeStringDef(attribute); value.find('#') == std::string_view::npos)
        return TColladaReference{.Id = value};
    return ReadReference(element, attribute, document);
}

TColladaDocument ReadColladaDocument(TDOMElement collada, std::string_view url)
{
    Check(collada.TagName() == "COLLADA", "Root node of Collada file must be <COLLADA>");
    if (!collada.HasAttribute("version"))
        ColladaWarning("<COLLADA> element misses \"version\" attribute");

    const std::string_view base = collada.AttributeStringDef("base");
    // The views of `url` are kept, not copied, so its characters must outlive the document. A
    // relative "base" is ignored in favour of `url`.
    TColladaDocument document{.Url = url,
                              .BaseUrl = IsAbsoluteURI(base) ? base : url,
                              .Version = collada.AttributeStringDef("version"),
                              .Frame = ReadColladaFrame(collada)};
    // Without recursion, as the XML may nest deeper than the stack allows. Gathering the ids reads no element.
    const TXMLUncountedReads uncounted(collada);
    std::vector<TDOMElement> ahead{collada};
    while (!ahead.empty()) {
        const TDOMElement element = ahead.back();
        ahead.pop_back();
        if (const auto id = element.TryAttributeString("id"))
            document.Elements.Add(*id, element);
        const size_t first = ahead.size();
        for (const TDOMElement child : element.ChildrenIterator())
            ahead.push_back(child);
        // The stack gives back the last element first, so children a, b, c are turned to c, b, a
        // for a to come next. This keeps document order, on which the first of two equal ids
        // staying in Elements depends.
        std::reverse(ahead.begin() + static_cast<ptrdiff_t>(first), ahead.end());
    }
    return document;
}

std::string_view ReferencedId(TDOMElement element, std::string_view attribute, const TColladaDocument& document)
{
    return TryReferencedId(element, attribute, document).value_or(element.AttributeStringDef(attribute));
}

std::optional<TDOMElement> TryDescendant(TDOMElement element, std::initializer_list<std::string_view> path)
{
    // An empty path gives `element` itself.
    for (const std::string_view name : path) {
        const auto child = element.TryChild(name);
        if (!child)
            return std::nullopt;
        element = *child;
    }
    return element;
}

std::optional<TDOMElement> TryExtra(TDOMElement element, std::string_view profile, std::string_view name)
{
    const auto technique = TryDescendant(element, {"extra", "technique"});
    if (!technique || technique->AttributeStringDef("profile") != profile)
        return std::nullopt;
    return technique->TryChild(name);
}

std::string ReadChildText(TDOMElement element, std::string_view name)
{
    const auto child = element.TryChild(name);
    // A missing child and a blank one look the same to the caller.
    return child ? std::string(Trim(child->TextContent())) : std::string();
}

EColladaNumbers::EColladaNumbers(const EConvertError& error, TDOMElement element)
    : EConvertError("{} in <{}>", error.Message(), element.TagName()), Element(element)
{}

float ReadColladaFloat(TDOMElement element, std::string_view token, size_t& nonFinite)
{
    // X3D cannot hold a number that is infinite or not a number, as XML Schema writes them ("INF", "NaN"), nor one
    // beyond the range of a float, which XML Schema allows.
    const auto value = static_cast<float>(ReadNumbers(element, [&] { return StrToFloatDotOrNonFinite(token); }));
    // Tested after the narrowing to float, so that one test catches INF, NaN and a number such as
    // 1e39, which only becomes infinite by it.
    if (std::isfinite(value))
        return value;
    ++nonFinite;
    return 0;
}

template <int N>
TVector<float, N> ReadColladaVector(TDOMElement element, const TColladaDocument& document)
{
    std::string_view text = element.TextData();
    // Asked for once, before the numbers: a second call for the same element gives the counter of
    // repeated reads. Asked for at each number, "INF INF INF" would count 1 instead of 3.
    size_t& nonFinite = document.NonFiniteCount(element);
    const auto result =
        TVector<float, N>::Generate([&](int) { return ReadColladaFloat(element, NextToken(text), nonFinite); });
    // NextToken has moved `text` past the numbers read, so anything left is one too many: for
    // three numbers, "1 2 3 4" leaves "4" and raises.
    if (!NextToken(text).empty())
        throw EColladaNumbers(EConvertError("Expected end of data when reading vector from string"), element);
    return result;
}

// The body of the template is visible only here, so a reader that needs another size must have it
// instantiated here as well, or it will not link.
template TVector3 ReadColladaVector<3>(TDOMElement, const TColladaDocument&);
template TVector4 ReadColladaVector<4>(TDOMElement, const TColladaDocument&);

TMatrix4 ReadColladaMatrix(TDOMElement element, const TColladaDocument& document)
{
    // Cells that get no number keep these values: twelve numbers fill three rows and leave 0 0 0 1
    // as the last.
    TMatrix4 matrix = TMatrix4::Identity();
    std::string_view text = element.TextData();
    size_t& nonFinite = document.NonFiniteCount(element);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const std::string_view token = NextToken(text);
            if (token.empty()) {
                ColladaWarning("Matrix (<matrix> or <bind_shape_matrix> element) has not enough items");
                // Leaves this row only; the later rows find no token either, and stay as they are.
                break;
            }
            matrix(row, column) = ReadColladaFloat(element, token, nonFinite);
        }
    }
    return matrix;
}

} // namespace tarn
