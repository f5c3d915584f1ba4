#include "formats/ply/PlyData.h"

#include "base/Log.h"
#include "base/os/Memory.h"
#include "base/os/PassedPages.h"
#include "base/stream/ByteOrder.h"
#include "base/stream/TextReader.h"

#include <algorithm>

namespace tarn {
namespace {

using enum TPlyPropertyKnownNames;
using enum TPlyPropertyType;

/// Calls `action` with a zero of the C++ type that stands for `type`.
auto WithType(TPlyPropertyType type, auto action)
{
    switch (type) {
    case ptInt8: return action(int8_t{});
    case ptUInt8: return action(uint8_t{});
    case ptInt16: return action(int16_t{});
    case ptUInt16: return action(uint16_t{});
    case ptInt32: return action(int32_t{});
    case ptUInt32: return action(uint32_t{});
    case ptFloat32: return action(float{});
    default: return action(double{});
    }
}

// The two sources of values. The readers below are made once for each, so that a value costs no indirect call.

class TTextValues {
public:
    explicit TTextValues(std::string_view data) : FReader(data), FPassed(data) {}

    size_t Remaining() const { return FReader.Rest().size(); }
    void ReleasePassed() { FPassed.Pass(FReader.Rest().data()); }
    double ReadFloat(TPlyPropertyType) { return StrToFloatDot(Token()); }
    int32_t ReadInteger(TPlyPropertyType) { return StrToInt(Token()); }
    template <class T>
    int32_t ReadIntegerOf()
    {
        return StrToInt(Token());
    }
    void Skip(TPlyPropertyType) { Token(); }

private:
    std::string_view Token()
    {
        const std::string_view token = FReader.Read();
        if (token.empty())
            throw EReadError("PLY data ends before all the declared elements");
        return token;
    }

    TTarnTextReader FReader;
    TPassedPages FPassed;
};

/// Reads each value inline, as the files hold tens of millions of them.
class TBinaryValues {
public:
    TBinaryValues(std::string_view data, std::endian order)
        : FNext(data.data()), FEnd(data.data() + data.size()), FPassed(data), FOrder(order)
    {}

    size_t Remaining() const { return FEnd - FNext; }
    void ReleasePassed() { FPassed.Pass(FNext); }

    double ReadFloat(TPlyPropertyType type)
    {
        return WithType(type, [&]<class T>(T) { return static_cast<double>(Read<T>()); });
    }

    int32_t ReadInteger(TPlyPropertyType type)
    {
        return WithType(type, [&]<class T>(T) { return ReadIntegerOf<T>(); });
    }

    template <class T>
    int32_t ReadIntegerOf()
    {
        const T value = Read<T>();
        return std::is_floating_point_v<T> ? Round(value) : Trunc(value);
    }

    void Skip(TPlyPropertyType type) { ReadFloat(type); }

private:
    template <class T>
    T Read()
    {
        if (Remaining() < sizeof(T))
            ThrowTooShort();
        const auto value = LoadValue<T>(FNext);
        FNext += sizeof(T);
        return FOrder == std::endian::little ? value : SwapEndian(value);
    }

    [[noreturn]] static void ThrowTooShort() { throw EReadError("Stream read error"); }

    const char* FNext;
    const char* FEnd;
    TPassedPages FPassed;
    std::endian FOrder;
};

/// The whole range of an integer type spans 0..1.
double ColorComponent(double value, TPlyPropertyType type)
{
    return WithType(type, [&]<class T>(T) {
        using TLimits = std::numeric_limits<T>;
        return std::is_floating_point_v<T> ? value : MapRangeTo01(value, TLimits::min(), TLimits::max());
    });
}

/// From the coefficient of the spherical harmonic of order 0, which is the constant 1 / (2√π). The harmonics may
/// reach past the colours that a plain colour can hold, a little below 0 or above 1; those take the nearest.
double SplatColorComponent(double coefficient)
{
    return std::clamp(coefficient * (std::numbers::inv_sqrtpi / 2) + 0.5, 0.0, 1.0);
}

struct TVertex {
    TVector3 Position;
    TVector3 Normal;
    TVector4 Color{1, 1, 1, 1};

    void Set(const TPlyProperty& property, double value)
    {
        const auto from = [&](TPlyPropertyKnownNames first) {
            return static_cast<int>(property.KnownName) - static_cast<int>(first);
        };

        if (property.KnownName <= pnZ)
            Position[from(pnX)] = value;
        else if (property.KnownName <= pnNormalZ)
            Normal[from(pnNormalX)] = value;
        else if (property.KnownName <= pnAlpha)
            Color[from(pnRed)] = ColorComponent(value, property.PropertyType);
        else if (property.KnownName <= pnBlueSH)
            Color[from(pnRedSH)] = SplatColorComponent(value);
        else
            Color.W = 1 / (1 + std::exp(-value));
    }
};

void SkipProperty(auto& values, const TPlyProperty& property)
{
    for (int32_t count = property.IsList ? values.ReadInteger(property.CountType) : 1; count > 0; --count)
        values.Skip(property.PropertyType);
}

void SkipElement(auto& values, const TPlyElement& element)
{
    for (size_t i = 0; i < element.Count && !element.Properties.empty(); ++i)
        for (const TPlyProperty& property : element.Properties)
            SkipProperty(values, property);
}

/// Every value takes a byte at least, so no more items than this can follow.
void RequireItems(const auto& values, const TPlyElement& element)
{
    if (element.Count > values.Remaining() / std::max<size_t>(element.Properties.size(), 1))
        throw EReadError("PLY data is too short for {} items of the element \"{}\"", element.Count, element.Name);
}

void ReadVertices(auto& values, const TPlyElement& element, TPlyMesh& mesh)
{
    RequireItems(values, element);
    for (const TPlyProperty& property : element.Properties)
        if (property.IsList)
            WritelnWarning("PLY", "Skipping list property in vertex element, which is unusual");

    ReserveLarge(mesh.Points, element.Count);
    if (mesh.HasNormals)
        ReserveLarge(mesh.Normals, element.Count);
    if (mesh.HasColors && mesh.HasAlpha)
        ReserveLarge(mesh.ColorsWithAlpha, element.Count);
    else if (mesh.HasColors)
        ReserveLarge(mesh.Colors, element.Count);

    for (size_t i = 0; i < element.Count; ++i) {
        TVertex vertex;
        for (const TPlyProperty& property : element.Properties) {
            if (property.IsList || property.KnownName == pnUnknown || property.KnownName == pnVertexIndices)
                SkipProperty(values, property);
            else
                vertex.Set(property, values.ReadFloat(property.PropertyType));
        }

        mesh.Points.push_back(vertex.Position);
        if (mesh.HasNormals)
            mesh.Normals.push_back(vertex.Normal);
        if (mesh.HasColors && mesh.HasAlpha)
            mesh.ColorsWithAlpha.push_back(vertex.Color);
        else if (mesh.HasColors)
            mesh.Colors.push_back(vertex.Color.RGB());
        values.ReleasePassed();
    }
}

/// Faces that hold only their indexes, each list ended by -1.
template <class TCount, class TIndex>
void ReadIndexLists(auto& values, size_t faces, TInt32List& indexes)
{
    for (size_t i = 0; i < faces; ++i) {
        for (int32_t count = values.template ReadIntegerOf<TCount>(); count > 0; --count)
            indexes.push_back(values.template ReadIntegerOf<TIndex>());
        indexes.push_back(-1);
        values.ReleasePassed();
    }
}

void ReadFaces(auto& values, const TPlyElement& element, TInt32List& indexes)
{
    if (element.Properties.empty())
        return;
    RequireItems(values, element);

    for (const TPlyProperty& property : element.Properties) {
        if (!property.IsList)
            WritelnWarning("PLY", "Face element has scalar property \"{}\", ignoring it", property.Name);
        else if (property.KnownName != pnVertexIndices)
            WritelnWarning("PLY", "Face element has list property \"{}\" that is not vertex_indices, ignoring it",
                           property.Name);
    }

    constexpr size_t IndexesOfATriangle = 4;
    ReserveLarge(indexes, std::min(element.Count * IndexesOfATriangle, values.Remaining()));

    // The usual face, a list of 32-bit indexes after a count of a byte, alone, is read with its types known.
    if (const TPlyProperty& only = element.Properties.front();
        element.Properties.size() == 1 && only.IsList && only.KnownName == pnVertexIndices &&
        only.CountType == ptUInt8 && (only.PropertyType == ptInt32 || only.PropertyType == ptUInt32)) {
        if (only.PropertyType == ptInt32)
            ReadIndexLists<uint8_t, int32_t>(values, element.Count, indexes);
        else
            ReadIndexLists<uint8_t, uint32_t>(values, element.Count, indexes);
        return;
    }

    for (size_t i = 0; i < element.Count; ++i) {
        for (const TPlyProperty& property : element.Properties) {
            if (!property.IsList || property.KnownName != pnVertexIndices) {
                SkipProperty(values, property);
                continue;
            }
            for (int32_t count = values.ReadInteger(property.CountType); count > 0; --count)
                indexes.push_back(values.ReadInteger(property.PropertyType));
            indexes.push_back(-1);
        }
        values.ReleasePassed();
    }
}

TPlyMesh ReadElements(auto values, const TPlyHeader& header)
{
    const TPlyElement* vertices = header.FindElement("vertex");
    const TPlyElement* faces = header.FindElement("face");

    TPlyMesh mesh;
    const auto& known = vertices->Known;
    mesh.HasNormals = known.Contains(pnNormalX) && known.Contains(pnNormalY) && known.Contains(pnNormalZ);
    mesh.HasColors = known.Intersects({pnRed, pnRedSH}) && known.Intersects({pnGreen, pnGreenSH}) &&
                     known.Intersects({pnBlue, pnBlueSH});
    mesh.HasAlpha = known.Intersects({pnAlpha, pnOpacityLogit});

    for (const TPlyElement& element : header.Elements) {
        if (&element == vertices)
            ReadVertices(values, element, mesh);
        else if (&element == faces)
            ReadFaces(values, element, mesh.FaceIndexes);
        else
            SkipElement(values, element);
    }
    return mesh;
}

} // namespace

TPlyMesh ReadPlyData(const TPlyHeader& header)
{
    if (header.PlyFormat == TPlyFormat::pfAscii)
        return ReadElements(TTextValues(header.Data), header);

    const bool little = header.PlyFormat == TPlyFormat::pfBinaryLittleEndian;
    return ReadElements(TBinaryValues(header.Data, little ? std::endian::little : std::endian::big), header);
}

} // namespace tarn
