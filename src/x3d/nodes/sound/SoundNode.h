#pragma once

#include "x3d/nodes/sound/SoundNodeFields.h"

namespace tarn {

class TTarnSoundSource;

/// The place from which an AudioClip is heard, equally in all directions.
class TSoundNode : public TSoundNodeFields {
public:
    TSoundNode();

    /// The "location" in the coordinates of the scene, and the scale there, as of the last traversal.
    TVector3 SceneLocation() const { return FTransform.MultPoint(Location()); }
    float TransformScale() const { return FTransformScale; }

    /// Stands at `SceneLocation`, in a child of the scene.
    TTarnSoundSource& SoundSource();

    bool DirectEnumerateActive(TChildVisitor visit) override;
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;

protected:
    ~TSoundNode() override;

    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override;

private:
    struct TEmitter;

    void UpdateSoundSource();

    TMatrix4 FTransform = TMatrix4::Identity();
    float FTransformScale = 1;
    /// Made when something first plays.
    std::unique_ptr<TEmitter> FEmitter;
};

} // namespace tarn
