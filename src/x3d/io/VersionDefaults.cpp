#include "x3d/io/VersionDefaults.h"

#include "x3d/fields/MultipleFields.h"
#include "x3d/fields/SingleFields.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/NodeClass.h"

#include <algorithm>
#include <limits>

namespace tarn {
namespace {

constexpr TX3DVersion Vrml97{2, 0};
constexpr TX3DVersion X3D3{3, 0};
constexpr TX3DVersion X3D4{4, 0};
constexpr TX3DVersion Later{std::numeric_limits<int>::max(), 0};

// As the standard writes them, so that a file that gives these values explicitly holds the defaults. A beam as wide
// as a right angle is written a little narrower, where the standard's largest angle is 1.570796 and the float
// nearest to that exceeds it.
constexpr float RightAngle = 1.570796f;
constexpr float RightAngleWithin = 1.5707959f;
constexpr float HalfRightAngle = 0.785398f;

constexpr std::string_view WalkFirst[] = {"WALK", "ANY"};
constexpr std::string_view Fastest[] = {"FASTEST"};

/// The program takes for a SpotLight the cone of a soft 45 degrees, which neither standard does; VRML 97 lets its
/// viewer walk by default; before X3D 4 a light of an inlined file lit the whole world, which an Inline must say
/// since; the standard's followers start with 3 filters of 0.3 seconds or a chase of 1 second, its projectors reach
/// the whole world and its motions wait to be enabled. The program draws the quickest texture filter with the nearest
/// pixel, so a texture that leaves its filters out keeps the program's smoother default, and the writer says so. The
/// entries of one node and version stand together.
constexpr TVersionDefault VersionDefaults[] = {
    {"ColorDamper", "order", X3D3, Later, 3},
    {"ColorDamper", "tau", X3D3, Later, 0.3},
    {"CoordinateDamper", "order", X3D3, Later, 3},
    {"CoordinateDamper", "tau", X3D3, Later, 0.3},
    {"HAnimMotion", "enabled", X3D4, Later, 0},
    {"Inline", "global", Vrml97, X3D4, 1},
    {"NavigationInfo", "type", Vrml97, X3D3, 0, WalkFirst},
    {"OrientationChaser", "duration", X3D3, Later, 1},
    {"OrientationDamper", "order", X3D3, Later, 3},
    {"OrientationDamper", "tau", X3D3, Later, 0.3},
    {"PositionChaser", "duration", X3D3, Later, 1},
    {"PositionChaser2D", "duration", X3D3, Later, 1},
    {"PositionDamper", "order", X3D3, Later, 3},
    {"PositionDamper", "tau", X3D3, Later, 0.3},
    {"PositionDamper2D", "order", X3D3, Later, 3},
    {"PositionDamper2D", "tau", X3D3, Later, 0.3},
    {"ScalarChaser", "duration", X3D3, Later, 1},
    {"SpotLight", "beamWidth", Vrml97, X3D3, RightAngleWithin},
    {"SpotLight", "beamWidth", X3D3, Later, HalfRightAngle},
    {"SpotLight", "cutOffAngle", X3D3, Later, RightAngle},
    {"TexCoordDamper2D", "order", X3D3, Later, 3},
    {"TexCoordDamper2D", "tau", X3D3, Later, 0.3},
    {"TextureProjector", "global", X3D4, Later, 1},
    {"TextureProjectorParallel", "global", X3D4, Later, 1},
    {"TextureProperties", "magnificationFilter", X3D3, Later, 0, Fastest, false},
    {"TextureProperties", "minificationFilter", X3D3, Later, 0, Fastest, false},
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
    return false;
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
    return own != defaults.end() ? Holds(field, *own) : field.EqualsDefaultValue();
}

} // namespace tarn
