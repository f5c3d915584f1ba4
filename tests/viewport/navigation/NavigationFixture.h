#pragma once

#include "math/Projection.h"
#include "support/Warnings.h"
#include "viewport/ViewportFixture.h"
#include "viewport/navigation/Navigation.h"

#include <gtest/gtest.h>

namespace tarn {

/// Box statements of a scene: a floor whose top is at Y = 0, from -10 to 10 in X and Z, and whatever is added.
inline std::string Floor()
{
    return "Transform { translation 0 -0.5 0 children Shape { geometry Box { size 20 1 20 } } }\n";
}

/// A box with its bottom at Y = 0, from `nearZ` away from the viewer (towards -Z) for `depth`.
inline std::string Block(float height, float nearZ, float depth = 4, float width = 20)
{
    return FormatDot("Transform {{ translation 0 {} {} children Shape {{ geometry Box {{ size {} {} {} }} }} }}\n",
                     height / 2, nearZ - depth / 2, width, height, depth);
}

/// A viewport filling a container of 400 by 300 pixels, whose world holds one scene. Time passes only by Tick.
template <class TViewport>
class TNavigationFixtureOf : public testing::Test {
protected:
    TNavigationFixtureOf() { ShowScene(Container, Viewport, Scene); }

    /// Statements of the classic encoding, with collisions against the triangles.
    void Load(const std::string& statements)
    {
        Scene.SetPreciseCollisions(true);
        Scene.Load(ModelFromText(ClassicFile(statements)));
    }

    /// Makes the navigation of the viewport.
    template <class T>
    T& Use()
    {
        T& navigation = Viewport.template Create<T>();
        Viewport.SetNavigation(&navigation);
        return navigation;
    }

    TTarnCamera& Camera() { return *Viewport.Camera(); }

    void LookFrom(const TVector3& position, const TVector3& direction = {0, 0, -1}, const TVector3& up = {0, 1, 0})
    {
        Camera().SetView({position, direction, up});
    }

    void Perspective() { Camera().SetProjectionMatrix(PerspectiveProjectionMatrixDeg(60, 4.0f / 3, 0.1f, 100)); }

    /// Seen from the front: `width` units across the viewport.
    void Orthographic(float width)
    {
        Camera().SetProjectionType(TProjectionType::ptOrthographic);
        Camera().Orthographic().SetWidth(width);
        const float height = width * 3 / 4;
        Camera().SetProjectionMatrix(OrthoProjectionMatrix({-width / 2, -height / 2, width, height}, 0.1f, 100));
    }

    /// Seconds of updates, in steps of a fiftieth.
    void Run(float seconds)
    {
        for (float passed = 0; passed < seconds - 0.001f; passed += Step)
            Container.Tick(Step);
    }

    void Hold(TKey key, float seconds)
    {
        Container.PressKey(key);
        Run(seconds);
        Container.ReleaseKey(key);
    }

    static constexpr float Step = 0.02f;

    TInputContainer Container;
    TViewport& Viewport = Container.template Create<TViewport>();
    TTarnScene& Scene = Viewport.template Create<TTarnScene>();
};

using TNavigationFixture = TNavigationFixtureOf<TTarnViewport>;

} // namespace tarn
