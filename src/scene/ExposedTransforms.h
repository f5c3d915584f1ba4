#pragma once

#include "base/SaidOnce.h"
#include "base/component/Observer.h"

#include <string>
#include <vector>

namespace tarn {

class TTarnSceneCore;
class TTarnTransform;
class TTransformNode;

/// Mirrors chosen Transform nodes, such as bones, by children of the scene. A child outlives its exposure, and is found
/// again by its name.
class TExposedTransforms {
public:
    explicit TExposedTransforms(TTarnSceneCore& scene) : FScene(scene) {}

    const std::vector<std::string>& NodeNames() const { return FNodeNames; }
    void SetNodeNames(std::vector<std::string> names);

    const std::string& Prefix() const { return FPrefix; }
    void SetPrefix(std::string prefix);

    /// Pairs each named node of the graph with a child, which it makes if there is none.
    void Update();
    void ForgetNodes() { FExposed.clear(); }

    /// Moves the children to where their nodes are.
    void Synchronize();

private:
    struct TExposedTransform {
        TTransformNode* Node;
        TObserver<TTarnTransform> Child;
        TSaidOnce Warned;
    };

    void Expose(const std::string& nodeName, const std::string& childName);
    TTarnTransform& RequireChild(const std::string& name);
    void Synchronize(TExposedTransform& exposed);

    TTarnSceneCore& FScene;
    std::vector<std::string> FNodeNames;
    std::string FPrefix;
    std::vector<TExposedTransform> FExposed;
};

/// Makes an identifier of a node's name: "Bone.L" becomes "Bone_L", and "1st" "_1st".
std::string X3dNameToComponentName(std::string_view prefix, std::string_view x3dName);

} // namespace tarn
