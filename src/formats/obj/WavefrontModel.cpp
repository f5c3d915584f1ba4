#include "formats/obj/WavefrontModel.h"

#include "base/Log.h"
#include "base/text/StringMap.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "formats/obj/WavefrontLines.h"
#include "math/VectorFromText.h"

#include <charconv>
#include <optional>

namespace tarn {
namespace {

constexpr std::string_view Category = "Wavefront OBJ";

// A large model holds millions of numbers, nearly all plain ones. These read those at once, and leave the rest, and
// the message of an invalid one, to the general functions.

int32_t ReadInteger(std::string_view text)
{
    int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && last == end ? number : StrToInt(text);
}

/// Unlike the general function, from_chars would take "nan" and "inf" too.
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
    return StrToFloatDot(text);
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

/// Appends the item `number`, counted from 0. A negative number counts back from the `count` items read so far.
void AppendIndex(int32_t number, size_t count, TInt32List& indexes)
{
    if (number == 0)
        throw EInvalidOBJFile("Invalid OBJ: Index is 0 (should be < 0 for relative and > 0 for absolute index)");
    const int64_t index = number > 0 ? number - 1 : static_cast<int64_t>(count) + number;
    if (index < 0)
        throw EInvalidOBJFile("Invalid OBJ: Index is < 0 after summing with current count");

    indexes.push_back(static_cast<int32_t>(index));
}

/// Takes one part of a corner "v/vt/vn" and appends its item; false for an empty part.
bool ReadIndex(std::string_view& corner, size_t count, TInt32List& indexes)
{
    const std::string_view part = corner.substr(0, corner.find('/'));
    corner.remove_prefix(std::min(part.size() + 1, corner.size()));
    if (part.empty())
        return false;

    AppendIndex(ReadInteger(part), count, indexes);
    return true;
}

void AppendFace(TInt32List& run, const TInt32List& face)
{
    AddRange(run, face);
    run.push_back(-1);
}

class TModelReader {
public:
    explicit TModelReader(std::string_view baseUrl) : FBaseUrl(baseUrl) {}

    void ReadLine(std::string_view keyword, std::string_view arguments)
    {
        if (SameText(keyword, "f"))
            ReadFace(arguments);
        else if (SameText(keyword, "v"))
            FModel.Verts.push_back(ReadPosition(arguments));
        else if (SameText(keyword, "vt"))
            FModel.TexCoords.push_back({ReadTexCoordComponent(arguments), ReadTexCoordComponent(arguments)});
        else if (SameText(keyword, "vn"))
            FModel.Normals.push_back(Vector3FromStr(arguments));
        else if (SameText(keyword, "usemtl"))
            UseMaterial(arguments);
        else if (SameText(keyword, "mtllib"))
            ReadLibrary(arguments);
    }

    TWavefrontModel TakeModel() { return std::move(FModel); }

private:
    /// "x y z", "x y z w" or "x y z r g b".
    TVector3 ReadPosition(std::string_view text)
    {
        const TVector3 position = TVector3::Generate([&](int) { return TakeFloat(text); });
        if (text.empty())
            return position;

        size_t more = 0;
        for (std::string_view rest = text; !NextToken(rest).empty();)
            ++more;
        if (more == 2)
            throw EConvertError("Unexpected 5 components in vertex position");
        if (more > 3)
            throw EConvertError("Expected end of data when reading vector from string");
        if (more == 1) {
            const auto w = static_cast<float>(StrToFloatDot(NextToken(text)));
            if (IsZero(w))
                throw EConvertError("Expected W <> 0 in 4 components vertex position");
            return position / w;
        }

        // Colours are not read, so one that is no number, such as "nan nan nan", is ignored like any other. Once
        // the warning is given, they are not even looked at.
        if (!FWarnedOfColors && !IsWhite(text)) {
            FWarnedOfColors = true;
            WritelnWarning(Category, "Ignoring color components of vertex position, not supported");
        }
        return position;
    }

    static bool IsWhite(std::string_view color)
    {
        for (int i = 0; i < 3; ++i) {
            const std::optional<double> component = TryStrToFloatDot(NextToken(color));
            if (!component || !SameValue(static_cast<float>(*component), 1.0f))
                return false;
        }
        return true;
    }

    float ReadTexCoordComponent(std::string_view& text)
    {
        const std::string_view token = NextToken(text);
        if (!SameText(token, "nan"))
            return static_cast<float>(StrToFloatDot(token));
        if (!std::exchange(FWarnedOfNan, true))
            WritelnWarning(Category, "Ignoring invalid \"NaN\" values in OBJ file");
        return 0;
    }

    void ReadFace(std::string_view text)
    {
        FFace.VertIndices.clear();
        FFace.TexCoordIndices.clear();
        FFace.NormalIndices.clear();

        bool hasTexCoords = true;
        bool hasNormals = true;
        while (!text.empty()) {
            // The corners of a large model are mostly a vertex alone.
            if (const std::optional<int32_t> vertex = TakeNumber<int32_t>(text)) {
                AppendIndex(*vertex, FModel.Verts.size(), FFace.VertIndices);
                hasTexCoords = hasNormals = false;
                continue;
            }

            const std::string_view token = NextToken(text);
            if (token.empty())
                break;
            std::string_view corner = token;
            if (!ReadIndex(corner, FModel.Verts.size(), FFace.VertIndices))
                throw EInvalidOBJFile("Invalid OBJ vertex indexes \"{}\"", token);
            hasTexCoords &= ReadIndex(corner, FModel.TexCoords.size(), FFace.TexCoordIndices);
            hasNormals &= ReadIndex(corner, FModel.Normals.size(), FFace.NormalIndices);
        }

        TWavefrontRun& run = RunFor(hasTexCoords, hasNormals);
        AppendFace(run.VertIndices, FFace.VertIndices);
        if (hasTexCoords)
            AppendFace(run.TexCoordIndices, FFace.TexCoordIndices);
        if (hasNormals)
            AppendFace(run.NormalIndices, FFace.NormalIndices);
    }

    TWavefrontRun& RunFor(bool hasTexCoords, bool hasNormals)
    {
        std::vector<TWavefrontRun>& runs = FModel.Runs;
        const bool continues = !runs.empty() && runs.back().Material == FFace.Material &&
                               runs.back().TexCoordIndices.empty() != hasTexCoords &&
                               runs.back().NormalIndices.empty() != hasNormals;
        return continues ? runs.back() : runs.emplace_back(TWavefrontRun{.Material = FFace.Material});
    }

    void UseMaterial(std::string_view name)
    {
        FFace.Material.reset();
        if (name == "(null)")
            return;

        if (const auto found = FMaterialsByName.find(name); found != FMaterialsByName.end())
            FFace.Material = found->second;
        else
            WritelnWarning(Category, "Unknown material name \"{}\"", name);
    }

    void ReadLibrary(std::string_view relativeUrl)
    {
        // The first material of a name wins, so a library has nothing to add when it is named again.
        if (!FLibrariesRead.emplace(relativeUrl).second)
            return;

        std::string text;
        try {
            text = Download(CombineUri(FBaseUrl, relativeUrl));
        } catch (const std::exception& error) {
            WritelnWarning("Wavefront OBJ Material", error.what());
        }

        for (TWavefrontMaterial& material : ReadWavefrontMaterials(text))
            if (FMaterialsByName.emplace(material.Name, FModel.Materials.size()).second)
                FModel.Materials.push_back(std::move(material));
    }

    std::string_view FBaseUrl;
    TWavefrontModel FModel;
    /// The face being read, with the current material. It is kept from face to face for its memory.
    TWavefrontRun FFace;
    TStringMap<size_t> FMaterialsByName;
    TStringSet FLibrariesRead;
    bool FWarnedOfColors = false;
    bool FWarnedOfNan = false;
};

} // namespace

TWavefrontModel ReadWavefrontModel(std::string_view text, std::string_view baseUrl)
{
    TModelReader reader(baseUrl);
    ForEachWavefrontLine(
        text, [&](std::string_view keyword, std::string_view arguments) { reader.ReadLine(keyword, arguments); });
    return reader.TakeModel();
}

} // namespace tarn
