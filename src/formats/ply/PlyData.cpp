#include "formats/ply/PlyData.h"

#include "base/Log.h"
#include "base/Parallel.h"
#include "base/os/Memory.h"
#include "base/os/PassedPages.h"
#include "base/stream/ByteOrder.h"
#include "base/stream/TextReader.h"
#include "base/text/Format.h"
#include "base/text/TextPosition.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <type_traits>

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

size_t SizeOf(TPlyPropertyType type)
{
    return WithType(type, []<class T>(T) { return sizeof(T); });
}

/// As a list's count or index is taken: a float is rounded; both a float and an integer saturate at the ends of int32.
template <class T>
int32_t ToInteger(T value)
{
    return std::is_floating_point_v<T> ? Round(value) : Trunc(value);
}

/// The value at `at` in the file's order: swapped or not.
template <class T, bool Swapped>
T LoadAs(const char* at)
{
    const auto value = LoadValue<T>(at);
    return Swapped ? SwapEndian(value) : value;
}

/// The count or index of the type at `at`.
template <bool Swapped>
int32_t IntegerAs(TPlyPropertyType type, const char* at)
{
    return WithType(type, [&]<class T>(T) { return ToInteger(LoadAs<T, Swapped>(at)); });
}

// The two sources of values. The readers below are made once for each, so that a value costs no indirect call.

class TTextValues {
public:
    /// `firstLine` is the number of the line that `data` begins on.
    TTextValues(std::string_view data, size_t firstLine)
        : FData(data), FFirstLine(firstLine), FReader(data), FPassed(data)
    {}

    size_t Remaining() const { return FReader.Rest().size(); }
    void ReleasePassed() { FPassed.Pass(FReader.Rest().data()); }
    double ReadFloat(TPlyPropertyType) { return Read(StrToFloatDotOrNonFinite); }
    int32_t ReadInteger(TPlyPropertyType type)
    {
        return WithType(type, [&]<class T>(T) { return ReadIntegerOf<T>(); });
    }
    /// An unsigned value may pass the range of int32, as the largest one written for -1 does, and saturates.
    template <class T>
    int32_t ReadIntegerOf()
    {
        if constexpr (std::is_unsigned_v<T>)
            return Trunc<int32_t>(static_cast<double>(ReadWideInteger(ptUInt32)));
        else
            return Read(StrToInt);
    }
    /// A value of the whole range of its type, which an unsigned one of 32 bits passes int32 by.
    int64_t ReadWideInteger(TPlyPropertyType) { return Read(StrToInt64); }
    void Skip(TPlyPropertyType) { Token(); }

    /// Whether the line of the values read last holds no more: each item of an element takes a line of its own.
    bool LineEnded() const
    {
        const std::string_view rest = FReader.Rest();
        const size_t next = rest.find_first_not_of(" \t");
        return next == std::string_view::npos || rest[next] == '\n' || rest[next] == '\r';
    }

private:
    /// A value that does not read is told with its line.
    template <class TParse>
    std::invoke_result_t<TParse, std::string_view> Read(TParse parse)
    {
        const std::string_view token = Token();
        try {
            return parse(token);
        } catch (EConvertError& error) {
            const size_t line = TextPositionAt(FData, static_cast<size_t>(token.data() - FData.data())).Line;
            error.SetMessage(FormatDot("Error at line {}: {}", FFirstLine + line, error.Message()));
            throw;
        }
    }

    std::string_view Token()
    {
        const std::string_view token = FReader.Read();
        if (token.empty())
            throw EReadError("PLY data ends before all the declared elements");
        return token;
    }

    std::string_view FData;
    size_t FFirstLine;
    TTarnTextReader FReader;
    TPassedPages FPassed;
};

/// Reads each value inline, as the files hold tens of millions of them.
class TBinaryValues {
public:
    TBinaryValues(std::string_view data, std::endian order)
        : FStart(data.data()), FNext(data.data()), FEnd(data.data() + data.size()), FPassed(data), FOrder(order)
    {}

    /// The element whose values are read now, which messages name.
    void SetElement(std::string_view name) { FElement = name; }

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
        return ToInteger(Read<T>());
    }

    int64_t ReadWideInteger(TPlyPropertyType type)
    {
        return WithType(type, [&]<class T>(T) {
            const T value = Read<T>();
            if constexpr (std::is_floating_point_v<T>)
                return Round<int64_t>(value);
            else
                return static_cast<int64_t>(value);
        });
    }

    void Skip(TPlyPropertyType type) { ReadFloat(type); }

    /// The data has no lines.
    bool LineEnded() const { return false; }

    bool Swapped() const { return FOrder != std::endian::little; }

    /// Whether `count` records of `size` bytes each remain.
    bool Holds(size_t count, size_t size) const { return size > 0 && count <= Remaining() / size; }

    /// The integer of the type that lies `offset` bytes on, which must remain.
    int32_t IntegerAt(TPlyPropertyType type, size_t offset) const
    {
        return Swapped() ? IntegerAs<true>(type, FNext + offset) : IntegerAs<false>(type, FNext + offset);
    }

    /// Hands the next `count` records of `size` bytes each, which must remain, to `read(records, begin, end)` in
    /// stretches on all cores: `records` points at the record `begin`, and the stretch ends before the record `end`.
    /// Goes past them when every stretch returned true; otherwise stays, and returns false.
    bool ReadRecords(size_t count, size_t size, auto read)
    {
        // Small enough that the pages of a mapped file that are passed go back to the system soon after.
        constexpr size_t StretchBytes = 1 << 19;
        const size_t perStretch = std::max<size_t>(StretchBytes / size, 1);
        const char* const first = FNext;
        const TPassedPages passedBefore = FPassed;
        std::atomic<bool> failed = false;
        ParallelInOrder(
            (count + perStretch - 1) / perStretch, ProcessorCount(),
            [&](size_t stretch) {
                const size_t begin = stretch * perStretch;
                if (!failed.load(std::memory_order_relaxed) &&
                    !read(first + begin * size, begin, std::min(count, begin + perStretch)))
                    failed = true;
            },
            [&](size_t stretch) { FPassed.Pass(first + std::min(count, (stretch + 1) * perStretch) * size); });

        if (failed) {
            // The reading that follows goes over the same bytes, and gives their pages back as it goes.
            FPassed = passedBefore;
            return false;
        }
        FNext += count * size;
        return true;
    }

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

    [[noreturn]] void ThrowTooShort() const
    {
        throw EReadError("The file ends early: its PLY data stops after {} bytes, in the element \"{}\"", FEnd - FStart,
                         FElement);
    }

    std::string_view FElement;
    const char* FStart;
    const char* FNext;
    const char* FEnd;
    TPassedPages FPassed;
    std::endian FOrder;
};

/// The whole range of an integer type spans 0..1.
template <class T>
double ColorComponentOf(double value)
{
    using TLimits = std::numeric_limits<T>;
    return std::is_floating_point_v<T> ? value : MapRangeTo01(value, TLimits::min(), TLimits::max());
}

double OpacityOfLogit(double value)
{
    return 1 / (1 + std::exp(-value));
}

/// From the coefficient of the spherical harmonic of order 0, which is the constant 1 / (2√π). The harmonics may
/// reach past the colours that a plain colour can hold, a little below 0 or above 1; those take the nearest.
double SplatColorComponent(double coefficient)
{
    return std::clamp(coefficient * (std::numbers::inv_sqrtpi / 2) + 0.5, 0.0, 1.0);
}

/// What a property of a vertex sets, by its name.
enum class TVertexPart { vpNone, vpPosition, vpNormal, vpColor, vpSplatColor, vpOpacity };

struct TVertexTarget {
    TVertexPart Part;
    /// Of the position, the normal or the colour, whose alpha is 3.
    int Component;
};

TVertexTarget TargetOf(TPlyPropertyKnownNames name)
{
    using enum TVertexPart;
    const auto from = [&](TPlyPropertyKnownNames first) { return static_cast<int>(name) - static_cast<int>(first); };
    if (name == pnUnknown || name == pnVertexIndices)
        return {vpNone, 0};
    if (name <= pnZ)
        return {vpPosition, from(pnX)};
    if (name <= pnNormalZ)
        return {vpNormal, from(pnNormalX)};
    if (name <= pnAlpha)
        return {vpColor, from(pnRed)};
    if (name <= pnBlueSH)
        return {vpSplatColor, from(pnRedSH)};
    return {vpOpacity, 3};
}

/// A component of the colour of a target, from the value of a property of the type T.
template <class T>
double ColorOf(TVertexPart part, double value)
{
    using enum TVertexPart;
    return part == vpColor        ? ColorComponentOf<T>(value)
           : part == vpSplatColor ? SplatColorComponent(value)
                                  : OpacityOfLogit(value);
}

/// The lists of the mesh that its vertices fill, in turn.
void ForEachVertexList(TPlyMesh& mesh, auto visit)
{
    visit(mesh.Points);
    if (mesh.HasNormals)
        visit(mesh.Normals);
    if (mesh.HasColors && mesh.HasAlpha)
        visit(mesh.ColorsWithAlpha);
    else if (mesh.HasColors)
        visit(mesh.Colors);
}

struct TVertex {
    TVector3 Position;
    TVector3 Normal;
    TVector4 Color{1, 1, 1, 1};

    void Set(const TPlyProperty& property, double value)
    {
        switch (const TVertexTarget target = TargetOf(property.KnownName); target.Part) {
        case TVertexPart::vpNone: break;
        case TVertexPart::vpPosition: Position[target.Component] = value; break;
        case TVertexPart::vpNormal: Normal[target.Component] = value; break;
        default:
            Color[target.Component] =
                WithType(property.PropertyType, [&]<class T>(T) { return ColorOf<T>(target.Part, value); });
        }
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

/// Sets, for the vertices from `begin` to `end`, what one property holds, as TVertex::Set does. `at` points at the
/// property's value in the vertex `begin`.
template <class T, bool Swapped>
void ReadColumn(const TPlyProperty& property, const char* at, size_t stride, size_t begin, size_t end, TPlyMesh& mesh)
{
    const auto each = [&](auto set) {
        for (size_t i = begin; i < end; ++i)
            set(i, static_cast<double>(LoadAs<T, Swapped>(at + (i - begin) * stride)));
    };

    const TVertexTarget target = TargetOf(property.KnownName);
    const int component = target.Component;
    switch (target.Part) {
    case TVertexPart::vpNone: return;
    case TVertexPart::vpPosition: return each([&](size_t i, double value) { mesh.Points[i][component] = value; });
    case TVertexPart::vpNormal:
        if (mesh.HasNormals)
            each([&](size_t i, double value) { mesh.Normals[i][component] = value; });
        return;
    default:
        if (mesh.HasColors && mesh.HasAlpha)
            each([&](size_t i, double value) { mesh.ColorsWithAlpha[i][component] = ColorOf<T>(target.Part, value); });
        // Without an alpha among the properties, none sets the fourth component.
        else if (mesh.HasColors && component < 3)
            each([&](size_t i, double value) { mesh.Colors[i][component] = ColorOf<T>(target.Part, value); });
    }
}

bool ReadFixedSizeVertices(TTextValues&, const TPlyElement&, TPlyMesh&)
{
    return false;
}

/// Vertices of scalars only take the same bytes each, so that stretches of them are read on all cores, one property
/// after another, into lists sized at once. False when they are not such, or too few bytes remain.
bool ReadFixedSizeVertices(TBinaryValues& values, const TPlyElement& element, TPlyMesh& mesh)
{
    size_t size = 0;
    for (const TPlyProperty& property : element.Properties) {
        if (property.IsList)
            return false;
        size += SizeOf(property.PropertyType);
    }
    if (!values.Holds(element.Count, size))
        return false;

    ForEachVertexList(mesh, [&](auto& list) {
        ReserveLarge(list, element.Count);
        list.resize(element.Count);
    });

    return values.ReadRecords(element.Count, size, [&](const char* records, size_t begin, size_t end) {
        // As a TVertex starts.
        const TVector4 color = TVertex().Color;
        if (mesh.HasColors && mesh.HasAlpha)
            std::fill(mesh.ColorsWithAlpha.begin() + begin, mesh.ColorsWithAlpha.begin() + end, color);
        else if (mesh.HasColors)
            std::fill(mesh.Colors.begin() + begin, mesh.Colors.begin() + end, color.RGB());

        const char* at = records;
        for (const TPlyProperty& property : element.Properties) {
            WithType(property.PropertyType, [&]<class T>(T) {
                if (values.Swapped())
                    ReadColumn<T, true>(property, at, size, begin, end, mesh);
                else
                    ReadColumn<T, false>(property, at, size, begin, end, mesh);
            });
            at += SizeOf(property.PropertyType);
        }
        return true;
    });
}

void ReadVertices(auto& values, const TPlyElement& element, TPlyMesh& mesh)
{
    RequireItems(values, element);
    // The header has said that vertex indexes are not read here.
    for (const TPlyProperty& property : element.Properties)
        if (property.IsList && property.KnownName != pnVertexIndices)
            WritelnWarning("PLY", "Skipping list property in vertex element, which is unusual");
    if (ReadFixedSizeVertices(values, element, mesh))
        return;

    ForEachVertexList(mesh, [&](auto& list) { ReserveLarge(list, element.Count); });

    // Some exporters declare the indexes of faces last among the properties of vertices, and then write none.
    const TPlyProperty* indexesLast = element.Properties.size() > 1 && element.Properties.back().IsList &&
                                              element.Properties.back().KnownName == pnVertexIndices
                                          ? &element.Properties.back()
                                          : nullptr;
    for (size_t i = 0; i < element.Count; ++i) {
        TVertex vertex;
        for (const TPlyProperty& property : element.Properties) {
            if (&property == indexesLast && values.LineEnded())
                continue;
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

/// A negative index names no vertex, like one past the last; it must not pass for the -1 that ends a face.
int32_t FaceIndex(int32_t index)
{
    return index < 0 ? INT32_MAX : index;
}

/// Faces that hold only their indexes, each list ended by -1.
template <class TCount, class TIndex>
void ReadIndexLists(auto& values, size_t faces, TInt32List& indexes)
{
    for (size_t i = 0; i < faces; ++i) {
        for (int32_t count = values.template ReadIntegerOf<TCount>(); count > 0; --count)
            indexes.push_back(FaceIndex(values.template ReadIntegerOf<TIndex>()));
        indexes.push_back(-1);
        values.ReleasePassed();
    }
}

template <class TIndex, bool Swapped>
bool ReadFaceStretch(const char* records, size_t begin, size_t end, const TPlyProperty& list, int32_t corners,
                     TInt32List& indexes)
{
    const size_t countSize = SizeOf(list.CountType);
    const size_t perFace = std::max(corners, 0);
    const size_t size = countSize + perFace * sizeof(TIndex);
    int32_t* out = indexes.data() + begin * (perFace + 1);
    for (size_t i = begin; i < end; ++i, records += size) {
        if (IntegerAs<Swapped>(list.CountType, records) != corners)
            return false;
        for (size_t corner = 0; corner < perFace; ++corner)
            *out++ = FaceIndex(ToInteger(LoadAs<TIndex, Swapped>(records + countSize + corner * sizeof(TIndex))));
        *out++ = -1;
    }
    return true;
}

bool ReadFacesOfOneSize(TTextValues&, const TPlyElement&, TInt32List&)
{
    return false;
}

/// Faces of nothing but their indexes, all with as many as the first, take the same bytes each: stretches of them are
/// read on all cores into a list sized at once. False, with the list left empty, when they are not such, or too few
/// bytes remain.
bool ReadFacesOfOneSize(TBinaryValues& values, const TPlyElement& element, TInt32List& indexes)
{
    if (!indexes.empty())
        return false;
    if (element.Properties.size() != 1)
        return false;
    const TPlyProperty& list = element.Properties.front();
    if (!list.IsList || list.KnownName != pnVertexIndices || !values.Holds(1, SizeOf(list.CountType)))
        return false;

    const int32_t corners = values.IntegerAt(list.CountType, 0);
    const size_t perFace = std::max(corners, 0);
    const size_t size = SizeOf(list.CountType) + perFace * SizeOf(list.PropertyType);
    if (!values.Holds(element.Count, size))
        return false;
    // Faces of several sizes mostly show it soon: before the list is made for all, and dropped again.
    constexpr size_t FacesLookedAt = 4096;
    for (size_t face = 1; face < std::min(element.Count, FacesLookedAt); ++face)
        if (values.IntegerAt(list.CountType, face * size) != corners)
            return false;

    // No more items than bytes, as the indexes take one at least and the count of a face one more than its -1.
    ReserveLarge(indexes, element.Count * (perFace + 1));
    indexes.resize(element.Count * (perFace + 1));
    const bool read = values.ReadRecords(element.Count, size, [&](const char* records, size_t begin, size_t end) {
        return WithType(list.PropertyType, [&]<class TIndex>(TIndex) {
            return values.Swapped() ? ReadFaceStretch<TIndex, true>(records, begin, end, list, corners, indexes)
                                    : ReadFaceStretch<TIndex, false>(records, begin, end, list, corners, indexes);
        });
    });
    if (!read)
        indexes = {};
    return read;
}

/// Whether a property of a face sets its colour.
bool SetsFaceColor(const TPlyProperty& property, const TPlyMesh& mesh)
{
    return mesh.HasFaceColors && !property.IsList && TargetOf(property.KnownName).Part == TVertexPart::vpColor;
}

void ReadFaces(auto& values, const TPlyElement& element, TPlyMesh& mesh)
{
    if (element.Properties.empty())
        return;
    RequireItems(values, element);
    TInt32List& indexes = mesh.FaceIndexes;

    const bool colored =
        element.Known.Contains(pnRed) && element.Known.Contains(pnGreen) && element.Known.Contains(pnBlue);
    for (const TPlyProperty& property : element.Properties) {
        // Colours that are not drawn have been told of.
        if (colored && !property.IsList && TargetOf(property.KnownName).Part == TVertexPart::vpColor)
            continue;
        if (!property.IsList)
            WritelnWarning("PLY", "Face element has scalar property \"{}\", ignoring it", property.Name);
        else if (property.KnownName != pnVertexIndices)
            WritelnWarning("PLY", "Face element has list property \"{}\" that is not vertex_indices, ignoring it",
                           property.Name);
    }

    if (ReadFacesOfOneSize(values, element, indexes))
        return;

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

    if (mesh.HasFaceColors)
        ReserveLarge(mesh.FaceColors, element.Count);
    for (size_t i = 0; i < element.Count; ++i) {
        TVertex face;
        for (const TPlyProperty& property : element.Properties) {
            if (SetsFaceColor(property, mesh)) {
                face.Set(property, values.ReadFloat(property.PropertyType));
                continue;
            }
            if (!property.IsList || property.KnownName != pnVertexIndices) {
                SkipProperty(values, property);
                continue;
            }
            for (int32_t count = values.ReadInteger(property.CountType); count > 0; --count)
                indexes.push_back(FaceIndex(values.ReadInteger(property.PropertyType)));
            indexes.push_back(-1);
        }
        if (mesh.HasFaceColors)
            mesh.FaceColors.push_back(face.Color);
        values.ReleasePassed();
    }
}

/// -1 starts a new strip, and so does its value written unsigned in 32 bits, which names no vertex.
bool IsStripRestart(int64_t index, TPlyPropertyType type)
{
    return index == -1 || (type == ptUInt32 && index == std::numeric_limits<uint32_t>::max());
}

/// Strips of triangles, in which -1 starts a new strip, as separate triangles of the strips' winding. A triangle of
/// two corners at one vertex, which strips hold to join one another, is left out, as it has no area.
void ReadStrips(auto& values, const TPlyElement& element, TPlyMesh& mesh)
{
    RequireItems(values, element);
    std::vector<int32_t> strip;
    const auto addStrip = [&] {
        for (size_t i = 0; i + 2 < strip.size(); ++i) {
            // Every second triangle of a strip turns the other way round.
            const int32_t a = strip[i + (i % 2)], b = strip[i + 1 - (i % 2)], c = strip[i + 2];
            if (a == b || b == c || a == c)
                continue;
            mesh.FaceIndexes.insert(mesh.FaceIndexes.end(), {a, b, c, -1});
            if (mesh.HasFaceColors)
                mesh.FaceColors.push_back(TVertex().Color);
        }
        strip.clear();
    };

    for (size_t i = 0; i < element.Count; ++i) {
        for (const TPlyProperty& property : element.Properties) {
            if (!property.IsList || property.KnownName != pnVertexIndices) {
                SkipProperty(values, property);
                continue;
            }
            for (int32_t count = values.ReadInteger(property.CountType); count > 0; --count)
                if (const int64_t index = values.ReadWideInteger(property.PropertyType);
                    IsStripRestart(index, property.PropertyType))
                    addStrip();
                else
                    strip.push_back(FaceIndex(Trunc<int32_t>(static_cast<double>(index))));
            addStrip();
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
    mesh.HasNormals = HasNormals(*vertices);
    mesh.HasColors = HasColors(*vertices);
    mesh.HasAlpha = known.Intersects({pnAlpha, pnOpacityLogit});
    // Colours of the vertices blend across each face, which is drawn in those.
    if (faces && !mesh.HasColors) {
        const auto& ofFaces = faces->Known;
        mesh.HasFaceColors = ofFaces.Contains(pnRed) && ofFaces.Contains(pnGreen) && ofFaces.Contains(pnBlue);
        mesh.HasFaceAlpha = mesh.HasFaceColors && ofFaces.Contains(pnAlpha);
    } else if (faces && faces->Known.Contains(pnRed) && faces->Known.Contains(pnGreen) &&
               faces->Known.Contains(pnBlue)) {
        WritelnWarning("PLY", "The colours of the faces are not drawn, as their vertices have colours of their own");
    }

    for (const TPlyElement& element : header.Elements) {
        if constexpr (requires { values.SetElement(element.Name); })
            values.SetElement(element.Name);
        if (&element == vertices)
            ReadVertices(values, element, mesh);
        else if (&element == faces)
            ReadFaces(values, element, mesh);
        else if (element.Name == "tristrips" && element.Known.Contains(pnVertexIndices))
            ReadStrips(values, element, mesh);
        else
            SkipElement(values, element);
    }
    return mesh;
}

} // namespace

TPlyMesh ReadPlyData(const TPlyHeader& header)
{
    if (header.PlyFormat == TPlyFormat::pfAscii)
        return ReadElements(TTextValues(header.Data, header.DataLine), header);

    const bool little = header.PlyFormat == TPlyFormat::pfBinaryLittleEndian;
    return ReadElements(TBinaryValues(header.Data, little ? std::endian::little : std::endian::big), header);
}

} // namespace tarn
