#pragma once

#include "base/UndoList.h"

#include <vector>

namespace tarn {

class TAbstractGeometryNode;
class THAnimHumanoidNode;
class THAnimJointNode;
class TX3DNode;

/// Skinning on the CPU overwrites vertexes and the centres of joints. A file that held those beside the rotations of
/// the joints would be posed twice when it is read, so while this guard lives the fields have their values at rest.
/// No change is reported, and the graph must be left alone meanwhile.
class TRestPoseGuard {
public:
    explicit TRestPoseGuard(TX3DNode& root);
    TRestPoseGuard(const TRestPoseGuard&) = delete;
    TRestPoseGuard& operator=(const TRestPoseGuard&) = delete;

private:
    void PutAtRest(TAbstractGeometryNode& geometry);
    void PutAtRest(THAnimHumanoidNode& humanoid);
    void PutAtRest(THAnimJointNode& joint);

    template <class TField>
    void Substitute(TField* field, const std::vector<typename TField::TItem>& atRest);

    TUndoList FUndo;
};

} // namespace tarn
