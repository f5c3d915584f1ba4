#pragma once

#include "math/Frustum.h"
#include "math/Projection.h"
#include "math/Ray.h"
#include "transform/Transform.h"
#include "transform/camera/Orthographic.h"
#include "transform/camera/Perspective.h"
#include "transform/render/RenderParams.h"

namespace tarn {

/// The transform from which a viewport looks at its world: along -Z with +Y up, until it is rotated.
class TTarnCamera : public TTarnTransform {
    TARN_COMPONENT

    enum class TGizmoUse { InDesignMode, Never };

    /// The near distance of a perspective projection that was given none.
    static constexpr float DefaultProjectionNear = 0.06f;

    explicit TTarnCamera(TGizmoUse gizmoUse = TGizmoUse::InDesignMode);
    ~TTarnCamera() override;

    void Init(const TViewVectors& worldView, const TVector3& gravityUp);

    /// Copies the translation, the rotation and what a design saves of the projection.
    void Assign(const TTarnCamera& source);

    /// Up for walking and falling, in world space. It is stored normalized.
    TVector3 GravityUp() const { return FGravityUp; }
    void SetGravityUp(const TVector3& up) { FGravityUp = up.Normalize(); }

    TProjectionType ProjectionType() const { return FProjectionType; }
    /// Raises EError for ptFrustum, for which a camera has no settings.
    void SetProjectionType(TProjectionType type);
    TTarnPerspective& Perspective() const { return FPerspective; }
    TTarnOrthographic& Orthographic() const { return FOrthographic; }

    /// The clipping distances; 0 has them chosen automatically. Only an orthographic near distance may be negative.
    float ProjectionNear() const { return FProjectionNear; }
    void SetProjectionNear(float distance) { SetParameter(FProjectionNear, distance); }
    float ProjectionFar() const { return FProjectionFar; }
    void SetProjectionFar(float distance) { SetParameter(FProjectionFar, distance); }

    /// Those of the last projection, or the given ones before the first. A far distance of 0 is infinite.
    float EffectiveProjectionNear() const { return FEffectiveNear != 0 ? FEffectiveNear : FProjectionNear; }
    float EffectiveProjectionFar() const { return FEffectiveFar != 0 ? FEffectiveFar : FProjectionFar; }
    void InternalSetEffectiveProjection(float nearDistance, float farDistance);

    /// Fills in all that is automatic, and remembers the effective values. The callbacks give the box of the world.
    virtual TProjection InternalProjection(const TBox3DEvent& boxWithoutGizmos, const TBox3DEvent& boxWithGizmos,
                                           float viewportWidth, float viewportHeight);

    /// From the world to the space of the eye.
    TMatrix4 Matrix() const { return WorldView().Matrix(); }
    TMatrix4 RotationMatrix() const { return WorldView().RotationMatrix(); }
    /// Raises EError when there is none.
    TMatrix4 MatrixInverse() const;

    /// Set by the viewport. The frustum, in world space, is that of the moment when it was set.
    const TMatrix4& ProjectionMatrix() const { return FProjectionMatrix; }
    void SetProjectionMatrix(const TMatrix4& matrix);
    const TFrustum& Frustum() const { return FFrustum; }

    /// The ray, in world space, through a position of the window.
    TRay CustomRay(const TFloatRectangle& viewportRect, const TVector2& windowPosition,
                   const TProjection& projection) const;

    /// Glides to another view during the next updates.
    void AnimateTo(const TViewVectors& worldView, double seconds);
    void AnimateTo(const TTarnCamera& other, double seconds) { AnimateTo(other.WorldView(), seconds); }
    bool Animation() const { return FAnimation.has_value(); }

    /// Called after every change of the view or the projection.
    TNotifyEvent InternalOnCameraChanged;
    /// Scenes call these on the main camera, to reach its viewport.
    TNotifyEvent InternalOnSceneBoundViewpointChanged;
    TNotifyEvent InternalOnSceneBoundViewpointVectorsChanged;
    TNotifyEvent InternalOnSceneBoundNavigationInfoChanged;

    void VisibleParameterChange() { VisibleChangeHere(TVisibleChange::vcVisibleGeometry); }
    void VisibleChangeHere(TVisibleChanges changes) override;
    TRemoveType Update(float secondsPassed) override;
    void CustomSerialization(TSerializationProcess& process) override;
    void DesignerInfo(std::vector<std::string>& lines) const override;

protected:
    void LocalRender(TRenderParams& params) override;

private:
    friend TTarnOrthographic;
    friend TTarnPerspective;
    struct TGizmo;

    struct TAnimation {
        TViewVectors Begin;
        TViewVectors End;
        double Duration = 0;
        double Elapsed = 0;
    };

    struct TClipDistances {
        float Near = 0;
        float Far = 0;
    };

    template <class T>
    void SetParameter(T& field, const T& value)
    {
        if (std::exchange(field, value) != value)
            VisibleParameterChange();
    }

    TClipDistances ClipDistances(const TBox3DEvent& worldBox) const;
    TClipDistances DistancesAround(const TBox3D& box) const;
    void Animate(float secondsPassed);
    void CreateGizmo();
    void RefreshGizmo();

    TVector3 FGravityUp = DefaultCameraUp;
    TProjectionType FProjectionType = TProjectionType::ptPerspective;
    TTarnPerspective& FPerspective;
    TTarnOrthographic& FOrthographic;
    float FProjectionNear = 0;
    float FProjectionFar = 0;
    float FEffectiveNear = 0;
    float FEffectiveFar = 0;
    TMatrix4 FProjectionMatrix = TMatrix4::Identity();
    TFrustum FFrustum{TMatrix4::Identity()};
    std::optional<TAnimation> FAnimation;
    std::unique_ptr<TGizmo> FGizmo;
};

} // namespace tarn
