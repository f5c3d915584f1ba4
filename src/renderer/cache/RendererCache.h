#pragma once

#include "renderer/cache/ShapeCache.h"
#include "renderer/cache/TextureCache.h"
#include "renderer/shaders/ShaderFeatures.h"
#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

class TShader;
class TX3DGLSLProgram;
class TX3DRendererShape;

/// All that decides the arrays of an untextured Box. Models hold thousands of equal ones, each a node of its own.
struct TPlainBox {
    TVector3 Size;
    bool Solid;
    bool Ccw;

    bool operator==(const TPlainBox& other) const = default;

    /// Whether arrays of only positions and normals will do.
    static bool Serves(const TArraysOptions& needs)
    {
        return needs.TexCoordsNeeded == 0 && !needs.ShapeBumpMappingUsed && !needs.FogVolumetric;
    }
};

/// What shapes must have in common to be drawn from the same buffers. It depends on no shape's staying alive.
struct TShapeCacheKey {
    /// If set, nothing else is compared.
    std::optional<TPlainBox> Box;
    /// As found in the graph: equal geometry in an equal state gives an equal proxy.
    TNodePtr<TAbstractGeometryNode> Geometry;
    TX3DGraphTraverseState State;
    bool IgnoreTransform;
    bool Textures;
    bool FogVolumetric;
    TVector3 FogVolumetricDirection;
    float FogVolumetricVisibilityStart;
    /// Tells apart the caches that are not to be shared.
    uint64_t Serial;
    /// For the log, which may still name the entry when its Shape node is gone. Not compared.
    std::string ShapeName;

    bool operator==(const TShapeCacheKey& other) const;
};

struct TShaderProgramCache {
    /// Null when not even the fallback could be linked.
    std::shared_ptr<TX3DGLSLProgram> ShaderProgram;
};

size_t CacheKeyHash(const TShapeCacheKey& key);
size_t CacheKeyHash(const TShaderFeatures& key);
std::string DescribeCacheEntry(const TShapeCacheKey& key, const std::unique_ptr<TShapeCache>& cache);
std::string DescribeCacheEntry(const TShaderFeatures& key, const TShaderProgramCache& cache);

using TShapeCacheReference = TCacheTable<TShapeCacheKey, std::unique_ptr<TShapeCache>>::TReference;
using TProgramReference = TCacheTable<TShaderFeatures, TShaderProgramCache>::TReference;

/// The OpenGL objects that the shapes and textures of all scenes share. Each lives as long as a reference to it.
class TRendererCache {
public:
    TTextureCache Textures;

    /// Of `needs`, only the fog decides who shares, and whether a Box is a plain one.
    TShapeCacheReference Shape(TX3DRendererShape& shape, bool textures, const TArraysOptions& needs);
    /// Links a program if the shader's features are new. A failure gives a warning, once, and the program of the shape
    /// without its own shader; where even that fails, a magenta one.
    TProgramReference Program(TShader& shader, const TShape& shape);

    size_t ShapesCount() const { return FShapes.Count(); }
    size_t ProgramsCount() const { return FPrograms.Count(); }
    bool Empty() const { return Textures.Count() + ShapesCount() + ProgramsCount() == 0; }

private:
    TCacheTable<TShapeCacheKey, std::unique_ptr<TShapeCache>> FShapes;
    TCacheTable<TShaderFeatures, TShaderProgramCache> FPrograms;
    uint64_t FLastSerial = 0;
};

/// Lives until the process ends, so references may be given back at any time.
TRendererCache& RendererCache();

} // namespace tarn
