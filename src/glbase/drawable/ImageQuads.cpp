/*
 * Draws an image's quads with one OpenGL draw call, either through GLSL programs or through the
 * fixed-function pipeline. DrawImageQuads binds the texture, turns on alpha test or blending, and
 * passes the corners down one of the two paths. The shader path picks a program variant, uploads
 * the corners into the next of several buffer sets, and draws from there; the fixed-function path
 * draws straight from the caller's memory. Programs and buffer sets live in one shared object that
 * is made on first use and dropped by ReleaseImageQuadResources.
 */
#include "glbase/drawable/ImageQuads.h"

#include "base/Guards.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "glbase/GLBaseShaders.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLProgram.h"
#include "glbase/GLUtils.h"
#include "glbase/RenderContext.h"
#include "glbase/VertexArrayObject.h"
#include "glbase/drawable/DrawableImage.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

constexpr size_t CornersPerQuad = 4;
constexpr size_t IndexesPerQuad = 6;

enum class TColorTreatment { ctPureTexture, ctColorMultipliesTexture, ctColorMultipliesTextureAlpha };
using enum TColorTreatment;

struct TProgramVariant {
    bool AlphaTest;
    bool ClipLine;
    TColorTreatment ColorTreatment;

    static constexpr size_t Count = 2 * 2 * 3;
    // Gives each combination its own slot in 0..Count-1. For example, ctColorMultipliesTexture
    // with a clip line and no alpha test is 1 * 4 + 2 + 0 = 6, and the highest is 2 * 4 + 2 + 1 =
    // 11. A new flag or treatment must change Count as well.
    size_t Index() const { return static_cast<size_t>(ColorTreatment) * 4 + ClipLine * 2 + AlphaTest; }

    std::string Defines() const
    {
        // Each define ends with a newline because the fragment shader's source is appended right
        // behind it. The alpha-only treatment sets COLOR_UNIFORM too.
        return FormatDot("{}{}{}{}", AlphaTest ? "#define ALPHA_TEST\n" : "", ClipLine ? "#define CLIP_LINE\n" : "",
                         ColorTreatment != ctPureTexture ? "#define COLOR_UNIFORM\n" : "",
                         ColorTreatment == ctColorMultipliesTextureAlpha ? "#define TEXTURE_HAS_ONLY_ALPHA\n" : "");
    }
};

struct TProgramInputs {
    TGLSLUniform ViewportSize, Color, ClipLine;
    TGLSLAttribute Vertex, TexCoord;
};

/// White is sent too, to a program that takes a colour: a custom one would otherwise keep the last.
TProgramInputs InputsOf(TGLSLProgram& program, const TProgramVariant& variant)
{
    // A pure-texture program may lack `color`, so its absence is ignored; otherwise the program's
    // own UniformMissing setting decides.
    const bool needsColor = variant.ColorTreatment != ctPureTexture;
    return {.ViewportSize = program.Uniform("viewport_size"),
            .Color = program.Uniform("color", needsColor ? program.UniformMissing : TUniformMissing::umIgnore),
            .ClipLine = variant.ClipLine ? program.Uniform("clip_line") : TGLSLUniform::NotExisting(),
            .Vertex = program.Attribute("vertex"),
            .TexCoord = program.Attribute("tex_coord")};
}

struct TImageProgram {
    explicit TImageProgram(const TProgramVariant& variant)
    {
        Program.Name = "TDrawableImage";
        Program.AttachVertexShader(GLBaseShaders["Image.vert.glsl"]);
        Program.AttachFragmentShader(variant.Defines().append(GLBaseShaders["Image.frag.glsl"]));
        Program.Link();
        // Uniforms and attributes can be looked up only once the program is linked.
        Inputs = InputsOf(Program, variant);
    }

    TGLSLProgram Program;
    TProgramInputs Inputs;
};

/// Two triangles for each quad. A longer list begins with the shorter one.
std::span<const uint32_t> QuadIndexes(size_t quadCount)
{
    // Kept between calls and only extended. The returned span points into this vector, so a later
    // call for more quads may move the data and leave the span dangling.
    static std::vector<uint32_t> indexes;
    // Continues after the quads already listed. Quad 1 starts at corner 4 and adds 4, 5, 6, 4, 6,
    // 7.
    for (size_t quad = indexes.size() / IndexesPerQuad; quad < quadCount; ++quad)
        for (const uint32_t corner : {0, 1, 2, 0, 2, 3})
            indexes.push_back(quad * CornersPerQuad + corner);
    return std::span(indexes).first(quadCount * IndexesPerQuad);
}

/// Buffers that only grow.
class TVboStorage {
public:
    TVertexArrayObject Vao;

    void BindCorners(std::span<const TQuadCorner> corners)
    {
        RenderContext->SetBoundBuffer(TBufferTarget::btArray, FCorners);
        // FCornersRoom counts corners, not bytes. Uploads of 4, 40 and then 8 corners allocate
        // twice, and the third overwrites the first 8 places.
        if (corners.size() > FCornersRoom) {
            glBufferData(GL_ARRAY_BUFFER, corners.size_bytes(), corners.data(), GL_DYNAMIC_DRAW);
            FCornersRoom = corners.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, corners.size_bytes(), corners.data());
        }
    }

    void BindIndexes(size_t quadCount)
    {
        // Bound even when nothing is uploaded, since glDrawElements reads its indexes from this
        // binding and DrawWithProgram clears it after the draw.
        RenderContext->SetBoundBuffer(TBufferTarget::btElementArray, FIndexes);
        // Because shorter lists are prefixes of longer ones, a buffer filled for 10 quads serves 3
        // quads unchanged.
        if (quadCount > FIndexedQuads) {
            const auto indexes = QuadIndexes(quadCount);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexes.size_bytes(), indexes.data(), GL_STATIC_DRAW);
            FIndexedQuads = quadCount;
        }
    }

private:
    TGLBuffer FCorners = TGLBuffer::Create();
    TGLBuffer FIndexes = TGLBuffer::Create();
    size_t FCornersRoom = 0;
    size_t FIndexedQuads = 0;
};

class TSharedResources {
public:
    /// Compiled when first needed: most programs use only a few of the variants.
    TProgramInputs& Program(const TProgramVariant& variant)
    {
        auto& program = FPrograms[variant.Index()];
        if (!program)
            program.emplace(variant);
        return program->Inputs;
    }

    /// The buffers take turns, so that filling one does not wait for the GPU to finish with it.
    TVboStorage& NextStorage()
    {
        // Wraps from the last storage back to the first, so a storage is refilled only after all
        // the others have had their turn.
        FNextStorage = (FNextStorage + 1) % FStorages.size();
        return FStorages[FNextStorage];
    }

private:
    std::array<std::optional<TImageProgram>, TProgramVariant::Count> FPrograms;
    std::array<TVboStorage, 10> FStorages;
    size_t FNextStorage = 0;
};

TSharedResources& SharedResources()
{
    // The holder stays while its content may come and go: a null pointer means not yet made, or
    // released.
    auto& resources = Immortal<std::unique_ptr<TSharedResources>>();
    if (!resources)
        resources = std::make_unique<TSharedResources>();
    return *resources;
}

void IssueDraw(size_t quadCount, const uint32_t* indexes)
{
    // A fan over four corners gives the same triangles, 0-1-2 and 0-2-3, so one quad needs no
    // indexes. For more, `indexes` is an offset into the bound element buffer (null for its
    // start), or an address in client memory when none is bound.
    if (quadCount == 1)
        glDrawArrays(GL_TRIANGLE_FAN, 0, CornersPerQuad);
    else
        glDrawElements(GL_TRIANGLES, quadCount * IndexesPerQuad, GL_UNSIGNED_INT, indexes);
}

void DrawWithProgram(const TDrawableImage& image, TProgramInputs& inputs, std::span<const TQuadCorner> corners)
{
    const TRectangle& viewport = RenderContext->Viewport();
    if (viewport.Left != 0 || viewport.Bottom != 0)
        WritelnWarning("Drawing TDrawableImage when viewport (left,bottom) is not (0,0) is undefined now");

    // The program must be current before its uniforms are set. It is found through the attribute's
    // Owner, which serves shared and custom programs alike.
    RenderContext->SetCurrentProgram(inputs.Vertex.Owner);
    inputs.ViewportSize.SetValue(TVector2(viewport.Width, viewport.Height));
    inputs.Color.SetValue(image.Color());
    inputs.ClipLine.SetValue(image.ClipLine());

    const size_t quadCount = corners.size() / CornersPerQuad;
    TVboStorage& storage = SharedResources().NextStorage();
    // The vertex array comes first, because the element buffer binding and the attribute set-up
    // are recorded in the one that is current.
    RenderContext->SetCurrentVao(&storage.Vao);
    storage.BindCorners(corners);
    if (quadCount > 1)
        storage.BindIndexes(quadCount);
    // An attribute takes its data from the array buffer bound at this moment, so BindCorners has
    // to come before.
    inputs.Vertex.EnableArrayVector2(storage.Vao, sizeof(TQuadCorner), offsetof(TQuadCorner, Position));
    inputs.TexCoord.EnableArrayVector2(storage.Vao, sizeof(TQuadCorner), offsetof(TQuadCorner, TexCoord));

    IssueDraw(quadCount, nullptr);

    inputs.Vertex.DisableArray();
    inputs.TexCoord.DisableArray();
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);
    if (quadCount > 1)
        RenderContext->SetBoundBuffer(TBufferTarget::btElementArray, 0);
}

void DrawWithShaders(const TDrawableImage& image, bool textureHasOnlyAlpha, std::span<const TQuadCorner> corners)
{
    const TColorTreatment plainTreatment = image.Color() == White ? ctPureTexture : ctColorMultipliesTexture;
    // An alpha-only texture has no colour of its own, so it uses the colour uniform even when the
    // image is white.
    const TProgramVariant variant = {image.FinalAlpha() == TAlphaChannel::acTest, image.Clip(),
                                     textureHasOnlyAlpha ? ctColorMultipliesTextureAlpha : plainTreatment};
    if (!image.CustomShader())
        return DrawWithProgram(image, SharedResources().Program(variant), corners);

    // Inputs of a custom shader are looked up again on each draw and are not kept in the shared
    // programs.
    TProgramInputs inputs = InputsOf(*image.CustomShader(), variant);
    DrawWithProgram(image, inputs, corners);
}

void DrawWithFixedFunction(const TDrawableImage& image, std::span<const TQuadCorner> corners)
{
    GLEnableTexture(TEnableTextureTarget::et2D);
    glLoadIdentity();
    glColorv(image.Color());
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // These pointers refer to the caller's corners, which must stay alive until IssueDraw returns.
    glVertexPointer(2, GL_FLOAT, sizeof(TQuadCorner), &corners[0].Position);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TQuadCorner), &corners[0].TexCoord);

    const size_t quadCount = corners.size() / CornersPerQuad;
    IssueDraw(quadCount, QuadIndexes(quadCount).data());

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    GLEnableTexture(TEnableTextureTarget::etNone);
}

void BeginBlending(const TDrawableImage& image)
{
    // Relies on the order of the enum: bsConstantColor and everything after it counts as constant.
    const auto isConstant = [](TBlendingSourceFactor factor) {
        return factor >= TBlendingSourceFactor::bsConstantColor;
    };
    // The blend colour matters only if the source or destination factor uses it, so it is left
    // alone otherwise.
    if (GLFeatures->BlendConstant &&
        (isConstant(image.BlendingSourceFactor()) || isConstant(AsSourceFactor(image.BlendingDestinationFactor())))) {
        const TTarnColor& color = image.BlendingConstantColor();
        glBlendColor(color.X, color.Y, color.Z, color.W);
    }
    RenderContext->BlendingEnable(image.BlendingSourceFactor(), image.BlendingDestinationFactor());
}

} // namespace

void DrawImageQuads(const TDrawableImage& image, bool textureHasOnlyAlpha, std::span<const TQuadCorner> corners)
{
    if (GLFeatures->UseMultiTexturing)
        glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image.Texture());

    const TAlphaChannel alpha = image.FinalAlpha();
    if (alpha == TAlphaChannel::acTest)
        RenderContext->FixedFunctionAlphaTestEnable();
    else if (alpha == TAlphaChannel::acBlending)
        BeginBlending(image);

    // Runs on leaving the function, also by an exception from the drawing code. It uses the saved
    // `alpha`, so what is disabled matches what was enabled.
    const TScopeExit endAlpha = [alpha] {
        if (alpha == TAlphaChannel::acTest)
            RenderContext->FixedFunctionAlphaTestDisable();
        else if (alpha == TAlphaChannel::acBlending)
            RenderContext->BlendingDisable();
    };

    if (GLFeatures->EnableFixedFunction)
        DrawWithFixedFunction(image, corners);
    else
        DrawWithShaders(image, textureHasOnlyAlpha, corners);
}

void ReleaseImageQuadResources()
{
    // Destroys the programs and buffers but not the index list in QuadIndexes, which is plain
    // memory.
    Immortal<std::unique_ptr<TSharedResources>>().reset();
}

} // namespace tarn
