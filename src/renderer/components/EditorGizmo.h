#pragma once

#include "transform/Transform.h"
#include "x3d/graph/NodePtr.h"

#include <vector>

namespace tarn {

class TCoordinateNode;
class TShapeNode;
class TTarnBox;
class TTarnImageTransform;
class TTarnScene;
class TX3DRootNode;

/// Raised by one while a viewport measures the box of its world: gizmos then take no room in it.
inline int GizmosExcludedFromBoundingBox = 0;

/// A handle for editing an object that has no geometry of its own, such as a light or a camera: an invisible box to
/// pick it by, an icon that faces the camera, and a line drawing. The object adds it as a child in design mode. It is
/// never saved, casts no shadow, and is not drawn or hit from within a unit of it, so that a camera's own gizmo does
/// not hide the view from that camera.
class TInternalTarnEditorGizmo : public TTarnTransform {
    TARN_COMPONENT

    TInternalTarnEditorGizmo();
    ~TInternalTarnEditorGizmo() override;

    /// A shape of line segments, two points each, in the colour of gizmos.
    struct TLines {
        TNodePtr<TShapeNode> Shape;
        /// Holds the points; the caller may change them.
        TNodePtr<TCoordinateNode> Coordinates;
    };
    static TLines LinesShape(std::vector<TVector3> points = {});

    /// An empty URL shows no icon.
    void SetIconUrl(const std::string& url);

    /// Replaces the drawing.
    void LoadVisualization(TNodePtr<TX3DRootNode> root);

    /// Where the selection box sits, in the gizmo's space.
    TVector3 SelectBoxTranslation() const;
    void SetSelectBoxTranslation(const TVector3& translation);

    /// Always under an orthographic projection; otherwise when the camera is farther than one unit.
    static bool ShouldGizmoBeRendered(bool isProjectionOrthographic, const TVector3& selfPosition,
                                      const TVector3& renderingCameraPosition);

    TBox3D LocalBoundingBox() const override;

protected:
    void LocalRender(TRenderParams& params) override;
    std::optional<TRayCollision> LocalRayCollision(const TVector3& origin, const TVector3& direction,
                                                   TTriangleIgnoreFunc ignore) override;

private:
    TTarnBox& FSelect;
    TTarnImageTransform& FImage;
    TTarnScene* FScene = nullptr;
    /// As seen by the last rendering; picking has no camera of its own to ask.
    bool FLastIsProjectionOrthographic = false;
};

} // namespace tarn
