/*
 * Places a sound in the scene and keeps its source in step with the node. Traversal records the
 * transformation and scale, from which UpdateSoundSource positions an emitter that is made when
 * the source is first asked for. A new location moves the emitter at once, using the last recorded
 * transformation, while a change of "enabled" goes to the clip, which starts or stops playback.
 */
#include "x3d/nodes/sound/SoundNode.h"

#include "audio/behaviors/SoundSource.h"
#include "transform/Transform.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/sound/AudioClipNode.h"

namespace tarn {

struct TSoundNode::TEmitter {
    TEmitter()
    {
        Transform.SetTransient();
        Source.SetTransient();
        Transform.AddBehavior(Source);
    }

    TTarnTransform Transform;
    TTarnSoundSource Source;
};

TSoundNode::TSoundNode() = default;
TSoundNode::~TSoundNode() = default;

TTarnSoundSource& TSoundNode::SoundSource()
{
    if (!FEmitter) {
        FEmitter = std::make_unique<TEmitter>();
        UpdateSoundSource();
    }
    return FEmitter->Source;
}

bool TSoundNode::DirectEnumerateActive(TChildVisitor visit)
{
    return TSoundNodeFields::DirectEnumerateActive(visit) || VisitFields(visit, FdSource);
}

void TSoundNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    FTransform = stack.Top().Transform();
    FTransformScale = stack.Top().Transformation.Scale;
    UpdateSoundSource();
}

void TSoundNode::FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time)
{
    TSoundNodeFields::FieldReceived(field, value, time);
    if (&field == &FdLocation)
        UpdateSoundSource();
    else if (auto* clip = NodeCast<TAudioClipNode>(FdSource.Value()); clip && &field == &FdEnabled)
        clip->UpdatePlaying();
}

void TSoundNode::UpdateSoundSource()
{
    // Nothing is lost by leaving here, since SoundSource brings a new emitter up to date as soon
    // as it is made.
    if (!FEmitter)
        return;

    TTarnTransform* parent = Scene() ? Scene()->InternalSceneTransform() : nullptr;
    if (FEmitter->Transform.Parent() != parent)
        FEmitter->Transform.SetParent(parent);
    FEmitter->Transform.SetTranslation(SceneLocation());
    FEmitter->Source.SetSpatial(Spatialize());
}

} // namespace tarn
