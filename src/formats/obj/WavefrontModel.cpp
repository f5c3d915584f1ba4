#include "formats/obj/WavefrontModel.h"

#include "base/Log.h"
#include "base/Parallel.h"
#include "base/SaidOnce.h"
#include "base/WarningSource.h"
#include "base/os/Charsets.h"
#include "base/os/PassedPages.h"
#include "base/text/Paths.h"
#include "base/text/StringMap.h"
#include "base/text/Unicode.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/obj/WavefrontLibraryNames.h"
#include "formats/obj/WavefrontLines.h"
#include "x3d/io/ImportUtils.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <type_traits>

namespace tarn {
namespace {

constexpr std::string_view Category = "Wavefront OBJ";

// A large model holds millions of numbers, nearly all plain ones. These read those at once, and leave the rest, and
// the message of an invalid one, to the general functions.

/// An index of a corner. One past the range of 32 bits, however far, is one past every list, or before the first item
/// for a negative one.
int64_t ReadIndexNumber(std::string_view text)
{
    int32_t number = 0;
    const char* end = text.data() + text.size();
    if (const auto [last, error] = std::from_chars(text.data(), end, number); error == std::errc() && last == end)
        return number;
    const bool negative = text.starts_with('-');
    const std::string_view digits = text.substr(negative || text.starts_with('+') ? 1 : 0);
    if (!digits.empty() && CharsPos(~DecimalDigits, digits) == std::string_view::npos)
        return negative ? INT64_MIN : INT64_MAX;
    return StrToInt(text);
}

/// The words of numbers that are infinite or not a number, which from_chars would take by rules of its own, are left to
/// the general function.
bool StartsPlainFloat(std::string_view text)
{
    const size_t digit = text.starts_with('-') ? 1 : 0;
    return digit < text.size() && (IsDigit(text[digit]) || text[digit] == '.');
}

double ReadFloat(std::string_view text)
{
    if (StartsPlainFloat(text)) {
        double number = 0;
        const char* end = text.data() + text.size();
        if (const auto [last, error] = std::from_chars(text.data(), end, number); error == std::errc() && last == end)
            return number;
    }
    return StrToWavefrontFloat(text);
}

/// Removes a number that is all of the next token, and the delimiter that ends it, from the front of `text`, as
/// `NextToken` would; nothing for a token of any other kind. This spares finding the end of the token first.
template <class TNumber>
std::optional<TNumber> TakeNumber(std::string_view& text)
{
    TNumber number = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || (last != end && !WhiteSpaces.Contains(*last)))
        return std::nullopt;
    text.remove_prefix(last - text.data() + (last != end ? 1 : 0));
    return number;
}

double TakeFloat(std::string_view& text)
{
    if (StartsPlainFloat(text))
        if (const std::optional<double> number = TakeNumber<double>(text))
            return *number;
    return ReadFloat(NextToken(text));
}

/// How many items of each kind were read before a line.
struct TCounts {
    size_t Verts = 0;
    size_t TexCoords = 0;
    size_t Normals = 0;
};

/// Where, in lists of indexes, a negative number was counted back from counts that were not yet the model's own.
struct TRelativeIndexes {
    std::vector<uint32_t> Verts;
    std::vector<uint32_t> TexCoords;
    std::vector<uint32_t> Normals;
};

/// The index of an item that no list has: 0, which is no number of an item, or a number that counts back past the
/// first item. Its face is left out with those that name an item past the last.
constexpr int32_t NoItem = INT32_MAX;

/// Appends the item `number`, counted from 0. A negative number counts back from the `count` items read so far. When
/// `relative` is given, the count is that of a piece, and such an index is listed there, to be counted again from
/// the items before the piece: it may count back past its start.
void AppendIndex(int64_t number, size_t count, TInt32List& indexes, std::vector<uint32_t>* relative)
{
    const int64_t index = number > 0 ? number - 1 : static_cast<int64_t>(count) + number;
    if (number == 0 || number > INT32_MAX || number < -int64_t{INT32_MAX} || (index < 0 && !relative)) {
        indexes.push_back(NoItem);
        return;
    }

    if (number < 0 && relative)
        relative->push_back(static_cast<uint32_t>(indexes.size()));
    indexes.push_back(static_cast<int32_t>(index));
}

/// Takes one part of a corner "v/vt/vn" and appends its item; false for an empty part.
bool ReadIndex(std::string_view& corner, size_t count, TInt32List& indexes, std::vector<uint32_t>* relative)
{
    const std::string_view part = corner.substr(0, corner.find('/'));
    corner.remove_prefix(std::min(part.size() + 1, corner.size()));
    if (part.empty())
        return false;

    AppendIndex(ReadIndexNumber(part), count, indexes, relative);
    return true;
}

/// The indexes of one face line. It is kept from face to face for its memory.
struct TFace {
    TInt32List VertIndices;
    TInt32List TexCoordIndices;
    TInt32List NormalIndices;
    bool HasTexCoords = true;
    bool HasNormals = true;
    /// Filled only when asked for.
    TRelativeIndexes Relative;
};

void ReadFace(std::string_view text, const TCounts& counts, TFace& face, bool listRelative)
{
    face.VertIndices.clear();
    face.TexCoordIndices.clear();
    face.NormalIndices.clear();
    face.Relative.Verts.clear();
    face.Relative.TexCoords.clear();
    face.Relative.Normals.clear();
    TRelativeIndexes* const relative = listRelative ? &face.Relative : nullptr;

    bool hasTexCoords = true;
    bool hasNormals = true;
    while (!text.empty()) {
        // The corners of a large model are mostly a vertex alone.
        if (const std::optional<int32_t> vertex = TakeNumber<int32_t>(text)) {
            AppendIndex(*vertex, counts.Verts, face.VertIndices, relative ? &relative->Verts : nullptr);
            hasTexCoords = hasNormals = false;
            continue;
        }

        const std::string_view token = NextToken(text);
        if (token.empty())
            break;
        std::string_view corner = token;
        if (!ReadIndex(corner, counts.Verts, face.VertIndices, relative ? &relative->Verts : nullptr))
            throw EInvalidOBJFile("Invalid OBJ vertex indexes \"{}\"", token);
        hasTexCoords &=
            ReadIndex(corner, counts.TexCoords, face.TexCoordIndices, relative ? &relative->TexCoords : nullptr);
        hasNormals &= ReadIndex(corner, counts.Normals, face.NormalIndices, relative ? &relative->Normals : nullptr);
    }
    face.HasTexCoords = hasTexCoords;
    face.HasNormals = hasNormals;
}

void AppendFace(TInt32List& run, const TInt32List& face)
{
    AddRange(run, face);
    run.push_back(-1);
}

/// Whether elements of this kind, with these kinds of index, may go on `run`.
bool Continues(const TWavefrontRun& run, TWavefrontElement element, bool hasTexCoords, bool hasNormals)
{
    return run.Element == element && run.TexCoordIndices.empty() != hasTexCoords &&
           run.NormalIndices.empty() != hasNormals;
}

/// A vertex line, with the colour that some exporters add to it.
struct TVertex {
    TVector3 Position;
    /// As the line gives it. Nothing when it has none, or one that is not three numbers.
    std::optional<TVector3> Color;
    bool ColorUnread = false;
};

/// "x y z", "x y z w", "x y z r g b" or "x y z w r g b". The weight w is that of the points of curves and surfaces: the
/// point of a face is x y z whatever it is. Numbers that are infinite or not a number are 0, and counted in
/// `nonFinite`.
TVertex ReadVertex(std::string_view text, size_t& nonFinite)
{
    TVertex vertex{.Position = TVector3::Generate([&](int) { return TakeFloat(text); })};
    nonFinite += ZeroNonFiniteNumbers(vertex.Position);
    if (text.empty())
        return vertex;

    size_t more = 0;
    for (std::string_view rest = text; !NextToken(rest).empty();)
        ++more;
    if (more == 2)
        throw EConvertError("Unexpected 5 components in vertex position");
    if (more > 4)
        throw EConvertError("Expected end of data when reading vector from string");
    if (more != 3)
        StrToWavefrontFloat(NextToken(text));
    if (more < 3)
        return vertex;

    TVector3 color;
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> component = TryStrToWavefrontFloat(NextToken(text));
        if (!component) {
            vertex.ColorUnread = true;
            return vertex;
        }
        color[i] = static_cast<float>(*component);
    }
    nonFinite += ZeroNonFiniteNumbers(color);
    vertex.Color = color;
    return vertex;
}

/// Exactly three numbers. Those that are infinite or not a number are 0, and counted in `nonFinite`.
TVector3 ReadNormal(std::string_view text, size_t& nonFinite)
{
    TVector3 normal = TVector3::Generate([&](int) { return TakeFloat(text); });
    if (!NextToken(text).empty())
        throw EConvertError("Expected end of data when reading vector from string");
    nonFinite += ZeroNonFiniteNumbers(normal);
    return normal;
}

/// Whether a keyword is one of those of OBJ that are not read: groups, smoothing, free-form geometry and the like.
bool IsOtherKeyword(std::string_view keyword)
{
    static constexpr std::string_view Others[] = {
        "g",         "o",     "s",     "mg",    "vp",       "cstype",   "deg", "bmat", "step",   "curv",   "curv2",
        "surf",      "parm",  "trim",  "hole",  "scrv",     "sp",       "end", "con",  "usemap", "maplib", "shadow_obj",
        "trace_obj", "ctech", "stech", "bevel", "c_interp", "d_interp", "lod", "call", "csh",    "res"};
    return std::ranges::any_of(Others, [keyword](std::string_view other) { return SameText(keyword, other); });
}

/// Whether a keyword that is not read is not worth a word: the names of groups and objects change nothing on screen,
/// and the crease angle of the faces stands in for their smoothing groups.
bool GoesUnsaid(std::string_view keyword)
{
    return SameText(keyword, "g") || SameText(keyword, "o") || SameText(keyword, "s");
}

/// What a piece of the text holds. Read without knowing the lines before it, so that the pieces of a large text can be
/// read at once, it keeps what depends on those lines as steps, to be taken in order: material switches and
/// libraries, the first of each warning that is given once, and the faces between them. Read in order, it is the
/// same with nothing left to depend on.
struct TPiece {
    struct TStep {
        enum class TKind : uint8_t { Elements, UseMaterial, Library };
        TKind Kind = TKind::Elements;
        std::string_view Argument;
        /// Its material is unknown here.
        TWavefrontRun Elements;
        /// Positions in the lists of `Elements` that count back from where the piece starts.
        TRelativeIndexes Relative;
    };

    std::vector<TVector3> Verts;
    std::vector<TVector2> TexCoords;
    std::vector<TVector3> Normals;
    /// Empty, or one for each of `Verts` from the first vertex of a colour on.
    std::vector<TVector3> Colors;
    bool ColorNotWhite = false;
    /// Colours of vertices that are not three numbers, which are left out.
    size_t UnreadColors = 0;
    /// Colours of vertices outside 0..1, which are clamped.
    size_t ClampedColors = 0;
    std::vector<TStep> Steps;
    /// Faces of one or two corners, and lines of one point.
    size_t ShortFaces = 0;
    size_t ShortLines = 0;
    /// Faces of which some corners name texture coordinates or normals and others do not, which lose them.
    size_t MixedCorners = 0;
    /// Numbers that were infinite or not a number, and are read as 0.
    size_t NonFinite = 0;
    /// The lines that hold more than a comment, and of those the ones of keywords that OBJ does not have.
    size_t Lines = 0;
    size_t UnknownLines = 0;
    std::string_view FirstUnknown;
    TUnreadKeywords Unread;
    /// Lines that go on past a line end, which the views of the steps may point into.
    TJoinedLines Joined;
    /// Read without the lines before it: the lines from the first one in error on.
    std::string_view Rest;
    /// Read in order: the error of a line, which ends the reading after the steps before it, and where that line is.
    std::exception_ptr Failure;
    const char* FailedLine = nullptr;
};

void AppendShifted(TInt32List& list, const TInt32List& face, const std::vector<uint32_t>& relative,
                   std::vector<uint32_t>& listRelative)
{
    for (const uint32_t position : relative)
        listRelative.push_back(static_cast<uint32_t>(list.size()) + position);
    AppendFace(list, face);
}

/// Each point of a "p" line is an element of its own, so that one that is not there costs only itself.
void AppendPoints(TInt32List& list, const TInt32List& points, const std::vector<uint32_t>& relative,
                  std::vector<uint32_t>& listRelative)
{
    for (const uint32_t position : relative)
        listRelative.push_back(static_cast<uint32_t>(list.size() + 2 * position));
    for (const int32_t point : points)
        list.insert(list.end(), {point, -1});
}

/// Appends the faces, lines or points of one line to the last step of `piece`, or to a new one when they cannot go on
/// it.
void AppendElements(TPiece& piece, TWavefrontElement element, const TFace& face)
{
    using TKind = TPiece::TStep::TKind;
    const bool faces = element == TWavefrontElement::Faces;
    const bool hasTexCoords = faces && face.HasTexCoords;
    const bool hasNormals = faces && face.HasNormals;
    std::vector<TPiece::TStep>& steps = piece.Steps;
    if (steps.empty() || steps.back().Kind != TKind::Elements ||
        !Continues(steps.back().Elements, element, hasTexCoords, hasNormals))
        steps.push_back({.Kind = TKind::Elements, .Elements = {.Element = element}});
    TPiece::TStep& step = steps.back();
    if (element == TWavefrontElement::Points) {
        AppendPoints(step.Elements.VertIndices, face.VertIndices, face.Relative.Verts, step.Relative.Verts);
        return;
    }
    AppendShifted(step.Elements.VertIndices, face.VertIndices, face.Relative.Verts, step.Relative.Verts);
    if (hasTexCoords)
        AppendShifted(step.Elements.TexCoordIndices, face.TexCoordIndices, face.Relative.TexCoords,
                      step.Relative.TexCoords);
    if (hasNormals)
        AppendShifted(step.Elements.NormalIndices, face.NormalIndices, face.Relative.Normals, step.Relative.Normals);
}

bool IsWhite(const TVector3& color)
{
    return SameValue(color[0], 1.0f) && SameValue(color[1], 1.0f) && SameValue(color[2], 1.0f);
}

void AppendVertex(TPiece& piece, TVertex vertex)
{
    if (vertex.Color && ClampToColorRange(*vertex.Color))
        ++piece.ClampedColors;
    piece.Verts.push_back(vertex.Position);
    piece.UnreadColors += vertex.ColorUnread ? 1 : 0;
    if (vertex.Color || !piece.Colors.empty()) {
        piece.Colors.resize(piece.Verts.size() - 1, NoVertexColor);
        piece.Colors.push_back(vertex.Color.value_or(NoVertexColor));
    }
    piece.ColorNotWhite |= vertex.Color && !IsWhite(*vertex.Color);
}

/// Reads `text` in order after lines that hold the items of `before`, or without them when that is not given.
TPiece ReadPiece(std::string_view text, std::optional<TCounts> before = std::nullopt)
{
    using TKind = TPiece::TStep::TKind;
    using enum TWavefrontElement;
    TPiece piece;
    TFace face;
    const TCounts offset = before.value_or(TCounts());

    for (std::string_view rest = text; const std::optional<TWavefrontLine> line = TakeWavefrontLine(text, piece.Joined);
         rest = text) {
        auto [keyword, arguments, start] = *line;
        ++piece.Lines;
        try {
            const bool faces = SameText(keyword, "f");
            if (faces || SameText(keyword, "l") || SameText(keyword, "p")) {
                const TWavefrontElement element = faces ? Faces : SameText(keyword, "l") ? Lines : Points;
                const TCounts read = {piece.Verts.size(), piece.TexCoords.size(), piece.Normals.size()};
                ReadFace(arguments,
                         {offset.Verts + read.Verts, offset.TexCoords + read.TexCoords, offset.Normals + read.Normals},
                         face, !before);
                // A line of no corners is nothing, and would begin a shape of its own kind of nothing.
                const size_t corners = face.VertIndices.size();
                if (corners == 0)
                    continue;
                if (element == Faces && corners < 3) {
                    ++piece.ShortFaces;
                    continue;
                }
                if (element == Lines && corners < 2) {
                    ++piece.ShortLines;
                    continue;
                }
                piece.MixedCorners += element == Faces && ((!face.HasTexCoords && !face.TexCoordIndices.empty()) ||
                                                           (!face.HasNormals && !face.NormalIndices.empty()));
                AppendElements(piece, element, face);
            } else if (SameText(keyword, "v")) {
                size_t nonFinite = 0;
                AppendVertex(piece, ReadVertex(arguments, nonFinite));
                piece.NonFinite += nonFinite;
            } else if (SameText(keyword, "vt")) {
                const auto u = static_cast<float>(StrToWavefrontFloat(NextToken(arguments)));
                // Only u is required: a texture of one dimension gives no v, which is then 0. A w is not read.
                const std::string_view v = NextToken(arguments);
                TVector2 texCoord(u, v.empty() ? 0 : static_cast<float>(StrToWavefrontFloat(v)));
                piece.NonFinite += ZeroNonFiniteNumbers(texCoord);
                piece.TexCoords.push_back(texCoord);
            } else if (SameText(keyword, "vn")) {
                size_t nonFinite = 0;
                piece.Normals.push_back(ReadNormal(arguments, nonFinite));
                piece.NonFinite += nonFinite;
            } else if (SameText(keyword, "usemtl"))
                piece.Steps.push_back({.Kind = TKind::UseMaterial, .Argument = arguments});
            else if (SameText(keyword, "mtllib"))
                piece.Steps.push_back({.Kind = TKind::Library, .Argument = arguments});
            else {
                if (!GoesUnsaid(keyword))
                    piece.Unread.Add(keyword);
                // Only while all lines were unknown does it matter which are.
                if (piece.UnknownLines + 1 == piece.Lines && !IsOtherKeyword(keyword) && piece.UnknownLines++ == 0)
                    piece.FirstUnknown = keyword;
            }
        } catch (const std::exception&) {
            // Without the lines before it, a line that fails is read again in order, after the steps before it.
            if (before) {
                piece.Failure = std::current_exception();
                piece.FailedLine = start;
            } else
                piece.Rest = rest;
            break;
        }
    }
    return piece;
}

/// Moves `list` to room for `capacity` items. The pages of the old room are given back as they are copied, so that a
/// large list is not held twice over while it moves.
template <class T>
void Regrow(std::vector<T>& list, size_t capacity)
{
    static_assert(std::is_trivially_copyable_v<T>);
    constexpr size_t Step = (size_t{1} << 20) / sizeof(T);
    std::vector<T> grown;
    grown.reserve(capacity);
    const std::string_view bytes(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(T));
    TPassedPages passed = TPassedPages::OfOwnBytes(bytes);
    for (size_t start = 0; start < list.size(); start += Step) {
        const size_t end = std::min(start + Step, list.size());
        grown.insert(grown.end(), list.begin() + start, list.begin() + end);
        passed.Pass(bytes.data() + end * sizeof(T));
    }
    list = std::move(grown);
}

/// Grows `list` to powers of two, as appending items one by one would: growing by doubling what a piece holds could
/// leave half of a large list unused.
template <class T>
void Append(std::vector<T>& list, std::vector<T>&& items)
{
    if (list.empty()) {
        list = std::move(items);
        return;
    }
    if (list.capacity() < list.size() + items.size())
        Regrow(list, std::bit_ceil(list.size() + items.size()));
    AddRange(list, items);
}

/// Counts the listed indexes from `count` items more. One that still counts back past the first item names none.
void Shift(TInt32List& list, const std::vector<uint32_t>& relative, size_t count)
{
    for (const uint32_t position : relative) {
        const int64_t index = list[position] + static_cast<int64_t>(count);
        list[position] = index >= 0 ? static_cast<int32_t>(index) : NoItem;
    }
}

/// Applies the rule for faces to the runs of a model: the faces, lines and points that name vertices that it does not
/// have are left out, and faces that name texture coordinates or normals that it does not have make runs of their own
/// without them. Gives what was taken from each kind of element.
std::array<TFaceCheck, WavefrontElements> CheckFaces(TWavefrontModel& model)
{
    using enum TCornerItem;
    const TCornerCounts counts{.Points = model.Verts.size(), .Items = {model.TexCoords.size(), model.Normals.size()}};
    std::array<TFaceCheck, WavefrontElements> checks;
    std::vector<TWavefrontRun> runs;
    runs.reserve(model.Runs.size());
    for (TWavefrontRun& run : model.Runs) {
        TFaceLists faces{.Points = std::move(run.VertIndices)};
        faces[TexCoord] = std::move(run.TexCoordIndices);
        faces[Normal] = std::move(run.NormalIndices);
        for (TFaceLists& kept : checks[static_cast<size_t>(run.Element)].Apply(std::move(faces), counts))
            runs.push_back({.Element = run.Element,
                            .Material = run.Material,
                            .VertIndices = std::move(kept.Points),
                            .TexCoordIndices = std::move(kept[TexCoord]),
                            .NormalIndices = std::move(kept[Normal])});
    }
    model.Runs = std::move(runs);
    return checks;
}

/// How many of the libraries that cannot be read a warning names.
constexpr size_t NamedLibraries = 3;

/// Past these, the libraries of a file are not looked for.
constexpr size_t LibrariesLookedForInVain = 100;

/// In bytes: no file system in common use holds a longer name of a file.
constexpr size_t LongestFileName = 255;

class TModelReader {
public:
    /// `text` is the whole text, which the pieces are parts of.
    TModelReader(std::string_view text, std::string_view baseUrl) : FText(text), FBaseUrl(baseUrl) {}

    /// Takes a piece that starts where the lines read so far end.
    void Take(TPiece&& piece)
    {
        if (const std::optional<TLines> rest = TakeSteps(piece)) {
            TPiece inOrder = ReadPiece(rest->Text, rest->Before);
            TakeSteps(inOrder);
            if (inOrder.Failure)
                ReadWavefrontLineAt(FText, inOrder.FailedLine, {}, [&] { std::rethrow_exception(inOrder.Failure); });
        }
    }

    TWavefrontModel TakeModel()
    {
        using enum TWavefrontElement;
        WarnOfNonFinite(Category, FNonFinite);
        std::array<TFaceCheck, WavefrontElements> checks = CheckFaces(FModel);
        checks[size_t(Faces)].CountTooFewCorners(FShortFaces);
        checks[size_t(Lines)].CountTooFewCorners(FShortLines);
        WarnOfFacesLeftOut(Category, checks[size_t(Faces)]);
        WarnOfFacesLeftOut(Category, checks[size_t(Lines)], {.Face = "line", .Fewest = "two points"});
        WarnOfFacesLeftOut(Category, checks[size_t(Points)], {.Face = "point"});

        // Normals of no direction light nothing, and would draw the faces black: some tools write them so for none.
        if (!FModel.Normals.empty() &&
            std::ranges::all_of(FModel.Normals, [](const TVector3& normal) { return normal.IsPerfectlyZero(); })) {
            WritelnWarning(Category, "The normals (vn) are all 0 0 0, which has no direction: they are not read");
            FModel.Normals = {};
            for (TWavefrontRun& run : FModel.Runs)
                run.NormalIndices = {};
        }
        if (!FColorNotWhite)
            FModel.Colors = {};
        if (FUnreadColors > 0)
            WritelnWarning(Category, "Left out {} vertex colour{} that {} not three numbers", FUnreadColors,
                           FUnreadColors == 1 ? "" : "s", FUnreadColors == 1 ? "is" : "are");
        if (FClampedColors > 0)
            WritelnWarning(Category, "Clamped {} vertex colour{} that go{} past 0 to 1, as colours written 0 to 255 do",
                           FClampedColors, FClampedColors == 1 ? "" : "s", FClampedColors == 1 ? "es" : "");
        if (FMixedCorners > 0)
            WritelnWarning(Category,
                           "Left out the texture coordinates or normals of {} face{} of which some corners have them "
                           "and others do not",
                           FMixedCorners, FMixedCorners == 1 ? "" : "s");
        // A file of no known line at all is said to be so instead.
        if (FUnknownLines != FLines) {
            FUnread.Say(Category);
        }
        if (FModel.Runs.empty() && std::ranges::all_of(checks, [](const TFaceCheck& check) {
                return check.LeftOutFaces() == 0 && check.TooFewCorners() == 0;
            }))
            WarnOfNoFaces();
        return std::move(FModel);
    }

private:
    struct TLines {
        std::string_view Text;
        /// The items before them.
        TCounts Before;
    };

    /// Takes the steps of a piece, and gives the lines from the one that failed, read without the lines before it, to
    /// be read again in order.
    std::optional<TLines> TakeSteps(TPiece& piece)
    {
        using TKind = TPiece::TStep::TKind;
        const TCounts before = Counts();
        if (!piece.Colors.empty() || !FModel.Colors.empty()) {
            FModel.Colors.resize(before.Verts, NoVertexColor);
            if (piece.Colors.empty())
                FModel.Colors.resize(before.Verts + piece.Verts.size(), NoVertexColor);
            else
                Append(FModel.Colors, std::move(piece.Colors));
        }
        FColorNotWhite |= piece.ColorNotWhite;
        FUnreadColors += piece.UnreadColors;
        FClampedColors += piece.ClampedColors;
        Append(FModel.Verts, std::move(piece.Verts));
        Append(FModel.TexCoords, std::move(piece.TexCoords));
        Append(FModel.Normals, std::move(piece.Normals));
        FShortFaces += piece.ShortFaces;
        FShortLines += piece.ShortLines;
        FMixedCorners += piece.MixedCorners;
        FNonFinite += piece.NonFinite;
        FUnread.Add(piece.Unread);
        if (FLines == 0 && piece.UnknownLines > 0)
            FFirstUnknown = ShortForMessage(piece.FirstUnknown);
        FLines += piece.Lines;
        FUnknownLines += piece.UnknownLines;

        for (TPiece::TStep& step : piece.Steps)
            switch (step.Kind) {
            case TKind::Elements: {
                TWavefrontRun& faces = step.Elements;
                Shift(faces.VertIndices, step.Relative.Verts, before.Verts);
                Shift(faces.TexCoordIndices, step.Relative.TexCoords, before.TexCoords);
                Shift(faces.NormalIndices, step.Relative.Normals, before.Normals);
                TWavefrontRun& run =
                    RunFor(faces.Element, !faces.TexCoordIndices.empty(), !faces.NormalIndices.empty());
                Append(run.VertIndices, std::move(faces.VertIndices));
                Append(run.TexCoordIndices, std::move(faces.TexCoordIndices));
                Append(run.NormalIndices, std::move(faces.NormalIndices));
                break;
            }
            case TKind::UseMaterial: UseMaterial(step.Argument); break;
            case TKind::Library: ReadLibraries(step.Argument); break;
            }
        if (piece.Rest.empty())
            return std::nullopt;
        return TLines{piece.Rest, Counts()};
    }

    TCounts Counts() const { return {FModel.Verts.size(), FModel.TexCoords.size(), FModel.Normals.size()}; }

    /// Says why a model shows nothing, which may not be an OBJ model at all.
    void WarnOfNoFaces() const
    {
        if (!FModel.Verts.empty())
            WritelnWarning(Category, "The file has {} vertices but no faces: it shows nothing", FModel.Verts.size());
        else if (FLines == 0 && Trim(FText).empty())
            WritelnWarning(Category, "The file is empty: it shows nothing");
        else if (FLines == 0)
            WritelnWarning(Category, "The file holds nothing but comments: it shows nothing");
        else if (FUnknownLines == FLines)
            WritelnWarning(Category,
                           "The file holds no line that OBJ knows, such as \"v\" or \"f\"{}: it may be of another "
                           "format, and shows nothing",
                           FFirstUnknown.empty() ? std::string()
                                                 : FormatDot(" (the first begins with \"{}\")", FFirstUnknown));
        else
            WritelnWarning(Category, "The file has no vertices and no faces: it shows nothing");
    }

    TWavefrontRun& RunFor(TWavefrontElement element, bool hasTexCoords, bool hasNormals)
    {
        std::vector<TWavefrontRun>& runs = FModel.Runs;
        const bool continues = !runs.empty() && runs.back().Material == FMaterial &&
                               Continues(runs.back(), element, hasTexCoords, hasNormals);
        return continues ? runs.back() : runs.emplace_back(TWavefrontRun{.Element = element, .Material = FMaterial});
    }

    void UseMaterial(std::string_view name)
    {
        FMaterial.reset();
        if (name == "(null)")
            return;

        if (const auto found = FMaterialsByName.find(name); found != FMaterialsByName.end())
            FMaterial = found->second;
        else if (FUnknownMaterials.First(name))
            WritelnWarning(Category, "Unknown material name \"{}\"", name);
    }

    /// "mtllib" names one library or more, parted by spaces; a space after a backslash is one of the name. A line of
    /// several names that is the name of one file with its spaces is one, and so is one of which no part can be read
    /// either, unless each part is named as a library: that is what was meant more likely. Each library is looked for
    /// once, however often and in whatever way it is named, and those that cannot be read are told of in one warning.
    /// Past a hundred looked for in vain, the others of the file are not looked for.
    void ReadLibraries(std::string_view line)
    {
        const std::vector<std::string> names = LibraryNames(line);
        const std::string whole = UnescapedSpaces(line);
        // A line longer than any name of a file is no one name, and the warning names its parts, not the whole line.
        const bool couldBeOneName = ExtractFileName(whole).size() <= LongestFileName;
        std::string wholeFailure;
        const bool lookForWhole =
            names.size() > 1 && couldBeOneName && FLibrariesLookedForInVain < LibrariesLookedForInVain;
        if (lookForWhole) {
            if (IsLibraryRead(whole))
                return;
            if (std::optional<std::string> text = TryDownloadLibrary(whole, wholeFailure)) {
                FLibrariesRead.insert(LibraryAddress(whole));
                return ReadLibrary(whole, *std::move(text));
            }
            ++FLibrariesLookedForInVain;
            FLibrariesMissing.insert(LibraryAddress(whole));
        }

        bool anyRead = false;
        std::vector<std::pair<std::string, std::string>> libraries;
        std::vector<std::string> missing;
        std::string firstFailure;
        size_t notLookedFor = 0;
        for (const std::string& name : names) {
            const std::string address = LibraryAddress(name);
            if (FLibrariesRead.contains(address)) {
                anyRead = true;
                continue;
            }
            if (FLibrariesMissing.contains(address))
                continue;
            // Looking for a file that is not there lists its folder, for a name in other letters: past a few, that
            // would cost the time of the folder for each name.
            if (FLibrariesLookedForInVain >= LibrariesLookedForInVain) {
                FLibrariesMissing.insert(address);
                ++notLookedFor;
                missing.push_back(name);
                continue;
            }
            std::string failure;
            if (std::optional<std::string> text = TryDownloadLibrary(name, failure)) {
                FLibrariesRead.insert(address);
                libraries.emplace_back(name, *std::move(text));
                anyRead = true;
                continue;
            }
            ++FLibrariesLookedForInVain;
            FLibrariesMissing.insert(address);
            if (missing.empty())
                firstFailure = std::move(failure);
            missing.push_back(name);
        }

        const bool namedAsLibraries =
            std::ranges::all_of(names, [](std::string_view name) { return SameText(ExtractFileExt(name), ".mtl"); });
        if (lookForWhole && !anyRead && !namedAsLibraries) {
            WritelnWarning(MaterialCategory, "Cannot load material library {}", wholeFailure);
            return;
        }
        for (auto& [name, text] : libraries)
            ReadLibrary(name, std::move(text));
        if (missing.empty())
            return;
        const size_t lookedFor = missing.size() - notLookedFor;
        const std::string named =
            missing.size() == 1 ? "material library" : FormatDot("{} material libraries", missing.size());
        const std::string why =
            FormatDot("as {} libraries of the file were looked for in vain", LibrariesLookedForInVain);
        if (lookedFor == 0)
            WritelnWarning(MaterialCategory, "Cannot load {} {}: not looked for, {}", named,
                           QuotedNames(missing, NamedLibraries), why);
        else if (missing.size() == 1)
            WritelnWarning(MaterialCategory, "Cannot load material library {}", firstFailure);
        else if (notLookedFor == 0)
            WritelnWarning(MaterialCategory, "Cannot load {}, {}; the first {}", named,
                           QuotedNames(missing, NamedLibraries), firstFailure);
        else
            WritelnWarning(MaterialCategory, "Cannot load {}, {}; the first {}; {} of them {} not looked for, {}",
                           named, QuotedNames(missing, NamedLibraries), firstFailure, notLookedFor,
                           notLookedFor == 1 ? "is" : "are", why);
    }

    /// Whether a library was read, or looked for in vain, before.
    bool IsLibraryRead(std::string_view relativeUrl) const
    {
        const std::string address = LibraryAddress(relativeUrl);
        return FLibrariesRead.contains(address) || FLibrariesMissing.contains(address);
    }

    /// One for each library, however the file names it ("a.mtl", "./a.mtl").
    std::string LibraryAddress(std::string_view relativeUrl) const { return CombineUri(FBaseUrl, relativeUrl); }

    /// The text of a library; nothing, and why in `failure` ("<url>": <why>), when it cannot be read.
    std::optional<std::string> TryDownloadLibrary(std::string_view relativeUrl, std::string& failure) const
    {
        try {
            return Download(CombineUri(FBaseUrl, relativeUrl));
        } catch (const std::exception& error) {
            failure = UrlFailureText(relativeUrl, error);
        }
        return std::nullopt;
    }

    void ReadLibrary(std::string_view relativeUrl, std::string text)
    {
        if (auto utf8 = TryMarkedUnicodeToUtf8(text))
            text = *std::move(utf8);

        const std::string url = FixRelativeUrl(relativeUrl);
        const std::string folder = url.substr(0, url.rfind('/') + 1);
        // What the library warns of is in the library.
        const TWarningSourceScope source(CombineUri(FBaseUrl, relativeUrl));
        for (TWavefrontMaterial& material : ReadWavefrontMaterials(text, relativeUrl))
            if (FMaterialsByName.emplace(material.Name, FModel.Materials.size()).second) {
                material.Folder = folder;
                FModel.Materials.push_back(std::move(material));
            } else {
                WritelnWarning(MaterialCategory, "The material \"{}\" is given again; its first statement is used",
                               material.Name);
            }
    }

    std::string_view FText;
    std::string_view FBaseUrl;
    TWavefrontModel FModel;
    /// The current material.
    std::optional<size_t> FMaterial;
    TStringMap<size_t> FMaterialsByName;
    /// By their addresses.
    TStringSet FLibrariesRead;
    TStringSet FLibrariesMissing;
    size_t FLibrariesLookedForInVain = 0;
    /// A name that no library gives is one fault, however many faces use it.
    TSaidOnceEach<std::string, TStringHash, std::equal_to<>> FUnknownMaterials;
    bool FColorNotWhite = false;
    size_t FUnreadColors = 0;
    size_t FClampedColors = 0;
    size_t FShortFaces = 0;
    size_t FShortLines = 0;
    size_t FMixedCorners = 0;
    TUnreadKeywords FUnread;
    size_t FNonFinite = 0;
    size_t FLines = 0;
    /// Counted only while all lines are of keywords that OBJ does not have.
    size_t FUnknownLines = 0;
    /// The keyword of the first line, when it is one of those, for a message.
    std::string FFirstUnknown;
};

} // namespace

TWavefrontModel ReadWavefrontModel(std::string_view text, std::string_view baseUrl, size_t pieceBytes)
{
    // Some editors save UTF-16, in which a scan for the bytes of line ends and keywords would find nothing.
    if (const auto utf8 = TryMarkedUnicodeToUtf8(text))
        return ReadWavefrontModel(*utf8, baseUrl, pieceBytes);

    TPassedPages passed(text);
    text = PrefixRemove(Utf8ByteOrderMark, text);
    pieceBytes = std::max<size_t>(pieceBytes, 1);
    const size_t count = std::max<size_t>((text.size() + pieceBytes - 1) / pieceBytes, 1);

    // Each piece but the first starts after the first line end at or after its share of the text. Each is found by the
    // thread that reads the piece: looking for all of them at once would bring most pages of a mapped file in before
    // the reading gets there.
    // Nor does a piece start within a line that goes on past a line end.
    const auto pieceStart = [&](size_t i) {
        if (i == 0 || i >= count)
            return i == 0 ? 0 : text.size();
        size_t end = text.find('\n', i * pieceBytes);
        while (end != std::string_view::npos) {
            const size_t lineStart = end == 0 ? 0 : text.rfind('\n', end - 1) + 1;
            if (!GoesOnInNextLine(text.substr(lineStart, end - lineStart)))
                break;
            end = text.find('\n', end + 1);
        }
        return std::min(end, text.size() - 1) + 1;
    };

    TModelReader reader(text, baseUrl);
    std::vector<TPiece> pieces(count);
    std::vector<size_t> ends(count);
    ParallelInOrder(
        count, ProcessorCount(),
        [&](size_t i) {
            const size_t start = pieceStart(i);
            ends[i] = pieceStart(i + 1);
            pieces[i] = ReadPiece(text.substr(start, ends[i] - start));
        },
        [&](size_t i) {
            reader.Take(std::exchange(pieces[i], {}));
            passed.Pass(text.data() + ends[i]);
        });
    return reader.TakeModel();
}

} // namespace tarn
