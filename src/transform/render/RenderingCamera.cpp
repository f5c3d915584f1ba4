/*
 * Fills in the camera state for one rendering, either from a camera component or from bare view
 * vectors. Both ways pass through SetView, which derives the matrices from the view, and the
 * inverses are worked out only when asked for.
 */
#include "transform/render/RenderingCamera.h"

#include "base/Log.h"
#include "transform/camera/Camera.h"

namespace tarn {
namespace {

TMatrix4 InverseOrIdentity(const TMatrix4& matrix, std::string_view matrixName)
{
    // A matrix without an inverse, such as one with a zero scale, is logged and replaced, so
    // callers need no failure path of their own.
    if (const std::optional<TMatrix4> inverse = matrix.TryInverse())
        return *inverse;

    WritelnLogMultiline("Camera", FormatDot("{} cannot be inverted, conversions between world and camera space will "
                                            "not be done. Camera matrix is: {}",
                                            matrixName, matrix.ToRawString("  ")));
    return TMatrix4::Identity();
}

} // namespace

void TRenderingCamera::FromCameraObject(TTarnCamera& camera)
{
    Camera = &camera;
    SetView(camera.WorldView());
    Frustum = camera.Frustum();
}

void TRenderingCamera::FromViewVectors(const TViewVectors& view, const TMatrix4& projectionMatrix)
{
    Camera = nullptr;
    SetView(view);
    // The frustum is built from FMatrix, so SetView has to run first.
    Frustum = TFrustum(projectionMatrix, FMatrix);
}

void TRenderingCamera::Assign(const TRenderingCamera& source)
{
    TRenderingCamera copy = source;
    copy.Camera = Camera;
    copy.View = View;
    *this = copy;
}

const TMatrix4& TRenderingCamera::InverseMatrix() const
{
    // The fallback identity is cached as well, so a bad matrix is logged once for each view and
    // not at each call.
    if (!FInverseMatrix)
        FInverseMatrix = InverseOrIdentity(FMatrix, "Camera matrix");
    return *FInverseMatrix;
}

const TMatrix4& TRenderingCamera::RotationInverseMatrix() const
{
    if (!FRotationInverseMatrix)
        FRotationInverseMatrix = InverseOrIdentity(FRotationMatrix, "Camera rotation matrix");
    return *FRotationInverseMatrix;
}

void TRenderingCamera::SetView(const TViewVectors& view)
{
    View = view;
    FMatrix = view.Matrix();
    FRotationMatrix = view.RotationMatrix();
    // The cached inverses belong to the previous matrices and would otherwise be returned for the
    // new view.
    FInverseMatrix.reset();
    FRotationInverseMatrix.reset();
}

} // namespace tarn
