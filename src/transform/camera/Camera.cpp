/*
 * Turns the settings and the world view of a camera into a projection, a frustum and rays, and
 * moves the camera smoothly between views. InternalProjection does more than return a result: it
 * also stores the effective values in the camera and its two subcomponents. Animation and old
 * designs both end in SetWorldView, so they report changes in the same way as a direct move. In
 * design mode a camera can carry a gizmo, a transient child whose lines are refreshed from the
 * camera before it is drawn.
 */
#include "transform/camera/Camera.h"

#include "base/ApplicationProperties.h"
#include "math/RaysWindow.h"
#include "math/persistent/ValueProperties.h"
#include "math/persistent/ValueSerialization.h"
#include "transform/camera/CameraGizmo.h"

namespace tarn {
namespace {

bool SameView(const TViewVectors& a, const TViewVectors& b)
{
    return Equals(a.Translation, b.Translation) && Equals(a.Direction, b.Direction) && Equals(a.Up, b.Up);
}

/// Halfway between opposite directions there is none, so the end one stands in.
TVector3 LerpDirection(float fraction, const TVector3& begin, const TVector3& end)
{
    // The mix runs along a straight line, so a turn is not even: a quarter of the way from (1, 0,
    // 0) to (0, 1, 0) gives (0.75, 0.25, 0), about 18 degrees instead of 22.5.
    const TVector3 direction = Lerp(fraction, begin, end);
    return direction.IsZero() ? end : direction;
}

} // namespace

struct TTarnCamera::TGizmo {
    // Observed, not owned, so it is checked before use in RefreshGizmo.
    TObserver<TTarnTransform> Transform;
    decltype(TCameraGizmo::SetLines) SetLines;
    // The lines last handed to SetLines, kept to tell whether new ones differ.
    std::vector<TVector3> ShownLines;
};

const TComponentClass& TTarnCamera::StaticClass()
{
    using T = TTarnCamera;
    static const auto description = DescribeComponent<T, TTarnTransform>({
        Property<&T::ProjectionNear, &T::SetProjectionNear>("ProjectionNear").WithDefault(0).Basic(),
        Property<&T::ProjectionFar, &T::SetProjectionFar>("ProjectionFar").WithDefault(0).Basic(),
        Property<&T::ProjectionType, &T::SetProjectionType>("ProjectionType")
            .WithDefault(TProjectionType::ptPerspective)
            .Basic(),
        SubComponentProperty<&T::Perspective>("Perspective").Basic(),
        SubComponentProperty<&T::Orthographic>("Orthographic").Basic(),
        VectorProperty<&T::GravityUp, &T::SetGravityUp>("GravityUpPersistent", DefaultCameraUp).Basic(),
    });
    return description;
}

TTarnCamera::TTarnCamera(TGizmoUse gizmoUse)
    : FPerspective(CreateSubComponent<TTarnPerspective>("Perspective", *this)),
      FOrthographic(CreateSubComponent<TTarnOrthographic>("Orthographic", *this))
{
    // The conversions between rotation and view vectors read Orientation, so it is set before the
    // gizmo or anybody else asks for the view.
    Orientation = TOrientationType::otUpYDirectionMinusZ;
    if (gizmoUse == TGizmoUse::InDesignMode && TarnDesignMode() && CameraGizmoFactory)
        CreateGizmo();
}

TTarnCamera::~TTarnCamera()
{
    // Runs while the camera is still whole: once this body ends its members are destroyed and
    // virtual calls no longer reach its overrides.
    BeginDestruction();
}

void TTarnCamera::Init(const TViewVectors& worldView, const TVector3& gravityUp)
{
    SetWorldView(worldView);
    SetGravityUp(gravityUp);
}

void TTarnCamera::Assign(const TTarnCamera& source)
{
    // Copies the place within the parent, not in the world, so cameras under different parents may
    // end up in different places. Scale, children and a running animation are not copied.
    SetTranslation(source.Translation());
    SetRotation(source.Rotation());
    SetGravityUp(source.FGravityUp);
    SetProjectionNear(source.FProjectionNear);
    SetProjectionFar(source.FProjectionFar);
    SetProjectionType(source.FProjectionType);
    FPerspective.SetFieldOfView(source.FPerspective.FieldOfView());
    FPerspective.SetFieldOfViewAxis(source.FPerspective.FieldOfViewAxis());
    FOrthographic.SetOrigin(source.FOrthographic.Origin());
    FOrthographic.SetWidth(source.FOrthographic.Width());
    FOrthographic.SetHeight(source.FOrthographic.Height());
}

void TTarnCamera::SetProjectionType(TProjectionType type)
{
    // Refused before anything is stored, so the former type stays in force.
    if (type == TProjectionType::ptFrustum)
        throw EError("The projection of a camera must be ptOrthographic or ptPerspective");
    SetParameter(FProjectionType, type);
}

void TTarnCamera::InternalSetEffectiveProjection(float nearDistance, float farDistance)
{
    FEffectiveNear = nearDistance;
    FEffectiveFar = farDistance;
}

TProjection TTarnCamera::InternalProjection(const TBox3DEvent& boxWithoutGizmos, const TBox3DEvent& boxWithGizmos,
                                            float viewportWidth, float viewportHeight)
{
    // Our own gizmo reaches to the clipping distances, and would push them further in every frame.
    const TClipDistances clip = ClipDistances(FGizmo ? boxWithoutGizmos : boxWithGizmos);

    TProjection projection;
    projection.ProjectionType = FProjectionType;
    // Angles and dimensions are both computed whatever the projection type, so the effective
    // values of both subcomponents stay current.
    projection.PerspectiveAnglesRad =
        InternalFieldOfView(FPerspective.FieldOfView(), FPerspective.FieldOfViewAxis(), viewportWidth, viewportHeight);
    projection.Dimensions = FOrthographic.Dimensions(viewportWidth, viewportHeight);
    projection.ProjectionNear = clip.Near;
    projection.ProjectionFar = clip.Far;

    FPerspective.InternalSetEffectiveFieldOfView(projection.PerspectiveAnglesRad);
    FOrthographic.InternalSetEffectiveRect(projection.Dimensions);
    InternalSetEffectiveProjection(clip.Near, clip.Far);
    return projection;
}

TTarnCamera::TClipDistances TTarnCamera::ClipDistances(const TBox3DEvent& worldBox) const
{
    // The box is not asked for here. A near distance of 0 or less falls back to the default, and a
    // negative far distance becomes 0, which stands for no far plane.
    if (FProjectionType != TProjectionType::ptOrthographic)
        return {FProjectionNear > 0 ? FProjectionNear : DefaultProjectionNear, std::max(FProjectionFar, 0.0f)};

    // An orthographic near distance may be negative, so just 0 means automatic. With both
    // distances given, the box is not computed at all.
    if (FProjectionNear != 0 && FProjectionFar > 0)
        return {FProjectionNear, FProjectionFar};

    // One given distance is kept and the other filled in: near 2 and far 0 with an empty box,
    // whose automatic distances are -10 and 10, give 2 and 10.
    const TClipDistances automatic = DistancesAround(worldBox());
    return {FProjectionNear != 0 ? FProjectionNear : automatic.Near,
            FProjectionFar > 0 ? FProjectionFar : automatic.Far};
}

TTarnCamera::TClipDistances TTarnCamera::DistancesAround(const TBox3D& box) const
{
    if (box.IsEmpty())
        return {-10, 10};

    const TViewVectors view = WorldView();
    // Distances are signed along the view direction. A box from 5 to 19 gives near 4 and far 20 +
    // 2 = 22; one from -30 to -21 gives near -31 and far -20 + 2 = -18.
    const auto [nearest, farthest] = box.DirectionDistances(view.Translation, view.Direction);
    // The margin grows away from the box also when all of it is behind the camera, where distances are negative.
    return {nearest - 1, farthest + 1 + 0.1f * std::abs(farthest + 1)};
}

TMatrix4 TTarnCamera::MatrixInverse() const
{
    if (const std::optional<TMatrix4> inverse = Matrix().TryInverse())
        return *inverse;
    throw EError("Cannot invert camera matrix, possibly it contains scaling to zero");
}

void TTarnCamera::SetProjectionMatrix(const TMatrix4& matrix)
{
    FProjectionMatrix = matrix;
    // Built from the pose at this moment, so after a move the frustum is stale until the matrix is
    // set again.
    FFrustum = TFrustum(matrix, Matrix());
}

TRay TTarnCamera::CustomRay(const TFloatRectangle& viewportRect, const TVector2& windowPosition,
                            const TProjection& projection) const
{
    const TViewVectors view = WorldView();
    // The position is taken relative to the corner of the viewport: with Left at 100, a window X
    // of 150 becomes 50. The ray is in world space, as the view is.
    return PrimaryRay(windowPosition.X - viewportRect.Left, windowPosition.Y - viewportRect.Bottom, viewportRect.Width,
                      viewportRect.Height, view.Translation, view.Direction, view.Up, projection);
}

void TTarnCamera::AnimateTo(const TViewVectors& worldView, double seconds)
{
    // Starts from the current view, so a call during an animation replaces it without a jump.
    // Asking for the view the camera already has cancels the animation.
    const TViewVectors begin = WorldView();
    if (SameView(begin, worldView))
        FAnimation.reset();
    else
        FAnimation = TAnimation{begin, worldView, seconds};
}

TRemoveType TTarnCamera::Update(float secondsPassed)
{
    // The animation comes after the behaviors and gravity of the base class, so its view overrides
    // where they put the camera.
    const TRemoveType removeMe = TTarnTransform::Update(secondsPassed);
    if (FAnimation)
        Animate(secondsPassed);
    return removeMe;
}

void TTarnCamera::Animate(float secondsPassed)
{
    FAnimation->Elapsed += secondsPassed;
    // A copy, taken after the time is added. The end view is still needed after the reset below
    // has destroyed the animation.
    const auto [begin, end, duration, elapsed] = *FAnimation;
    // A duration of 0 or less goes straight to the end view, which also keeps the division below
    // from dividing by zero.
    if (elapsed > duration || duration <= 0) {
        // Reset before the view is set, because that can call InternalOnCameraChanged; an
        // animation started from there would otherwise be thrown away.
        FAnimation.reset();
        return SetWorldView(end);
    }

    // With a duration of 2 seconds and 0.5 elapsed this is 0.25. It does not exceed 1, as a longer
    // elapsed time has returned above.
    const auto fraction = static_cast<float>(elapsed / duration);
    SetWorldView({Lerp(fraction, begin.Translation, end.Translation),
                  LerpDirection(fraction, begin.Direction, end.Direction), LerpDirection(fraction, begin.Up, end.Up)});
}

void TTarnCamera::VisibleChangeHere(TVisibleChanges changes)
{
    TTarnTransform::VisibleChangeHere(changes);
    // A single SetWorldView may get here several times, once for each part of the placement that
    // changes, so the callback can see a view that is half applied.
    if (changes.Contains(TVisibleChange::vcVisibleGeometry) && InternalOnCameraChanged)
        InternalOnCameraChanged(*this);
}

void TTarnCamera::CustomSerialization(TSerializationProcess& process)
{
    TTarnTransform::CustomSerialization(process);

    // Only old designs have these.
    constexpr TViewVectors atRest{{}, DefaultCameraDirection, DefaultCameraUp};
    // Fields that a design lacks stay at rest. If all three do, the pose loaded by the base class
    // is left alone; otherwise the old fields replace it.
    TViewVectors initial = atRest;
    ReadWriteVector(process, "InitialPositionPersistent", initial.Translation, atRest.Translation, false);
    ReadWriteVector(process, "InitialDirectionPersistent", initial.Direction, atRest.Direction, false);
    ReadWriteVector(process, "InitialUpPersistent", initial.Up, atRest.Up, false);
    if (initial != atRest)
        SetWorldView(initial);
}

void TTarnCamera::DesignerInfo(std::vector<std::string>& lines) const
{
    TTarnTransform::DesignerInfo(lines);
    lines.push_back(FormatDot("EffectiveProjectionNear: {:.2f}", EffectiveProjectionNear()));
    lines.push_back(FormatDot("EffectiveProjectionFar: {:.2f}{}", EffectiveProjectionFar(),
                              EffectiveProjectionFar() == 0 ? " (infinity: no far clipping plane)" : ""));
}

void TTarnCamera::LocalRender(TRenderParams& params)
{
    if (FGizmo && params.ProjectionBoxWithoutGizmos) {
        // Called for the effective values it stores, so the result is dropped. They must be
        // current before the lines are made, and the lines before the children, the gizmo among
        // them, are drawn.
        InternalProjection(params.ProjectionBoxWithoutGizmos, params.ProjectionBoxWithGizmos,
                           params.ProjectionViewportWidth, params.ProjectionViewportHeight);
        RefreshGizmo();
    }
    TTarnTransform::LocalRender(params);
}

void TTarnCamera::CreateGizmo()
{
    TCameraGizmo made = CameraGizmoFactory();
    TTarnTransform& transform = Adopt(std::move(made.Transform));
    transform.SetTransient();
    // Keeps a scaled camera from stretching the gizmo: InLocalSpace strips the inherited scale.
    transform.InternalIgnoreParentScale = true;

    FGizmo = std::make_unique<TGizmo>(TGizmo{TObserver(&transform), std::move(made.SetLines), {}});
    // Gives the gizmo its lines before it joins the children.
    RefreshGizmo();
    Add(transform);
}

void TTarnCamera::RefreshGizmo()
{
    std::vector<TVector3> lines = CameraGizmoLines(*this);
    // Does nothing when the gizmo's transform is gone, and spares setting the lines again in
    // frames where they have not changed.
    if (FGizmo->Transform && lines != FGizmo->ShownLines) {
        FGizmo->ShownLines = std::move(lines);
        FGizmo->SetLines(FGizmo->ShownLines);
    }
}

} // namespace tarn
