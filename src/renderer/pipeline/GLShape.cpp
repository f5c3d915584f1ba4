/*
 * Keeps what a shape holds in OpenGL in step with the scene. A change marks vertex data for
 * generating again, or gives up the textures and asks for them to be prepared anew; the drawing
 * code then refills whatever it finds empty or stale. A flag pairs the preparing of textures with
 * their release, and the programs are kept by rendering pass.
 */
#include "renderer/pipeline/GLShape.h"

#include "renderer/textures/TextureResource.h"
#include "scene/SceneCore.h"
#include "x3d/nodes/texturing/InternalReusedPixelTextureNode.h"

#include <stdexcept>

namespace tarn {

namespace {

using enum TX3DChange;

constexpr TX3DChanges CoordinateChanges = {chCoordinate, chNormal, chTangent};
constexpr TX3DChanges ArraysChanges = {
    chVisibleVRML1State,   chGeometryVRML1State, chColorNode, chTextureCoordinate,    chGeometry,
    chGeometryFontChanged, chTextureImage,       chFontStyle, chFontStyleFontChanged, chWireframe};
constexpr TX3DChanges TextureChanges = {chTextureImage, chTextureRendererProperties, chFontStyleFontChanged};

} // namespace

void TX3DRendererShape::InvalidateVertexData(TVboTypes changed)
{
    // The other boxes that share the buffers have not changed.
    if (Cache && Cache.Key().Box)
        Cache.Reset();
    else if (Cache)
        (*Cache)->InvalidateVertexData(changed);
}

void TGLShape::Changed(bool inactiveOnly, TX3DChanges changes)
{
    TX3DRendererShape::Changed(inactiveOnly, changes);

    if (changes.Intersects(CoordinateChanges))
        InvalidateVertexData(TVboType::vtCoordinate);
    // A change may be in both sets. If the call above dropped the cache of a box, this one finds
    // none and does nothing.
    if (changes.Intersects(ArraysChanges))
        InvalidateVertexData(AllVboTypes);

    if (changes.Intersects(TextureChanges)) {
        // Must come first: it clears the flag that would make `PrepareResources` return at once.
        UnprepareAllTextures();
        SchedulePrepareResources();
    }
}

void TGLShape::PrepareResources()
{
    if (std::exchange(FTexturesPrepared, true))
        return;

    const TX3DEventsEngine* scene = ParentScene();
    const TTarnRenderOptions& options =
        *(OverrideRenderOptions ? OverrideRenderOptions : scene->EffectiveRenderOptions());
    EnumerateTextures([&](TShape&, TAbstractTextureNode& texture) {
        TTextureResources::Prepare(options, &texture);
        return false;
    });
}

void TGLShape::UnprepareAllTextures()
{
    if (!std::exchange(FTexturesPrepared, false))
        return;

    EnumerateTextures([](TShape&, TAbstractTextureNode& texture) {
        // Other shapes, in other scenes too, go on using the glyphs of a font.
        if (!NodeCast<TInternalReusedPixelTextureNode>(&texture))
            TTextureResources::Unprepare(&texture);
        return false;
    });
}

// While `FFirst` is empty, whichever pass asks takes it, so the caller should fill the reference
// at once. If pass 3 fills it, a later call for pass 0 makes the array and returns its slot 0, and
// slot 3 there stays unused.
TProgramReference& TPassPrograms::At(size_t pass)
{
    if (pass >= TotalRenderingPassCount)
        throw std::out_of_range("No such rendering pass");
    if (!FFirst || FFirstPass == pass) {
        FFirstPass = static_cast<uint8_t>(pass);
        return FFirst;
    }
    if (!FOthers)
        FOthers = std::make_unique<std::array<TProgramReference, TotalRenderingPassCount>>();
    return (*FOthers)[pass];
}

// Never makes room, and gives null for a pass out of range where `At` throws. Once the array
// exists, the slot returned may still hold an empty reference.
const TProgramReference* TPassPrograms::Find(size_t pass) const
{
    if (FFirst && FFirstPass == pass)
        return &FFirst;
    return FOthers && pass < TotalRenderingPassCount ? &(*FOthers)[pass] : nullptr;
}

void TPassPrograms::Reset()
{
    FFirst.Reset();
    FOthers.reset();
}

void TGLShape::GLContextClose()
{
    UnprepareAllTextures();
    Cache.Reset();
    ProgramCache.Reset();
    OcclusionQuery.reset();
}

void TGLShape::SchedulePrepareResources()
{
    if (OnSchedulePrepareResources)
        OnSchedulePrepareResources(*this);
}

} // namespace tarn
