/*
 * Times the drawing of 10,000 boxes off-screen, once as the renderer's whole frame and twice as a
 * bare loop of OpenGL calls to compare it with. TBoxesWorld loads the scene and draws two frames;
 * the bare benchmarks then take the vertex arrays from it, and one of them the program too. The
 * global RenderContext, set by TDrawingSurface, carries the OpenGL state between them, so the
 * surface must come first. The replaced operator new counts allocations, and the whole-frame
 * benchmark reads that count before and after its loop.
 */
#include "base/ApplicationProperties.h"
#include "base/text/Format.h"
#include "base/time/FramesPerSecond.h"
#include "glbase/GLInformation.h"
#include "glbase/RenderContext.h"
#include "glbase/context/OffscreenContext.h"
#include "renderer/Register.h"
#include "renderer/RootTransform.h"
#include "renderer/Scene.h"
#include "renderer/cache/X3DGLSLProgram.h"
#include "renderer/passes/BasicRenderParams.h"
#include "renderer/passes/ShapesCollector.h"
#include "renderer/passes/ShapesRenderer.h"
#include "renderer/pipeline/GLShape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/Register.h"
#include "x3d/graph/MaterialInfo.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

/// Of the whole program, so that a frame can be seen to allocate nothing.
std::atomic<uint64_t> AllocationCount = 0;

} // namespace

// Out of line: where GCC sees both ends of a pair, it takes malloc and free for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    // The standard library's array and nothrow forms come here by default, so they are counted
    // too; the forms for over-aligned types are not.
    ++AllocationCount;
    // malloc may answer a request for 0 bytes with null, which would pass for a failure here.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    // The operator new above takes its memory from malloc, so it has to go back through free,
    // which also accepts null.
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace tarn {
namespace {

constexpr int BoxCount = 10'000;
// The box centres run from 0 to 63 in x and y and from 0 to 60 in z, so the camera looks down -z
// at about the middle of the block.
constexpr TViewVectors View = {{31, 31, 160}, {0, 0, -1}, {0, 1, 0}};

/// A block of boxes that take turns in 16 appearances.
std::string BoxesText()
{
    constexpr int Side = 22;
    constexpr int Looks = 16;

    std::string text = "#VRML V2.0 utf8\n";
    for (int i = 0; i < BoxCount; ++i) {
        // Runs from 0 for box 0 to 1 for box 15. Beyond that it exceeds 1, but those boxes refer
        // to a look by name and do not use it.
        const float red = i / (Looks - 1.0f);
        // A DEF has to stand before its USE, so the first 16 boxes define the looks and the others
        // refer back to them: box 500 takes Look4.
        const std::string look =
            i < Looks ? FormatDot("DEF Look{} Appearance {{ material Material {{ diffuseColor {} 0.6 {} }} }}", i, red,
                                  1 - red)
                      : FormatDot("USE Look{}", i % Looks);
        // Box 500 is 1 * 484 + 0 * 22 + 16, so it stands at (48, 0, 3). A Box is 2 wide by
        // default, and steps of 3 leave gaps of 1.
        text += FormatDot("DEF Item{} Transform {{ translation {} {} {} "
                          "children Shape {{ appearance {} geometry Box {{}} }} }}\n",
                          i, i % Side * 3, i / Side % Side * 3, i / (Side * Side) * 3, look);
    }
    return text;
}

class TDrawingSurface {
public:
    TDrawingSurface()
    {
        // The order matters: OpenGL can be asked about itself only once a context is current.
        FSurface.Initialize({});
        FSurface.MakeCurrent();
        RenderContext = &FContext;
        GLInformationInitialize();
        ApplicationProperties().GLContextEarlyOpen();
        ApplicationProperties().GLContextOpen();
        RegisterX3D();
        RegisterRenderer();
        FContext.SetViewport({0, 0, FSurface.Width(), FSurface.Height()});
        FContext.SetProjectionMatrix(PerspectiveProjection(45, 1, 1, 1000));
    }

    // Members are destroyed after this body, so the surface still exists while the closing is
    // announced.
    ~TDrawingSurface() { ApplicationProperties().GLContextClose(); }

private:
    TOffscreenContext FSurface{512, 512};
    TRenderContext FContext;
};

/// The boxes, all in view and under a headlight, already drawn so that they have their buffers and their program.
class TBoxesWorld {
public:
    TBoxesWorld()
    {
        FWorld.Add(FScene);
        FWorld.SetMainScene(&FScene);
        FScene.Load(LoadNode(BoxesText(), "", "model/vrml"));
        FShapesRenderer.BlendingSort = TShapeSort::sort3D;

        TLightInstance headlight = FWorld.InternalHeadlight()->CreateLightInstance({});
        headlight.Direction = View.Direction;
        headlight.WorldCoordinates = true;
        FParams.GlobalLights()->EditItems().push_back(headlight);
        // From here on FParams holds the addresses of other members, so this object has to stay
        // where it was made.
        FParams.RenderingCamera = &FCamera;
        FParams.Collector = &FAllShapes;
        FParams.RendererToPrepareShapes = &FShapesRenderer.Renderer();

        DrawFrame();
        DrawFrame();
    }

    const TShapeList& Shapes() { return FScene.Shapes().TraverseList(); }
    const TGLShape& FirstShape() { return static_cast<TGLShape&>(*Shapes()[0]); }
    const TShapeCache& FirstBuffers() { return **FirstShape().Cache; }

    /// Update, collection, sorting and both passes. Returns the number of draw calls.
    int DrawFrame()
    {
        FFrames.InternalUpdateBegin();
        FWorld.Update(0);
        FFrames.InternalRenderBegin();

        FCamera.FromViewVectors(View, RenderContext->ProjectionMatrix());
        RenderContext->Clear({TClearBuffer::cbColor, TClearBuffer::cbDepth}, Black);
        // Reset for each frame, so that the number returned below counts the draw calls of this
        // frame alone.
        FParams.Statistics = {};
        FAllShapes.Clear();
        FWorld.Render(FCamera.Frustum, FParams);
        FShapesRenderer.RenderFiltered(FAllShapes, FFilteredShapes, FParams, {});
        FShapesRenderer.RenderFiltered(FAllShapes, FFilteredShapes, FParams, {.UsingBlending = true});
        // Waits until the drawing is complete; otherwise a frame would be timed only up to the
        // queuing of its commands.
        glFinish();
        return FParams.Statistics.DrawCalls;
    }

private:
    // Must stay the first member: it makes the context current before the others are constructed,
    // and it is destroyed after them.
    TDrawingSurface FSurface;
    TShapesRenderer FShapesRenderer;
    TTarnRootTransform FWorld;
    TTarnScene FScene;
    TFramesPerSecond FFrames;
    TRenderingCamera FCamera;
    TBasicRenderParams FParams;
    TShapesCollector FAllShapes;
    TShapesCollector FFilteredShapes;
};

void DrawBoxesWholeFrame(benchmark::State& state)
{
    TBoxesWorld world;
    // Read after the world is built, so that loading and the first two frames do not count.
    const uint64_t allocationsBefore = AllocationCount;
    for (auto _ : state)
        if (world.DrawFrame() != BoxCount)
            state.SkipWithError("Each box should take one draw call");

    // Taken before the counters are touched, since adding an entry to them may itself allocate.
    const uint64_t allocations = AllocationCount - allocationsBefore;
    state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    // Tests the total and not the average, so a single allocation in any of the frames is enough
    // to fail.
    if (allocations > 0)
        state.SkipWithError("A frame in which nothing changed should allocate nothing");
}
// Counts the processor time of all threads in the process, including any that the driver runs.
BENCHMARK(DrawBoxesWholeFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// Points two attributes at the positions and normals of the arrays: in their buffer, or where shapes draw from memory,
/// where those lie, through the default vertex array object, which alone takes arrays in memory.
void PointAttributes(const TShapeCache& cache, const TVertexArrayObject& vao, int positionLocation, int normalLocation)
{
    const TGeometryArrays& arrays = cache.Arrays();
    const bool inMemory = !arrays.DataFreed();
    RenderContext->SetCurrentVao(inMemory ? nullptr : &vao);
    // With a buffer bound, glVertexAttribPointer takes its last argument as an offset into that
    // buffer; with none, as an address in memory.
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, cache.Vbo(TVboType::vtCoordinate));

    // A null base turns base + offset into the bare offset, as a buffer needs it: 12 stays 12. In
    // memory the sum is a real address.
    const std::byte* base = inMemory ? arrays.CoordinateArray().data() : nullptr;
    const auto point = [&](int location, std::optional<uint32_t> offset, std::span<const TVector3> borrowed) {
        glEnableVertexAttribArray(location);
        // Without an offset the values are not interleaved with the rest, but lie in a borrowed
        // array of their own, one TVector3 after another.
        if (offset)
            glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, arrays.CoordinateSize(), base + *offset);
        else
            glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, sizeof(TVector3), borrowed.data());
    };
    point(positionLocation, arrays.PositionOffset(), arrays.BorrowedPositions());
    point(normalLocation, arrays.NormalOffset(), arrays.BorrowedNormals());
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);
    // This binding belongs to the vertex array object, so it has to follow SetCurrentVao and stay
    // in place for the draw calls. The array buffer could be released above because each attribute
    // remembers its own.
    RenderContext->SetBoundBuffer(TBufferTarget::btElementArray, cache.Vbo(TVboType::vtIndex));
}

/// For each box a ready matrix, a colour and a draw call, with the current program and vertex array object.
void RunBareLoop(benchmark::State& state, TBoxesWorld& world, int modelViewLocation, int colorLocation)
{
    // Worked out before the timing starts, so that the loop measures the OpenGL calls and not the
    // matrix products or the material lookups.
    struct TBox {
        TMatrix4 ModelView;
        TVector4 Color;
    };

    std::vector<TBox> boxes;
    for (TShape* shape : world.Shapes())
        boxes.push_back({View.Matrix() * shape->Transformation().Transform,
                         Vector4(shape->State().MaterialInfo()->MainColor(), 1.0f)});

    const TGeometryArrays& arrays = world.FirstBuffers().Arrays();
    RenderContext->SetDepthTest(true);
    RenderContext->SetCullFace(true);

    const auto draw = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const TBox& box : boxes) {
            glUniformMatrix4fv(modelViewLocation, 1, GL_FALSE, reinterpret_cast<const float*>(&box.ModelView));
            glUniform4fv(colorLocation, 1, box.Color.Data());
            // All boxes are drawn from the arrays of the first shape; only the matrix and the
            // colour tell them apart.
            if (arrays.HasIndexes())
                glDrawElements(GL_TRIANGLES, arrays.IndexesCount(), GL_UNSIGNED_INT, arrays.IndexesPtr(0));
            else
                glDrawArrays(GL_TRIANGLES, 0, arrays.Count());
        }
        glFinish();
    };

    // The driver finishes compiling a program at its first use.
    draw();
    draw();
    for (auto _ : state)
        draw();

    // OpenGL keeps an error until it is asked for, so one question after the loop covers every
    // call in it without slowing the draws.
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("OpenGL refused a call");
}

/// With the renderer's own program, which lights each pixel: what the frame costs beyond this is not the driver's.
void DrawBoxesBareSameProgram(benchmark::State& state)
{
    TBoxesWorld world;
    // Found only because TBoxesWorld has already drawn the shape with it.
    TX3DGLSLProgram& program = *(*world.FirstShape().ProgramCache.Find(0))->ShaderProgram;
    RenderContext->SetCurrentProgram(&program);
    PointAttributes(world.FirstBuffers(), world.FirstBuffers().Vao, program.AttributeTarn_Vertex.Location,
                    program.AttributeTarn_Normal.Location);
    // The loop sets just these two uniforms. The program keeps the values of its others, such as
    // the projection, from the last frame drawn.
    RunBareLoop(state, world, program.UniformTarn_ModelViewMatrix.Location,
                program.UniformTarn_MaterialDiffuseAlpha.Location);
}
BENCHMARK(DrawBoxesBareSameProgram)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// With the least program that will do for flat faces under a headlight: it lights the vertices.
void DrawBoxesBareLeastProgram(benchmark::State& state)
{
    TBoxesWorld world;
    TGLSLProgram program;
    // In eye space a headlight shines along -z, so the z of the turned normal is the cosine of the
    // angle to the light: 1 for a face towards the camera, 0 for one seen edge-on. The w of 0
    // keeps the translation out of the normal.
    program.AttachVertexShader(R"(
        uniform mat4 projection, modelView;
        uniform vec4 color;
        attribute vec3 position, normal;
        varying vec4 litColor;
        void main()
        {
            litColor = vec4(color.rgb * max((modelView * vec4(normal, 0.0)).z, 0.0), color.a);
            gl_Position = projection * (modelView * vec4(position, 1.0));
        })");
    program.AttachFragmentShader("varying vec4 litColor; void main() { gl_FragColor = litColor; }");
    program.Link();
    program.SetUniform("projection", RenderContext->ProjectionMatrix());

    RenderContext->SetCurrentProgram(&program);
    // Needs the current context, so it comes after the world, and it is destroyed before it.
    const TVertexArrayObject vao;
    PointAttributes(world.FirstBuffers(), vao, program.Attribute("position").Location,
                    program.Attribute("normal").Location);
    RunBareLoop(state, world, program.Uniform("modelView").Location, program.Uniform("color").Location);
}
BENCHMARK(DrawBoxesBareLeastProgram)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
} // namespace tarn
