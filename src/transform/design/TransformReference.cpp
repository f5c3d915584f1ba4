/*
 * Shows a transform a second time by adding it to a transient wrapper, whose own placement undoes
 * as much of the reference's transformation as ReferenceTransformation asks. SetReference checks
 * the candidate before it replaces the wrapper's content. The referenced transform can move at any
 * time without telling this one, so the bounding box and the rendering both refresh the wrapper
 * first.
 */
#include "transform/design/TransformReference.h"

#include "base/component/Property.h"

namespace tarn {
namespace {

void Place(TTarnTransform& transform, const TDecomposedMatrix& placement)
{
    transform.SetTranslation(placement.Translation);
    transform.SetRotation(placement.Rotation);
    transform.SetScale(placement.Scale);
}

} // namespace

const TComponentClass& TTarnTransformReference::StaticClass()
{
    using T = TTarnTransformReference;
    static const auto description = DescribeComponent<T, TTarnTransform>({
        Property<&T::Reference, &T::SetReference>("Reference").Basic(),
        Property<&T::RevertReference>("RevertReference"),
        Property<&T::ReferenceTransformation>("ReferenceTransformation")
            .WithDefault(TReferenceTransformation::rtIgnoreTransform)
            .Basic(),
    });
    return description;
}

TTarnTransformReference::TTarnTransformReference() : FWrapper(Create<TTarnTransform>())
{
    FWrapper.SetTransient();
    FWrapper.FMeaningfulParent = false;
    Add(FWrapper);
}

void TTarnTransformReference::SetReference(TTarnTransform* reference)
{
    if (reference == FReference)
        return;
    if (reference)
        RequireReferable(*reference);

    // A null reference only empties the wrapper, and the update below then returns at once.
    FWrapper.Clear();
    FReference = reference;
    if (reference)
        FWrapper.Add(*reference);
    UpdateWrapperTransform();
}

void TTarnTransformReference::RequireReferable(const TTarnTransform& reference) const
{
    if (&reference == this)
        throw EError("TTarnTransformReference ({}) cannot have a Reference set to itself", Name());
    // An ancestor contains this reference, so showing it here would lead back to this place
    // without end.
    if (IsWithin(reference))
        throw EError("Cannot make a reference to {} ({}), as it is a parent of {} (TTarnTransformReference)",
                     reference.Name(), reference.ClassName(), Name());
    if (World() && reference.TouchesOtherWorld(*World()))
        throw EError("Cannot make a reference to {} ({}), as it is in a different viewport than {} "
                     "(TTarnTransformReference)",
                     reference.Name(), reference.ClassName(), Name());
}

TBox3D TTarnTransformReference::LocalBoundingBox() const
{
    UpdateWrapperTransform();
    return TTarnTransform::LocalBoundingBox();
}

void TTarnTransformReference::LocalRender(TRenderParams& params)
{
    UpdateWrapperTransform();
    TTarnTransform::LocalRender(params);
}

void TTarnTransformReference::UpdateWrapperTransform() const
{
    using enum TReferenceTransformation;
    if (!FReference)
        return;

    if (ReferenceTransformation != rtIgnoreTransform) {
        // The wrapper is about to leave the placement of this matrix. If it were kept, a switch
        // back to rtIgnoreTransform with an unmoved reference would find it equal and skip Place.
        FWrapperMatrix.reset();
        const bool cancelsTranslation = ReferenceTransformation == rtIgnoreTranslation;
        return Place(FWrapper, {cancelsTranslation ? -FReference->Translation() : TVector3(), {}, {1, 1, 1}});
    }

    // A reference with translation (4, 0, 0) and scale 2 gives a wrapper with translation (-2, 0,
    // 0) and scale 0.5.
    const TMatrix4& inverse = FReference->InverseTransform();
    // Decomposes only when the inverse has changed. The comparison is exact, so that slow movement
    // is not missed, and it also covers a new reference, for which SetReference does not reset the
    // matrix.
    if (!FWrapperMatrix || !PerfectlyEquals(*FWrapperMatrix, inverse)) {
        FWrapperMatrix = inverse;
        Place(FWrapper, MatrixDecompose(inverse));
    }
}

} // namespace tarn
