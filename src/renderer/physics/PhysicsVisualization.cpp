/*
 * Supplies the objects that show colliders and the draggable points of joints, and registers the
 * factories that make them. For a collider, the constructor builds wireframe primitives according
 * to its class, and Update fits them to its current values. A joint gets up to two small spheres,
 * each tied to a point by a getter and a setter: moving the sphere writes the point, and Update
 * moves the sphere after the point. Both kinds hang in the transform tree through TChildOf, which
 * takes them out again when it is destroyed.
 */
#include "renderer/physics/PhysicsVisualization.h"

#include "base/ApplicationProperties.h"
#include "glbase/RenderOptions.h"
#include "math/Color.h"
#include "physics/colliders/BoxCollider.h"
#include "physics/colliders/CapsuleCollider.h"
#include "physics/colliders/PlaneCollider.h"
#include "physics/colliders/SphereCollider.h"
#include "physics/joints/BallJoint.h"
#include "physics/joints/GrabJoint.h"
#include "physics/joints/HingeJoint.h"
#include "physics/joints/TwoAnchorsJoint.h"
#include "renderer/components/Primitives.h"
#include "transform/AbstractRootTransform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace tarn {
namespace {

/// Seen, and nothing else: no collisions, no picking, no shadows, no part in the parent's box.
void MakeVisualOnly(TTarnTransform& transform)
{
    transform.SetTransient();
    transform.Collides = false;
    transform.Pickable = false;
    transform.CastShadows = false;
    transform.InternalExcludeFromParentBoundingVolume = true;
}

/// A child of `parent` for as long as this lives.
template <class T>
class TChildOf {
public:
    explicit TChildOf(TTarnTransform& parent) : FParent(&parent), FChild(std::make_unique<T>()) { parent.Add(*FChild); }
    TChildOf(const TChildOf&) = delete;
    TChildOf& operator=(const TChildOf&) = delete;
    ~TChildOf()
    {
        // The observer is empty once the parent has been destroyed, and then there is nothing to
        // remove from.
        if (FParent)
            FParent->Remove(*FChild);
    }

    T& operator*() const { return *FChild; }
    T* operator->() const { return FChild.get(); }

private:
    TObserver<TTarnTransform> FParent;
    std::unique_ptr<T> FChild;
};

/// The wireframe of a collider, under its parent.
class TColliderWireframe : public TColliderVisualization {
public:
    // Needs a collider that has a parent, which the factory checks. The order of the Add calls
    // fixes the indexes that Update uses in FPrimitives.
    explicit TColliderWireframe(TTarnCollider& collider) : FRoot(*collider.Parent())
    {
        MakeVisualOnly(*FRoot);
        // Update multiplies offsets and sizes by TotalScale itself, so the scale of the parent
        // must not be applied a second time.
        FRoot->InternalIgnoreParentScale = true;
        if (dynamic_cast<TTarnPlaneCollider*>(&collider)) {
            auto& plane = Add<TTarnPlane>(*FRoot);
            // A patch of 2 by 2 stands for the plane, around the point that Update computes.
            plane.SetSize({2, 2});
            plane.SetDoubleSided(true);
        } else if (dynamic_cast<TTarnBoxCollider*>(&collider)) {
            Add<TTarnBox>(*FRoot);
        } else if (dynamic_cast<TTarnSphereCollider*>(&collider)) {
            Add<TTarnSphere>(*FRoot);
        } else if (dynamic_cast<TTarnCapsuleCollider*>(&collider)) {
            auto& capsule = FRoot->Create<TTarnTransform>();
            MakeVisualOnly(capsule);
            FRoot->Add(capsule);
            // The cylinder becomes FPrimitives[0], and the spheres at its ends 1 and 2.
            Add<TTarnCylinder>(capsule);
            Add<TTarnSphere>(capsule);
            Add<TTarnSphere>(capsule);
        }
    }

    void Update(TTarnCollider& collider) override
    {
        const float scale = collider.TotalScale();
        // With a scale of 2, an offset of (1, 0, 0) puts the root at (2, 0, 0).
        FRoot->SetTranslation(collider.Translation() * scale);
        FRoot->SetRotation(collider.Rotation());
        if (auto* plane = dynamic_cast<TTarnPlaneCollider*>(&collider)) {
            const TVector3 up{0, 1, 0};
            const TVector3 normal = plane->Normal().Normalize();
            // The rotation turns +Y onto the normal: the cross product gives its axis, the dot
            // product the cosine of its angle. A normal of (1, 0, 0) gives the axis (0, 0, -1) and
            // 90 degrees.
            const TVector3 axis = CrossProduct(up, normal);
            // Rounding can take the dot product of two unit vectors slightly past 1, where acos
            // returns NaN.
            const float angle = std::acos(std::clamp(DotProduct(up, normal), -1.0f, 1.0f));
            FPrimitives[0]->SetTranslation(normal * (plane->Distance() * scale));
            // For a normal along +Y or -Y the cross product is zero and has no direction. The
            // angle is then 0 or 180 degrees, for which any horizontal axis will do.
            FPrimitives[0]->SetRotation(Vector4(axis.IsZero() ? TVector3{0, 0, -1} : axis.Normalize(), angle));
        } else if (auto* box = dynamic_cast<TTarnBoxCollider*>(&collider)) {
            // The static casts here hold because the constructor made the primitive by the same
            // test of the collider's class.
            static_cast<TTarnBox*>(FPrimitives[0])->SetSize(box->Size() * scale);
        } else if (auto* sphere = dynamic_cast<TTarnSphereCollider*>(&collider)) {
            static_cast<TTarnSphere*>(FPrimitives[0])->SetRadius(sphere->Radius() * scale);
        } else if (auto* capsule = dynamic_cast<TTarnCapsuleCollider*>(&collider)) {
            const float radius = capsule->Radius() * scale;
            const float height = capsule->Height() * scale;
            auto* cylinder = static_cast<TTarnCylinder*>(FPrimitives[0]);
            cylinder->SetRadius(radius);
            cylinder->SetHeight(height);
            // The height is that of the cylinder alone: with a height of 2, the spheres are
            // centered at y = 1 and y = -1 and reach beyond it by the radius.
            for (const int i : {1, 2}) {
                auto* end = static_cast<TTarnSphere*>(FPrimitives[i]);
                end->SetRadius(radius);
                end->SetTranslation({0, i == 1 ? height / 2 : -height / 2, 0});
            }
        }
    }

private:
    template <class T>
    T& Add(TTarnTransform& parent)
    {
        T& primitive = parent.Create<T>();
        MakeVisualOnly(primitive);
        // The lines are drawn in this color, unless the options are in solid color mode; then the
        // wireframe color set below takes over, with the same RGB.
        primitive.SetColor(Vector4(HexToColorRGB("FC9C2D"), 0.8f));
        primitive.SetMaterial(TPrimitiveMaterial::pmUnlit);
        TTarnRenderOptions& options = primitive.RenderOptions();
        options.SetLineWidth(3);
        options.SetWireframeColor(HexToColorRGB("FC9C2D"));
        options.SetWireframeEffect(TWireframeEffect::weWireframeOnly);
        parent.Add(primitive);
        FPrimitives.push_back(&primitive);
        return primitive;
    }

    TChildOf<TTarnTransform> FRoot;
    std::vector<TTarnTransform*> FPrimitives;
};

/// A small sphere at a point of a joint; dragging it moves the point.
class TTarnJointTool : public TTarnTransform {
public:
    std::function<TVector3()> OnGetValue;
    std::function<void(const TVector3&)> OnSetValue;

    TTarnJointTool()
    {
        SetTransient();
        FSphere.SetTransient();
        FSphere.SetRadius(0.1f);
        FSphere.RenderLayer = TRenderLayer::rlFront;
        FSphere.SetMaterial(TPrimitiveMaterial::pmUnlit);
        FSphere.SetColor(FColor);
        Add(FSphere);
    }

    // The sphere is a member, so it is taken out of the children while both objects still exist.
    ~TTarnJointTool() override { Remove(FSphere); }

    TVector3 Value() const { return OnGetValue(); }
    void SetValue(const TVector3& value)
    {
        // The point is written before the tool moves. ChangedTransform then finds the two equal
        // and does not call back here; when it is the caller, the translation already matches and
        // is not set again.
        OnSetValue(value);
        if (Translation() != value)
            SetTranslation(value);
    }

    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& color)
    {
        if (std::exchange(FColor, color) != color)
            FSphere.SetColor(color);
    }

protected:
    void ChangedTransform() override
    {
        TTarnTransform::ChangedTransform();
        // OnGetValue is still empty while the tool is made and added to its parent, so there is no
        // point to compare with yet.
        if (OnGetValue && Translation() != Value())
            SetValue(Translation());
    }

private:
    TTarnColor FColor{1, 0, 0, 1};
    TTarnSphere FSphere;
};

/// The design shows other objects now.
void DesignChanged()
{
    if (InternalTarnDesignInvalidate)
        InternalTarnDesignInvalidate();
}

/// The anchors of a joint, each a tool under the transform in whose space it is.
class TJointAnchors : public TJointTools {
public:
    explicit TJointAnchors(TTarnAbstractJoint& joint) : FJoint(&joint) {}
    TJointAnchors(const TJointAnchors&) = delete;
    TJointAnchors& operator=(const TJointAnchors&) = delete;
    ~TJointAnchors() override
    {
        // Only a joint that showed a tool changes the design by going away.
        if (std::ranges::any_of(FTools, [](const auto& tool) { return tool != nullptr; }))
            DesignChanged();
    }

    void Update(TTarnAbstractJoint& joint) override
    {
        // The functions capture a plain pointer to the joint, so the tools must not outlive it.
        if (auto* hinge = dynamic_cast<TTarnHingeJoint*>(&joint))
            Place(
                0, joint.Parent(), "_Anchor", {1, 0, 0, 1}, [hinge] { return hinge->Anchor(); },
                [hinge](const TVector3& v) { hinge->SetAnchor(v); });
        else if (auto* ball = dynamic_cast<TTarnBallJoint*>(&joint))
            Place(
                0, joint.Parent(), "_Anchor", {1, 0, 0, 1}, [ball] { return ball->Anchor(); },
                [ball](const TVector3& v) { ball->SetAnchor(v); });
        else if (auto* two = dynamic_cast<TTarnAbstractTwoAnchorsJoint*>(&joint)) {
            Place(
                0, joint.Parent(), "_Anchor", {1, 0, 0, 1}, [two] { return two->Anchor(); },
                [two](const TVector3& v) { two->SetAnchor(v); });
            // The second anchor belongs to the connected transform. Without one that has a rigid
            // body, Place gets a null parent and removes the tool.
            TTarnTransform* connected =
                two->Connected() && two->Connected()->CachedRigidBody() ? two->Connected() : nullptr;
            Place(
                1, connected, "_ConnectedAnchor", {0, 1, 0, 1}, [two] { return two->ConnectedAnchor(); },
                [two](const TVector3& v) { two->SetConnectedAnchor(v); });
        } else if (auto* grab = dynamic_cast<TTarnGrabJoint*>(&joint)) {
            Place(
                0, joint.Parent(), "_Anchor", {1, 0, 0, 1}, [grab] { return grab->Anchor(); },
                [grab](const TVector3& v) { grab->SetAnchor(v); });
            // The target is given in world coordinates, so its tool goes directly under the world.
            TTarnTransform* root = joint.Parent() ? joint.Parent()->World() : nullptr;
            Place(
                1, root, "_TargetWorld", {0, 0, 1, 1}, [grab] { return grab->TargetWorld(); },
                [grab](const TVector3& v) { grab->SetTargetWorld(v); });
        }
    }

    /// The tool of that place, if it is shown.
    TTarnTransform* Tool(size_t index) const { return FTools[index] ? &**FTools[index] : nullptr; }

private:
    void Place(size_t index, TTarnTransform* parent, std::string_view suffix, const TTarnColor& color,
               std::function<TVector3()> get, std::function<void(const TVector3&)> set)
    {
        std::unique_ptr<TChildOf<TTarnJointTool>>& tool = FTools[index];
        // With no parent there is no space to show the point in. Repeated calls in this state do
        // nothing more.
        if (!parent) {
            if (tool) {
                tool.reset();
                DesignChanged();
            }
            return;
        }
        const bool made = !tool;
        if (made) {
            // The functions are stored only when the tool is made, and those of later calls are
            // dropped. This holds as long as Update is given the same joint each time.
            tool = std::make_unique<TChildOf<TTarnJointTool>>(*parent);
            (*tool)->OnGetValue = std::move(get);
            (*tool)->OnSetValue = std::move(set);
        }
        TTarnJointTool& t = **tool;
        t.SetColor(color);
        // A joint named Door gives Door_Anchor. The tool of an unnamed joint stays unnamed too,
        // instead of getting the bare suffix.
        const std::string name = FJoint->Name().empty() ? std::string() : FJoint->Name() + std::string(suffix);
        const bool renamed = t.Name() != name;
        if (renamed)
            t.SetName(name);
        // A point that merely moved does not count as a change of the design.
        if (made || renamed)
            DesignChanged();
        // Follows a point that was changed elsewhere. The tool then finds its translation equal to
        // the value and writes nothing back.
        if (t.Translation() != t.Value())
            t.SetTranslation(t.Value());
    }

    TTarnAbstractJoint* FJoint;
    // Slot 0 is the joint's own anchor, slot 1 the connected anchor or the world target. A null
    // pointer means that the tool is not shown.
    std::array<std::unique_ptr<TChildOf<TTarnJointTool>>, 2> FTools;
};

} // namespace

void RegisterPhysicsVisualization()
{
    ColliderVisualizationFactory = [](TTarnCollider& collider) -> std::unique_ptr<TColliderVisualization> {
        // The constructor of the wireframe dereferences the parent, so a collider without one gets
        // no visualization.
        if (!collider.Parent())
            return nullptr;
        return std::make_unique<TColliderWireframe>(collider);
    };
    // No such check is needed for joints, as Place accepts a null parent.
    JointToolsFactory = [](TTarnAbstractJoint& joint) -> std::unique_ptr<TJointTools> {
        return std::make_unique<TJointAnchors>(joint);
    };
}

} // namespace tarn
