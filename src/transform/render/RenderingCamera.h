#pragma once

#include "base/Delegate.h"
#include "math/Frustum.h"
#include "math/TransformMatrices.h"

namespace tarn {

class TTarnCamera;

enum class TRenderTarget { rtScreen, rfRenderedTexture, rtCubeMapEnvironment, rtShadowMap, rtVarianceShadowMap };

/// The camera as one rendering of the world sees it.
class TRenderingCamera {
public:
    TRenderTarget Target = TRenderTarget::rtScreen;
    /// Null when the view is not that of a camera component.
    TTarnCamera* Camera = nullptr;
    /// Both in world space.
    TViewVectors View;
    TFrustum Frustum;
    /// Set for backgrounds, which turn with the camera and never come nearer.
    bool RotationOnly = false;

    void FromCameraObject(TTarnCamera& camera);
    void FromViewVectors(const TViewVectors& view, const TMatrix4& projectionMatrix);

    /// Copies all but Camera and View.
    void Assign(const TRenderingCamera& source);

    const TMatrix4& Matrix() const { return FMatrix; }
    const TMatrix4& RotationMatrix() const { return FRotationMatrix; }
    const TMatrix4& CurrentMatrix() const { return RotationOnly ? FRotationMatrix : FMatrix; }

    /// Made on first use; the identity, with a note in the log, when there is no inverse.
    const TMatrix4& InverseMatrix() const;
    const TMatrix4& RotationInverseMatrix() const;

    TMatrix3 RotationMatrix3() const { return FRotationMatrix.UpperLeft(); }
    TMatrix3 RotationInverseMatrix3() const { return RotationInverseMatrix().UpperLeft(); }

private:
    void SetView(const TViewVectors& view);

    TMatrix4 FMatrix = TMatrix4::Identity();
    TMatrix4 FRotationMatrix = TMatrix4::Identity();
    mutable std::optional<TMatrix4> FInverseMatrix;
    mutable std::optional<TMatrix4> FRotationInverseMatrix;
};

/// Renders the whole world as the given camera sees it.
using TRenderFromViewFunction = TDelegate<void(TRenderingCamera&)>;

} // namespace tarn
