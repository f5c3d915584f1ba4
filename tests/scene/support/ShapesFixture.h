#pragma once

#include "scene/SceneCore.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/support/ModelText.h"

namespace tarn {

/// For tests that load a scene from text and look at its shapes.
class TShapesFixture : public testing::Test {
protected:
    void Load(const std::string& statements) { Scene.Load(ModelFromText(ClassicFile(statements))); }
    void LoadVrml1(const std::string& node) { Scene.Load(ModelFromText("#VRML V1.0 ascii\n" + node)); }

    /// Loads one Shape node with these fields.
    TShape& LoadShape(const std::string& fields)
    {
        Load("Shape { " + fields + " }");
        return Shape();
    }

    TShape& Shape(size_t index = 0) { return *Scene.Shapes().TraverseList().at(index); }

    TCapturedWarnings Warnings;
    TTarnSceneCore Scene;
};

} // namespace tarn
