/*
 * Compiles, links and runs small GLSL programs on a real context, checking source upgrades, error
 * texts, uniforms, attributes and lifetime. LinkWith builds several of the programs from
 * declarations and a position expression, with no fragment shader. What a lookup of a uniform or
 * attribute finds depends on the last link, so tests link again, or close the context, to see what
 * happens to earlier results.
 */
#include "glbase/GLSLProgram.h"

#include "glbase/GLUtils.h"
#include "glbase/VertexArrayObject.h"
#include "support/Errors.h"
#include "support/OpenGL.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using GLSLProgram = TOpenGLTest;

// Detaching first lets one program be linked again with other code. Doubled braces are literal
// braces for the formatter, and position becomes the argument of vec4, so "0" gives vec4(0).
void LinkWith(TGLSLProgram& program, std::string_view declarations, std::string_view position)
{
    program.DetachAllShaders();
    program.AttachVertexShader(FormatDot("{} void main() {{ gl_Position = vec4({}); }}", declarations, position));
    program.Link();
}

TEST_F(GLSLProgram, UpgradesOnlySourcesWithoutAVersionLine)
{
    // Makes the upgrade visible: the source runs into #error if the upgrade macro is defined, so a
    // compile error means upgraded and success means left alone. The message has to quote the
    // source with its new version line.
    const auto isUpgraded = [](std::string start) {
        try {
            TGLSLProgram().AttachFragmentShader(start +
                                                "\n#ifdef TARN_GLSL_VERSION_UPGRADE\n#error\n#endif\nvoid main() {}");
            return false;
        } catch (const EGLSLShaderCompileError& error) {
            EXPECT_THAT(error.Message(), HasSubstr("-----\n#version 140\n"));
            return true;
        }
    };
    EXPECT_FALSE(isUpgraded("#version 120"));
    EXPECT_FALSE(isUpgraded("// One\r\n\r\n#version 120"));
    // A version inside a comment does not count, while comments and blank lines ahead of a real
    // one are skipped.
    EXPECT_TRUE(isUpgraded("// No #version 120"));

    GLFeatures->Version_3_1 = false;
    EXPECT_FALSE(isUpgraded(""));
}

TEST_F(GLSLProgram, AnUpgradedSourceMayAskForExtensions)
{
    // GLSL 1.40 has no sampler2DMS of its own, so the extension line has to survive the upgrade
    // and stay ahead of the declarations. The GL_ES block has to remain conditional, as it asks
    // for an extension of OpenGL ES.
    EXPECT_NO_THROW(TGLSLProgram().AttachFragmentShader("#extension GL_ARB_texture_multisample : require\n"
                                                        "#ifdef GL_ES\n#extension GL_OES_texture_3D : require\n#endif\n"
                                                        "uniform sampler2DMS picture;\nvoid main() {}"));
}

TEST_F(GLSLProgram, FailuresSayWhatIsWrong)
{
    TGLSLProgram program;
    program.Name = "Mine";
    EXPECT_ERROR(program.AttachVertexShader("nonsense"), EGLSLShaderCompileError, "Vertex shader not compiled:\n");
    EXPECT_ERROR(program.Link(), EGLSLProgramLinkError, "Vertex shader not attached");
    // A function that is declared but not defined compiles, and fails at the link.
    EXPECT_ERROR(LinkWith(program, "float f();", "f()"), EGLSLProgramLinkError, "Shader \"Mine\" not linked:\n");
    program.FragmentShaderRequired = true;
    EXPECT_ERROR(program.Link(), EGLSLProgramLinkError, "Fragment shader not attached");

    GLFeatures->Shaders = false;
    EXPECT_ERROR(TGLSLProgram(), EGLSLError, "Cannot create GLSL shader program");
}

TEST_F(GLSLProgram, ValuesReachTheShader)
{
    TGLSLProgram program;
    program.AttachVertexShader(R"(
        uniform bool flags[2]; uniform ivec2 whole; uniform vec3 points[2]; uniform mat3 turn;
        attribute mat4 constant; varying vec4 result;
        void main() { result = vec4(flags[1] ? whole.y : 0, points[1].z, turn[2][0], constant[3][1]); })");
    // Varyings to capture take effect at the next link, so they are named before it.
    program.SetTransformFeedbackVaryings(std::vector<std::string>{"result"});
    program.Link();
    EXPECT_THAT(program.DebugInfo(), HasSubstr("Name: points[0], type: FLOAT_VEC3, size: 2\n"));

    TMatrix3 turn;
    // The matrix classes are indexed by row and column, GLSL by column and row: turn(0, 2) is read
    // as turn[2][0]. The vectors carry 9 in the places the shader does not read, so a wrong
    // element or stride shows in the result.
    turn(0, 2) = 3;
    TMatrix4 constant;
    constant(1, 3) = 4;
    program.SetUniform("flags", std::vector<uint8_t>{false, true});
    program.SetUniform("whole", TVector2Integer(9, 1));
    program.SetUniform("points", std::vector<TVector3>{{9, 9, 9}, {9, 9, 2}});
    program.SetUniform("turn", turn);
    program.SetAttribute("constant", constant);

    TVector4 result;
    const TGLBuffer buffer = TGLBuffer::Create();
    // Also binds the buffer to the general target, which glBufferData and glGetBufferSubData rely
    // on.
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffer);
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, sizeof(result), nullptr, GL_STREAM_READ);
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, 1);
    glEndTransformFeedback();
    glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, sizeof(result), &result);
    EXPECT_EQ(result, TVector4(1, 2, 3, 4));
}

TEST_F(GLSLProgram, MissingVariablesAreReportedOnceAndFoundByANewLink)
{
    TCapturedWarnings warnings;
    TGLSLProgram program;
    LinkWith(program, "", "0");
    program.SetUniform("a", 1.0f);
    program.SetUniform("a", 1.0f);
    // Ignoring a missing name still records it, so the later plain call for "b" stays silent too.
    program.SetUniform("b", 1, TUniformMissing::umIgnore);
    program.SetUniform("b", 1);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("GLSL: Uniform variable \"a\" not found")));
    EXPECT_EQ(RenderContext->CurrentProgram(), nullptr);
    EXPECT_ERROR(program.Attribute("c"), EGLSLAttributeNotFound, "Attribute variable \"c\" not found");

    // The position uses both names, as the GLSL compiler may drop unused ones, which then have no
    // location.
    LinkWith(program, "uniform float a; attribute float c;", "a * c");
    EXPECT_NE(program.Uniform("a").Location, -1);
    EXPECT_NE(program.AttributeOptional("c").Location, -1);
}

TEST_F(GLSLProgram, AMatrixArrayTakesALocationForEachColumn)
{
    TGLSLProgram program;
    LinkWith(program, "attribute mat4 m;", "m * vec4(1)");
    const TVertexArrayObject vao;
    const TGLBuffer buffer = TGLBuffer::Create();
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, buffer);

    TGLSLAttribute matrix = program.Attribute("m");
    // A mat4 takes four locations, one for each column of 16 bytes: with stride 80 and offset 8,
    // column 3 starts at 8 + 3 * 16 = 56.
    matrix.EnableArrayMatrix4(vao, 80, 8);
    void* offset = nullptr;
    glGetVertexAttribPointerv(matrix.Location + 3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    EXPECT_EQ(reinterpret_cast<size_t>(offset), 56u);

    matrix.DisableArray();
    GLint enabled = GL_TRUE;
    glGetVertexAttribiv(matrix.Location + 3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_FALSE(enabled);
}

TEST(GLSLProgramLifetime, UseAfterItsContextClosedOnlyWarns)
{
    std::optional<TGLSLProgram> program;
    TGLSLUniform uniform;
    {
        TTestContext context;
        LinkWith(program.emplace(), "uniform float a;", "a");
        uniform = program->Uniform("a");
        program->Enable();
    }

    TTestContext context;
    TCapturedWarnings warnings;
    // The location comes from the closed context and could mean something else in the new one, so
    // setting it has to warn and leave the new context without a program.
    uniform.SetValue(1.0f);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("you have to create new TGLSLProgram")));
    EXPECT_EQ(glGetInteger(GL_CURRENT_PROGRAM), 0);

    program.reset();
    EXPECT_EQ(RenderContext->CurrentProgram(), nullptr);
}

} // namespace
} // namespace tarn
