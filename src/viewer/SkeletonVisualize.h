#pragma once

#include "x3d/fields/SingleFields.h"
#include "x3d/graph/NodePtr.h"

#include <cstdint>
#include <string>

namespace tarn {

class TAppearanceNode;
class TFontStyleNode;
class TShapeNode;
class TTarnSceneCore;
class TTransformNode;
class TX3DNode;

/// Shows the skeletons of a loaded model: its skins become half transparent, and each joint gets a sphere with its
/// name, which follows the joint's centre. The graph keeps these until it is loaded again; a joint that has its marker
/// is marked in its metadata, so a second run gives it none.
class TSkeletonVisualize {
public:
    /// The diameter of the spheres, and the font size of the names, in the coordinates of the joints; set before a run.
    float JointVisualizationSize = 1;

    /// Of the runs so far: the humanoids or skins, and the joints given a marker.
    uint32_t SkinsProcessed = 0;
    uint32_t JointsProcessed = 0;

    /// The joints of every H-Anim humanoid, whether it is active or not.
    void VisualizeAllHumanoids(TTarnSceneCore& scene);
    /// The Transform joints of every Skin node.
    void VisualizeAllSkins(TTarnSceneCore& scene);

private:
    /// Makes the shared sphere and font, and runs the edit within one schedule of changes.
    template <class TEdit>
    void Run(TTarnSceneCore& scene, TEdit edit);
    /// A Transform at the centre, named after the joint, with the label and the sphere; a route keeps it at the centre.
    TNodePtr<TTransformNode> JointMarker(TX3DNode& joint, TSFVec3f& center, const std::string& label);

    TNodePtr<TShapeNode> FSphereShape;
    TNodePtr<TFontStyleNode> FFontStyle;
};

} // namespace tarn
