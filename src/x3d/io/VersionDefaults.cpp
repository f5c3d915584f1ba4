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

/// The program takes for a SpotLight the cone of a soft 45 degrees, which neither standard does; VRML 97 lets its
/// viewer walk by default; and before X3D 4 a light of an inlined file lit the whole world, which an Inline must say
/// since. The entries of one node and version stand together.
constexpr TVersionDefault VersionDefaults[] = {
    {"Inline", "global", Vrml97, X3D4, 1},
    {"NavigationInfo", "type", Vrml97, X3D3, 0, WalkFirst},
    {"SpotLight", "beamWidth", Vrml97, X3D3, RightAngleWithin},
    {"SpotLight", "beamWidth", X3D3, Later, HalfRightAngle},
    {"SpotLight", "cutOffAngle", X3D3, Later, RightAngle},
};

/// The lengths and the first letters of the names of those nodes, which rule out nearly every node at once.
constexpr uint64_t NodeNameLengths = [] {
    uint64_t lengths = 0;
    for (const TVersionDefault& entry : VersionDefaults)
        lengths |= uint64_t{1} << entry.Node.size();
    return lengths;
}();
constexpr uint64_t NodeNameStarts = [] {
    uint64_t letters = 0;
    for (const TVersionDefault& entry : VersionDefaults)
        letters |= uint64_t{1} << (entry.Node.front() - 'A');
    return letters;
}();

bool MayHaveVersionDefaults(std::string_view nodeType)
{
    const size_t length = nodeType.size();
    const auto start = static_cast<unsigned>(nodeType.empty() ? 0 : nodeType.front() - 'A');
    return length < 64 && (NodeNameLengths >> length & 1) && start < 64 && (NodeNameStarts >> start & 1);
}

bool Holds(const TX3DField& field, const TVersionDefault& value)
{
    if (const auto* number = field.As<TSFFloat>())
        return number->Value() == value.Number;
    if (const auto* flag = field.As<TSFBool>())
        return flag->Value() == (value.Number != 0);
    if (const auto* words = field.As<TMFString>())
        return std::ranges::equal(words->Items(), value.Words);
    return false;
}

void Assign(TX3DField& field, const TVersionDefault& value)
{
    if (auto* number = field.As<TSFFloat>())
        number->SetValue(value.Number);
    else if (auto* flag = field.As<TSFBool>())
        flag->SetValue(value.Number != 0);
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
        if (TX3DField* field = node.FindField(entry.Field))
            Assign(*field, entry);
}

bool IsImpliedInVersion(const TX3DField& field, std::span<const TVersionDefault> defaults)
{
    const auto own = std::ranges::find(defaults, field.X3DName(), &TVersionDefault::Field);
    return own != defaults.end() ? Holds(field, *own) : field.EqualsDefaultValue();
}

} // namespace tarn
