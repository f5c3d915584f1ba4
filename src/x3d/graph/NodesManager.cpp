/*
 * Keeps node classes as plain pointers in two containers, a list in order of registration and an
 * index by X3D name, which registering and unregistering change together. Looking up a URN strips
 * a known prefix and goes on as a lookup by type name. The shared registry is filled on first use.
 */
#include "x3d/graph/NodesManager.h"

#include "base/Lists.h"
#include "x3d/graph/StandardNames.h"

namespace tarn {

namespace {

constexpr std::string_view UrnPrefixes[] = {
    "urn:web3d:vrml97:node:", "urn:web3d:x3d:node:", "urn:tarn.example.org:node:"};

} // namespace

void TNodesManager::RegisterNodeClass(const TNodeClass& nodeClass)
{
    if (nodeClass.X3DType.empty())
        throw ENodesManagerError("Class {} has empty ClassX3DType so it cannot be registered in TNodesManager",
                                 nodeClass.ClassName);

    auto& namesakes = FByName[nodeClass.X3DType];
    if (Contains(namesakes, &nodeClass))
        throw ENodesManagerError("Class {} was already registered in TNodesManager", nodeClass.ClassName);

    namesakes.push_back(&nodeClass);
    FRegistered.push_back(&nodeClass);
}

void TNodesManager::RegisterNodeClasses(std::initializer_list<const TNodeClass*> classes)
{
    // If one class throws, those before it in the list stay registered.
    for (const TNodeClass* nodeClass : classes)
        RegisterNodeClass(*nodeClass);
}

void TNodesManager::UnRegisterNodeClass(const TNodeClass& nodeClass, bool errorIfNotRegistered)
{
    if (nodeClass.X3DType.empty())
        throw ENodesManagerError(
            "Class {} has empty ClassX3DType so it cannot be unregistered (or even registered) in TNodesManager",
            nodeClass.ClassName);

    // The list decides whether the class was registered. Its name may stay in the index with an
    // empty vector, which a lookup passes over like an unknown name.
    if (std::erase(FRegistered, &nodeClass) > 0)
        std::erase(FByName[nodeClass.X3DType], &nodeClass);
    else if (errorIfNotRegistered)
        throw ENodesManagerError("Node class \"{}\" was not registered, so you cannot unregister it",
                                 nodeClass.ClassName);
}

const TNodeClass* TNodesManager::X3DTypeToClass(std::string_view typeName, const TX3DVersion& version) const
{
    if (const auto namesakes = FByName.find(typeName); namesakes != FByName.end())
        for (const TNodeClass* nodeClass : namesakes->second)
            if (nodeClass->ForVRMLVersion(version))
                return nodeClass;
    // Also reached when the name is registered but each class under it refuses the version. The
    // lookup then starts again under the `Engine` name.
    if (const TRenamedNodeType* renamed = FindStandardNodeType(typeName))
        return X3DTypeToClass(renamed->Engine, version);
    return nullptr;
}

const TNodeClass* TNodesManager::URNToClass(std::string_view urn, const TX3DVersion& version) const
{
    // "urn:web3d:x3d:node:Transform" leaves "Transform" to look up.
    for (const std::string_view prefix : UrnPrefixes)
        if (urn.starts_with(prefix))
            return X3DTypeToClass(urn.substr(prefix.size()), version);
    return nullptr;
}

TNodesManager& NodesManager()
{
    // The first caller builds the registry, and other threads wait until it is full. If filling
    // throws, the next call tries again.
    static TNodesManager manager = [] {
        TNodesManager filled;
        RegisterCatalogue(filled);
        return filled;
    }();
    return manager;
}

} // namespace tarn
