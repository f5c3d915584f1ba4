#pragma once

#include "math/Projection.h"
#include "x3d/graph/NodePtr.h"

#include <numbers>
#include <string>

// A camera as new nodes, or as text to paste into a file.

namespace tarn {

class TAbstractChildNode;
class TAbstractViewpointNode;
class TNavigationInfoNode;
struct TBox3D;

enum class TX3DCameraVersion { cvVrml1_Inventor, cvVrml2_X3d };

struct TCameraNodes {
    /// What goes into a graph: the viewpoint itself, or a group that tilts it to follow gravity.
    TNodePtr<TAbstractChildNode> Top;
    TNodePtr<TAbstractViewpointNode> Viewpoint;
};

struct TMakeX3DViewpoint {
    static constexpr float DefaultFieldOfView = std::numbers::pi_v<float> / 4;

    TX3DCameraVersion Version = TX3DCameraVersion::cvVrml2_X3d;
    /// The encoding of the text.
    bool Xml = true;

    TVector3 Position = {0, 0, 10};
    TVector3 Direction = {0, 0, -1};
    TVector3 Up = {0, 1, 0};
    TVector3 GravityUp = {0, 1, 0};
    TVector3 CenterOfRotation = {};
    bool AutoCenterOfRotation = false;
    /// In radians.
    float PerspectiveFieldOfView = DefaultFieldOfView;

    /// The text and the nodes describe a perspective camera whatever these two say.
    TProjectionType ProjectionType = TProjectionType::ptPerspective;
    TFloatRectangle OrthographicFieldOfView = {0, 0, -1, -1};

    /// A comment with the camera's vectors, then the nodes.
    std::string ToString() const;
    TCameraNodes ToNode() const;
};

TCameraNodes MakeCameraNode(TX3DCameraVersion version, std::string_view baseUrl, const TVector3& position,
                            const TVector3& direction, const TVector3& up, const TVector3& gravityUp);

/// Looks at the whole box along an axis, 0 to 2, as `CameraViewpointForWholeScene` does.
TNodePtr<TAbstractChildNode> CameraNodeForWholeScene(TX3DCameraVersion version, std::string_view baseUrl,
                                                     const TBox3D& box, int wantedDirection, int wantedUp,
                                                     bool wantedDirectionPositive, bool wantedUpPositive);

/// Throws for VRML 1.0, which has no such node.
TNodePtr<TNavigationInfoNode> MakeCameraNavNode(TX3DCameraVersion version, std::string_view baseUrl,
                                                std::string_view navigationType, float walkSpeed, float visibilityLimit,
                                                const TVector3& avatarSize, bool headlightOn);

} // namespace tarn
