#pragma once

#include "base/Guards.h"
#include "physics/RigidBody.h"
#include "physics/colliders/BoxCollider.h"
#include "physics/colliders/PlaneCollider.h"
#include "physics/colliders/SphereCollider.h"
#include "physics/engine/PhysicsWorld.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "transform/AbstractRootTransform.h"

namespace tarn {

class TTestRoot : public TTarnAbstractRootTransform {
protected:
    TTriangleIgnoreFunc IgnoreTransparentItem() override { return {}; }
};

/// A transform with a box of its own, for the colliders to size themselves by.
class TBoxed : public TTarnTransform {
public:
    TBox3D Box;

    TBox3D LocalBoundingBox() const override { return Box; }
};

/// Hears the collision events of rigid bodies.
struct TCollisionLog {
    std::vector<std::string> Events;
    std::vector<TTarnTransform*> Senders;
    /// Freed at the first enter.
    TTarnTransform* FreeOnEnter = nullptr;

    void Listen(TTarnRigidBody& body)
    {
        body.SetOnCollisionEnter(Bind<&TCollisionLog::Enter>(this));
        body.SetOnCollisionStay(Bind<&TCollisionLog::Stay>(this));
        body.SetOnCollisionExit(Bind<&TCollisionLog::Exit>(this));
    }

    void Enter(const TPhysicsCollisionDetails& details)
    {
        Add("enter", details);
        if (FreeOnEnter)
            std::exchange(FreeOnEnter, nullptr)->Free();
    }
    void Stay(const TPhysicsCollisionDetails& details) { Add("stay", details); }
    void Exit(const TPhysicsCollisionDetails& details) { Add("exit", details); }

    long Count(std::string_view event) const { return std::count(Events.begin(), Events.end(), event); }

private:
    void Add(const char* event, const TPhysicsCollisionDetails& details)
    {
        Events.push_back(event);
        Senders.push_back(details.Sender());
    }
};

/// A world stepped at 60 Hz, which makes its transforms, colliders and bodies itself.
struct TPhysicsTest : testing::Test {
    static constexpr float Step = 1.f / 60;

    TScopedValue<decltype(PhysicsWorldFactory)> Factory{PhysicsWorldFactory, TPhysicsWorld::Make};
    TCapturedWarnings Warnings;
    TTestRoot Root;

    TBoxed& Put(const TVector3& translation, const TBox3D& box = {}, TTarnTransform* parent = nullptr)
    {
        TBoxed& made = Root.Create<TBoxed>();
        made.Box = box;
        made.SetTranslation(translation);
        (parent ? *parent : Root).Add(made);
        return made;
    }

    template <class T>
    T& Attach(TTarnTransform& transform)
    {
        T& made = Root.Create<T>();
        transform.AddBehavior(made);
        return made;
    }

    /// A dynamic sphere of that radius, without damping.
    TTarnRigidBody& Ball(const TVector3& at, float radius = 0.5f)
    {
        TBoxed& transform = Put(at);
        Attach<TTarnSphereCollider>(transform).SetRadius(radius);
        TTarnRigidBody& body = Attach<TTarnRigidBody>(transform);
        body.SetLinearVelocityDamp(0);
        body.SetAngularVelocityDamp(0);
        return body;
    }

    /// A static floor through the origin, facing up.
    TTarnRigidBody& Floor()
    {
        TBoxed& transform = Put({});
        Attach<TTarnPlaneCollider>(transform).SetAutoSize(false);
        TTarnRigidBody& body = Attach<TTarnRigidBody>(transform);
        body.SetDynamic(false);
        return body;
    }

    /// Runs whole steps, after the first update, which takes none.
    void Run(int steps)
    {
        if (std::exchange(FFirst, false))
            Root.UpdateIncreaseTime(0);
        for (int i = 0; i < steps; ++i)
            Root.UpdateIncreaseTime(Step);
    }

    TPhysicsWorld& Engine() { return static_cast<TPhysicsWorld&>(*Root.PhysicsEngine()); }

private:
    bool FFirst = true;
};

} // namespace tarn
