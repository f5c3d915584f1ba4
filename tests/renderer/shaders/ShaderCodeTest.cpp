/*
 * Checks the text edits on shader source that is kept as a list of parts for each stage. Plug puts
 * calls at marker comments, declares the functions and appends the new code as a further part;
 * Define adds a line to the parts already there; FinalizeGeometryShader parses the varyings to
 * pass through. Plug ignores a stage without parts, so a test fills Source first.
 */
#include "renderer/shaders/ShaderCode.h"

#include "glbase/GLSLProgram.h"
#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using enum TShaderType;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(ShaderCode, APlugIsCalledAtEachPointAndRenamedAsAWholeIdentifier)
{
    TShaderCode code;
    code.Source[stVertex] = {"/* PLUG: a (x) */ /* PLUG: a_b (y) */ /* PLUG: a (z) */"};
    // A call goes in front of its marker, which stays, so a later plug of the same name would run
    // after it.
    code.Plug(stVertex, "void PLUG_a(in vec2 v) {} void PLUG_a_b (float f) { PLUG_a(vec2(f)); }");

    EXPECT_THAT(code.Source[stVertex],
                ElementsAre("void plugged_1_a_b(float f);\nvoid plugged_0_a(in vec2 v);\n"
                            "plugged_0_a(x);\n/* PLUG: a (x) */ plugged_1_a_b(y);\n/* PLUG: a_b (y) */ "
                            "plugged_0_a(z);\n/* PLUG: a (z) */",
                            "void plugged_0_a(in vec2 v) {} void plugged_1_a_b (float f) { plugged_0_a(vec2(f)); }"));
}

TEST(ShaderCode, MalformedPlugsWarnAndTheCodeIsStillAdded)
{
    TCapturedWarnings warnings;
    TShaderCode code;
    code.Source[stFragment] = {"/* PLUG:a () */ /* PLUG: b ()"};
    // The marker of a lacks the space after the colon, and that of b is never closed. The last
    // three are not taken for plugs, so they do not warn: c is inside a longer name, d has no
    // parameters, and the list of e does not end.
    code.Plug(stFragment, "void PLUG_a() {} void PLUG_b() {} myPLUG_c() PLUG_d; PLUG_e(");
    code.Plug(stVertex, "void PLUG_a() {}");

    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Shader: Plug name \"a\" not declared (in shader type \"Fragment\")",
                            "Shader: Plug comment \"/* PLUG: b \" not properly closed, treating like not declared",
                            "Shader: Plug name \"b\" not declared (in shader type \"Fragment\")"));
    EXPECT_EQ(code.Source[stFragment].size(), 2u);
    EXPECT_TRUE(code.Source[stVertex].empty());
}

TEST(ShaderCode, DefinesComeAfterTheVersionLine)
{
    TShaderCode code;
    // GLSL allows only comments and blank space before #version, so the define has to follow it.
    code.Source[stVertex] = {"x", "x /* PLUG-DECLARATIONS */", "// c\n#version 120\n#extension e\nx", "#version 120"};
    code.Define("D", stVertex);

    EXPECT_THAT(code.Source[stVertex],
                ElementsAre("#define D\nx", "x #define D\n/* PLUG-DECLARATIONS */",
                            "// c\n#version 120\n#extension e\n#define D\nx", "#version 120\n#define D\n"));
}

TEST(ShaderCode, AMalformedPassthroughVaryingIsAnError)
{
    for (const auto& [declaration, message] : {std::pair{"varying vec4 v", "Missing \";\""},
                                               {"varying ivec2 v;", "Invalid type \"ivec2\""},
                                               {"varying lowp vec4 v;", "but got \"varying lowp vec4 v\""}}) {
        TShaderCode code;
        code.Source[stVertex] = {std::string(VaryingPassthrough) + declaration};
        // The empty part makes the stage count as present, or Plug would drop the code.
        code.Source[stGeometry] = {""};
        code.Plug(stGeometry, "void main() {}");
        EXPECT_THAT([&] { code.FinalizeGeometryShader(); }, testing::ThrowsMessage<EGLSLError>(HasSubstr(message)));
    }
}

} // namespace
} // namespace tarn
