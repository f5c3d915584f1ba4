#pragma once

#include "math/FaceCheck.h"
#include "math/NonFinite.h"
#include "x3d/graph/NodePtr.h"

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Pieces of graph that several importers make alike.

namespace tarn {

class TAbstractGeometryNode;
class TAppearanceNode;
class TShapeNode;
class TX3DRootNode;

/// Edges flatter than this, in radians, are smoothed in a mesh that brings no normals.
constexpr float NiceCreaseAngle = 0.5f;

/// The specular exponent that a shininess of 1 stands for.
constexpr float MaxSpecularExponent = 128;

/// The shininess of a specular exponent. X3D allows no shininess above 1, and a larger exponent looks no sharper here:
/// the renderer stops the exponent at the largest one anyway.
float ShininessOfExponent(float exponent);

/// An empty root that is saved as the newest X3D version.
TNodePtr<TX3DRootNode> MakeImportedRoot(std::string_view baseUrl = {});

/// How the model at `modelUrl` names the resource at `url`: relative to the model where both are local files, so that
/// a converted model moved with its resources still finds them; else `url` as it is.
std::string UrlFromModel(std::string_view modelUrl, std::string_view url);

/// An Appearance with a default Material.
TNodePtr<TAppearanceNode> MakeDefaultAppearance();

TNodePtr<TShapeNode> MakeShape(TAbstractGeometryNode& geometry, TAppearanceNode& appearance);

/// The first `named` of `names`, each in quotes, and how many more there are: "\"a\", \"b\" and 3 more".
std::string QuotedNames(const std::vector<std::string>& names, size_t named);

/// Interpolator keys 0, 1/count, 2/count and so on, short of 1: one for each of `count` frames that are shown for
/// equal times.
std::vector<float> EvenKeys(size_t count);

// Faces that name points, texture coordinates, normals or colours that the file does not have: every reader checks
// them with TFaceCheck, and tells of what it left out with WarnOfFacesLeftOut, in the one wording that all share.
// Both are in math/FaceCheck.h, as the X3D geometry follows the same rule.

} // namespace tarn
