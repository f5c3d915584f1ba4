#pragma once

#include <compare>
#include <string_view>

namespace tarn {

/// Version of a file: Inventor is 0.0, VRML 1.0 is 1.0, VRML 97 is 2.0, and X3D starts at 3.0.
struct TX3DVersion {
    int Major = 0;
    int Minor = 0;

    friend constexpr auto operator<=>(const TX3DVersion&, const TX3DVersion&) = default;
};

/// The category of the messages about a model of the version: a VRML 1.0 or Inventor model is no X3D, and its
/// messages say "VRML/X3D", as those of the classic reader do.
constexpr std::string_view MessagesCategory(const TX3DVersion& version)
{
    return version.Major <= 1 ? "VRML/X3D" : "X3D";
}

/// For a file that does not say its version, and for a graph that comes from no X3D file.
constexpr TX3DVersion DefaultX3DVersion{4, 1};

/// Whether the converters of other formats may use fields and nodes that the X3D standard lacks, and the writers the
/// fields of them.
inline bool X3DExtensions = true;

} // namespace tarn
