/*
 * Finds the arrays of a shape and the program of a shader in two tables of shared entries, and
 * makes an entry when no equal key is there. Plain boxes are shared by their measures, other
 * geometry by its node and the state around it, and programs by the features of the shader. A new
 * shape entry starts as a default `TShapeCache`, while a program is linked on the spot, with
 * substitutes tried in turn when that fails.
 */
#include "renderer/cache/RendererCache.h"

#include "base/Immortal.h"
#include "math/TransformMatrices.h"
#include "renderer/cache/X3DGLSLProgram.h"
#include "renderer/pipeline/GLShape.h"
#include "renderer/shaders/Shader.h"
#include "x3d/nodes/geometry3d/PrimitiveNodes.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"

namespace tarn {

namespace {

// Gives null after a warning when linking raises `EGLSLError`, so that the caller can try its next
// choice; other exceptions pass through. Each attempt has a new program, so nothing of a failed
// one is carried over.
std::shared_ptr<TX3DGLSLProgram> TryLink(TFunctionRef<void(TX3DGLSLProgram&)> link, std::string_view what,
                                         std::string_view shapeName)
{
    try {
        auto program = std::make_shared<TX3DGLSLProgram>();
        link(*program);
        return program;
    } catch (const EGLSLError& error) {
        WritelnWarning("VRML/X3D", "Cannot use {} for shape \"{}\": {}", what, shapeName, error.what());
        return nullptr;
    }
}

// Boxes of equal size, solid and ccw can share arrays even when their nodes differ. One with
// texture coordinates of its own, or that fails a later test, goes by its node.
std::optional<TPlainBox> AsPlainBox(TX3DRendererShape& shape, const TArraysOptions& needs)
{
    const auto* box = NodeCast<TBoxNode>(&shape.OriginalGeometry());
    if (!box || box->FdTexCoord.Value() || !TPlainBox::Serves(needs))
        return std::nullopt;

    // The arrays of a wireframe hold the colour of its material.
    const bool wireframe = shape.Node() && shape.Node()->Shading() == TShading::shWireframe;
    if (wireframe || shape.DynamicGeometry() || shape.DisableSharedCache)
        return std::nullopt;
    return TPlainBox{box->Size(), box->Solid(), box->Ccw()};
}

} // namespace

bool TShapeCacheKey::operator==(const TShapeCacheKey& other) const
{
    // A box on one side only gives false. Two equal boxes match whatever their nodes and states,
    // and the entry keeps the node and state of the first that asked.
    if (Box || other.Box)
        return Box == other.Box;

    return Serial == other.Serial && Geometry == other.Geometry && Textures == other.Textures &&
           IgnoreTransform == other.IgnoreTransform && State.Equals(other.State, IgnoreTransform) &&
           FogVolumetric == other.FogVolumetric && FogVolumetricDirection == other.FogVolumetricDirection &&
           FogVolumetricVisibilityStart == other.FogVolumetricVisibilityStart;
}

size_t CacheKeyHash(const TShapeCacheKey& key)
{
    // Equal keys must give equal hashes, so what `operator==` passes over has to stay out. The
    // factor makes order count: from 0, mixing 1 and then 2 gives 1'000'005, but 2 and then 1
    // gives 2'000'007.
    size_t hash = key.Serial;
    const auto mix = [&](size_t value) { hash = hash * 1'000'003 + value; };
    const auto mixVector = [&](const TVector3& vector) {
        for (int axis = 0; axis < 3; ++axis)
            mix(std::hash<float>{}(vector[axis]));
    };

    // The serial is 0 here, as a shape with `DisableSharedCache` gets no box. Boxes that differ
    // only in solid or ccw have the same hash.
    if (key.Box) {
        mixVector(key.Box->Size);
        return hash;
    }

    // One geometry may stand under many Shape nodes, VRML 1.0 materials or transformations.
    mix(std::hash<const void*>{}(key.Geometry.Get()));
    mix(std::hash<const void*>{}(key.State.ShapeNode));
    mix(std::hash<const void*>{}(&key.State.VRML1State.GetNode(TVRML1StateNode::vsMaterial)));
    if (!key.IgnoreTransform)
        mixVector(TranslationFromMatrix(key.State.Transform()));
    return hash;
}

size_t CacheKeyHash(const TShaderFeatures& key)
{
    return key.CodeHash();
}

std::string DescribeCacheEntry(const TShapeCacheKey& key, const std::unique_ptr<TShapeCache>& cache)
{
    return FormatDot("Shape{} {:#x} ({})", key.State.ShapeNode ? " " + key.ShapeName : "",
                     reinterpret_cast<uintptr_t>(cache.get()), key.Geometry->X3DType());
}

std::string DescribeCacheEntry(const TShaderFeatures& key, const TShaderProgramCache&)
{
    return FormatDot("Shader program (hash {:x})", key.CodeHash());
}

TShapeCacheReference TRendererCache::Shape(TX3DRendererShape& shape, bool textures, const TArraysOptions& needs)
{
    const TX3DGraphTraverseState& state = shape.OriginalState();
    const bool hasShaders = state.Appearance && state.Appearance->FdShaders.Count() > 0;
    // A shape that must not share gets a new serial on each call, so its key matches no earlier
    // one. The transformation counts only with custom shaders or volumetric fog. The name serves
    // the log, and takes no part in equality.
    const TShapeCacheKey key = {
        .Box = AsPlainBox(shape, needs),
        .Geometry = &shape.OriginalGeometry(),
        .State = state,
        .IgnoreTransform = !hasShaders && !needs.FogVolumetric,
        .Textures = textures,
        .FogVolumetric = needs.FogVolumetric,
        .FogVolumetricDirection = needs.FogVolumetricDirection,
        .FogVolumetricVisibilityStart = needs.FogVolumetricVisibilityStart,
        .Serial = shape.DisableSharedCache ? ++FLastSerial : 0,
        .ShapeName = std::string(LogRendererCache && state.ShapeNode ? state.ShapeNode->X3DName() : ""),
    };
    return FShapes.Acquire(key, [] { return std::make_unique<TShapeCache>(); });
}

TProgramReference TRendererCache::Program(TShader& shader, const TShape& shape)
{
    // The lambda runs only for new features. Its result is stored even when it is null because the
    // fallback failed too, so equal features do not link again while a reference to the entry
    // lives.
    return FPrograms.Acquire(shader.Features(), [&] {
        const std::string name = shape.NiceName();
        auto program = TryLink([&](TX3DGLSLProgram& made) { shader.LinkProgram(made, name); }, "GLSL shader", name);
        // X3D draws with the first of the shape's shaders that can be used, and with its material when none can.
        if (const TAppearanceNode* appearance = shape.OriginalState().Appearance;
            !program && appearance && shader.Features().SelectedNode)
            for (TComposedShaderNode* next : shader.LaterCustomShaders(appearance->FdShaders.Items())) {
                program = TryLink([&](TX3DGLSLProgram& made) { shader.LinkProgramWithShader(made, name, *next); },
                                  "next GLSL shader", name);
                if (program)
                    break;
            }
        if (!program && shader.Features().SelectedNode)
            program = TryLink([&](TX3DGLSLProgram& made) { shader.LinkProgramWithoutOwnShader(made, name); },
                              "GLSL shader of the material", name);
        if (!program)
            program = TryLink([](TX3DGLSLProgram& made) { TShader::LinkFallbackProgram(made); },
                              "even fallback GLSL shader", name);
        return TShaderProgramCache{std::move(program)};
    });
}

TRendererCache& RendererCache()
{
    return Immortal<TRendererCache>();
}

} // namespace tarn
