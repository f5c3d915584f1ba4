#include "x3d/io/VersionDefaults.h"

#include "x3d/fields/VisitField.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/NodeClass.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace tarn {
namespace {

constexpr TX3DVersion Vrml97{2, 0};
constexpr TX3DVersion X3D3{3, 0};
constexpr TX3DVersion X3D4{4, 0};
constexpr TX3DVersion Later{std::numeric_limits<int>::max(), 0};
/// For the nodes that X3D brought: a VRML 97 file that uses one means by it what X3D does.
constexpr TX3DVersion Always{0, 0};

// As the standard writes them, so that a file that gives these values explicitly holds the defaults. A beam as wide
// as a right angle is written a little narrower, where the standard's largest angle is 1.570796 and the float
// nearest to that exceeds it.
constexpr float RightAngle = 1.570796f;
constexpr float RightAngleWithin = 1.5707959f;
constexpr float HalfRightAngle = 0.785398f;

constexpr std::string_view WalkFirst[] = {"WALK", "ANY"};
constexpr std::string_view Fastest[] = {"FASTEST"};
constexpr std::string_view HAnim1[] = {"1.0"};
constexpr std::string_view HAnim2[] = {"2.0"};

constexpr double Origin[] = {0, 0, 0};
constexpr double NoTurn[] = {0, 0, 1, 0};
constexpr double AlongX[] = {1, 0, 0};
constexpr double AlongY[] = {0, 1, 0};
constexpr double FlatSquare[] = {0, 0, 0, 0};

/// The program takes for a SpotLight the cone of a soft 45 degrees, which neither standard does; VRML 97 lets its
/// viewer walk by default; before X3D 4 a light of an inlined file lit the whole world, which an Inline must say
/// since; the standard's followers start with 3 filters of 0.3 seconds or a chase of 1 second, its projectors reach
/// the whole world and its motions wait to be enabled; its wind blows along x and a body's finite rotation turns about
/// y. X3D 4 gives a humanoid the version 2.0 of humanoid animation and a value to each of its binding lists, and DIS
/// applications the number 0 where X3D 3 gave 1; a humanoid of an older file is one of version 1.0. The program draws
/// the quickest texture filter with the nearest pixel, so a texture that leaves its filters out keeps the program's
/// smoother default, and the writer says so. An elevation grid that a file leaves without heights is empty in the
/// program, as the standard's node table has it, while the X3D 4 schema gives it 2 × 2 heights of zero: the writer
/// writes its dimensions and heights, which both then read alike. The entries of one node and version stand together.
constexpr TVersionDefault VersionDefaults[] = {
    {"ColorDamper", "order", Always, Later, 3},
    {"ColorDamper", "tau", Always, Later, 0.3},
    {"CoordinateDamper", "order", Always, Later, 3},
    {"CoordinateDamper", "tau", Always, Later, 0.3},
    {"DISEntityManager", "applicationID", X3D4, Later, 0},
    {"ElevationGrid", "height", X3D4, Later, 0, {}, FlatSquare, false},
    {"ElevationGrid", "xDimension", X3D4, Later, 2, {}, {}, false},
    {"ElevationGrid", "zDimension", X3D4, Later, 2, {}, {}, false},
    {"EspduTransform", "applicationID", X3D4, Later, 0},
    {"EspduTransform", "eventApplicationID", X3D4, Later, 0},
    {"EspduTransform", "munitionApplicationID", X3D4, Later, 0},
    {"GeoElevationGrid", "height", X3D4, Later, 0, {}, FlatSquare, false},
    {"GeoElevationGrid", "xDimension", X3D4, Later, 2, {}, {}, false},
    {"GeoElevationGrid", "zDimension", X3D4, Later, 2, {}, {}, false},
    {"HAnimHumanoid", "version", Vrml97, X3D4, 0, HAnim1},
    {"HAnimHumanoid", "jointBindingPositions", X3D4, Later, 0, {}, Origin},
    {"HAnimHumanoid", "jointBindingRotations", X3D4, Later, 0, {}, NoTurn},
    {"HAnimHumanoid", "jointBindingScales", X3D4, Later, 0, {}, Origin},
    {"HAnimHumanoid", "version", X3D4, Later, 0, HAnim2},
    {"HAnimMotion", "enabled", X3D4, Later, 0},
    {"Inline", "global", Vrml97, X3D4, 1},
    {"NavigationInfo", "type", Vrml97, X3D3, 0, WalkFirst},
    {"OrientationChaser", "duration", Always, Later, 1},
    {"OrientationDamper", "order", Always, Later, 3},
    {"OrientationDamper", "tau", Always, Later, 0.3},
    {"PositionChaser", "duration", Always, Later, 1},
    {"PositionChaser2D", "duration", Always, Later, 1},
    {"PositionDamper", "order", Always, Later, 3},
    {"PositionDamper", "tau", Always, Later, 0.3},
    {"PositionDamper2D", "order", Always, Later, 3},
    {"PositionDamper2D", "tau", Always, Later, 0.3},
    {"ReceiverPdu", "applicationID", X3D4, Later, 0},
    {"ReceiverPdu", "transmitterApplicationID", X3D4, Later, 0},
    {"RigidBody", "finiteRotationAxis", Always, Later, 0, {}, AlongY},
    {"ScalarChaser", "duration", Always, Later, 1},
    {"SignalPdu", "applicationID", X3D4, Later, 0},
    {"SpotLight", "beamWidth", Vrml97, X3D3, RightAngleWithin},
    {"SpotLight", "beamWidth", X3D3, Later, HalfRightAngle},
    {"SpotLight", "cutOffAngle", X3D3, Later, RightAngle},
    {"TexCoordDamper2D", "order", Always, Later, 3},
    {"TexCoordDamper2D", "tau", Always, Later, 0.3},
    {"TextureProjector", "global", X3D4, Later, 1},
    {"TextureProjectorParallel", "global", X3D4, Later, 1},
    {"TextureProperties", "magnificationFilter", Always, Later, 0, Fastest, {}, false},
    {"TextureProperties", "minificationFilter", Always, Later, 0, Fastest, {}, false},
    {"TransmitterPdu", "applicationID", X3D4, Later, 0},
    {"WindPhysicsModel", "direction", Always, Later, 0, {}, AlongX},
};

/// The length and the first letter of a node's name, as one of 64 bits.
constexpr uint64_t NameBit(std::string_view nodeType)
{
    const size_t key = nodeType.size() * 31 + static_cast<unsigned char>(nodeType.empty() ? 0 : nodeType.front());
    return uint64_t{1} << key % 64;
}

/// Those of the names of the nodes in the table, which rule out nearly every node at once.
constexpr uint64_t NodeNameBits = [] {
    uint64_t bits = 0;
    for (const TVersionDefault& entry : VersionDefaults)
        bits |= NameBit(entry.Node);
    return bits;
}();

bool MayHaveVersionDefaults(std::string_view nodeType)
{
    return (NodeNameBits & NameBit(nodeType)) != 0;
}

/// The number type of a value and how many of them make it: one for a number, three for a vector of three.
template <class T>
struct TComponents {
    using TScalar = T;
    static constexpr size_t Count = 1;
};

template <class T>
requires requires
{
    typename T::TScalar;
}
struct TComponents<T> {
    using TScalar = typename T::TScalar;
    static constexpr size_t Count = sizeof(T) / sizeof(TScalar);
};

template <class T>
concept Numeric = std::is_arithmetic_v<typename TComponents<T>::TScalar> && !std::is_same_v<T, bool>;

/// The items that the components make; none when they do not fill whole items.
template <Numeric T>
std::vector<T> ItemsOf(std::span<const double> components)
{
    using TScalar = typename TComponents<T>::TScalar;
    constexpr size_t count = TComponents<T>::Count;
    std::vector<T> items;
    if (components.size() % count != 0)
        return items;
    for (size_t first = 0; first < components.size(); first += count) {
        std::array<TScalar, count> scalars;
        for (size_t index = 0; index < count; ++index)
            scalars[index] = static_cast<TScalar>(components[first + index]);
        items.push_back(std::bit_cast<T>(scalars));
    }
    return items;
}

/// A vector, or a matrix, of numbers.
template <class T>
concept Vector = Numeric<T> && requires
{
    typename T::TScalar;
};

template <class TField>
concept VectorField = Vector<typename TField::TValue>;

template <class TField>
concept NumberListField = Numeric<typename TField::TItem>;

bool Holds(const TX3DField& field, const TVersionDefault& value)
{
    if (const auto* number = field.As<TSFFloat>())
        return number->Value() == static_cast<float>(value.Number);
    if (const auto* time = field.As<TSFTime>())
        return time->Value() == value.Number;
    if (const auto* integer = field.As<TSFInt32>())
        return integer->Value() == static_cast<int32_t>(value.Number);
    if (const auto* flag = field.As<TSFBool>())
        return flag->Value() == (value.Number != 0);
    if (const auto* word = field.As<TSFString>())
        return value.Words.size() == 1 && word->Value() == value.Words.front();
    if (const auto* words = field.As<TMFString>())
        return std::ranges::equal(words->Items(), value.Words);
    return VisitField(field, [&]<class TField>(const TField& typed) {
        if constexpr (VectorField<TField>) {
            const auto items = ItemsOf<typename TField::TValue>(value.Components);
            return items.size() == 1 && typed.Value() == items.front();
        } else if constexpr (NumberListField<TField>) {
            return std::ranges::equal(typed.Items(), ItemsOf<typename TField::TItem>(value.Components));
        } else {
            return false;
        }
    });
}

void Assign(TX3DField& field, const TVersionDefault& value)
{
    if (auto* number = field.As<TSFFloat>())
        number->SetValue(static_cast<float>(value.Number));
    else if (auto* time = field.As<TSFTime>())
        time->SetValue(value.Number);
    else if (auto* integer = field.As<TSFInt32>())
        integer->SetValue(static_cast<int32_t>(value.Number));
    else if (auto* flag = field.As<TSFBool>())
        flag->SetValue(value.Number != 0);
    else if (auto* word = field.As<TSFString>())
        word->SetValue(value.Words.front());
    else if (auto* words = field.As<TMFString>())
        words->SetValue({value.Words.begin(), value.Words.end()});
    else
        VisitField(field, [&]<class TField>(TField& typed) {
            if constexpr (VectorField<TField>) {
                if (const auto items = ItemsOf<typename TField::TValue>(value.Components); items.size() == 1)
                    typed.SetValue(items.front());
            } else if constexpr (NumberListField<TField>) {
                typed.SetValue(ItemsOf<typename TField::TItem>(value.Components));
            }
        });
}

} // namespace

std::span<const TVersionDefault> VersionDefaultsOf(const TNodeClass& nodeClass, const TX3DVersion& version)
{
    if (!MayHaveVersionDefaults(nodeClass.X3DType))
        return {};
    const auto isOfNode = [&](const TVersionDefault& entry) {
        return entry.Node == nodeClass.X3DType && entry.Since <= version && version < entry.Until;
    };
    const auto first = std::ranges::find_if(VersionDefaults, isOfNode);
    if (first == std::ranges::end(VersionDefaults) || !nodeClass.ForVRMLVersion(version))
        return {};
    return {first, std::find_if_not(first, std::ranges::end(VersionDefaults), isOfNode)};
}

void ApplyVersionDefaults(TX3DNode& node, const TX3DVersion& version)
{
    for (const TVersionDefault& entry : VersionDefaultsOf(node.Class(), version))
        if (TX3DField* field = entry.Read ? node.FindField(entry.Field) : nullptr)
            Assign(*field, entry);
}

bool IsImpliedInVersion(const TX3DField& field, std::span<const TVersionDefault> defaults)
{
    const auto own = std::ranges::find(defaults, field.X3DName(), &TVersionDefault::Field);
    if (own == defaults.end())
        return field.EqualsDefaultValue();
    return own->Read && Holds(field, *own);
}

} // namespace tarn
