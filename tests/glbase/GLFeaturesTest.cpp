/*
 * Checks how a context is requested, what GLFeatures then records about it, and how errors and
 * missing abilities are reported. A fixture or a TTestContext opens the context and fills the
 * global GLFeatures. Several tests then overwrite its fields, so the code under test acts as on a
 * weaker driver while the real context stays the same. Requested capabilities and the debug flag
 * have to be set before the context opens.
 */
#include "base/Guards.h"
#include "glbase/GLErrors.h"
#include "glbase/GLUtils.h"
#include "support/Errors.h"
#include "support/OpenGL.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using enum TGLRequestCapabilities;

using GLFeaturesOfPipeline = TPipelinesTest;
TEST_ON_ALL_PIPELINES(GLFeaturesOfPipeline);

TEST_P(GLFeaturesOfPipeline, FollowTheRequest)
{
    // Every request but rcForceFixedFunction has to give the modern pipeline, while the core
    // profile comes with rcForceModern alone.
    const bool modern = GetParam() != rcForceFixedFunction;
    EXPECT_NE(GLFeatures->EnableFixedFunction, modern);
    for (const bool feature : {GLFeatures->Shaders, GLFeatures->Version_2_0, GLFeatures->VertexArrayObject,
                               GLFeatures->ShadowVolumesPossible})
        EXPECT_EQ(feature, modern);
    EXPECT_EQ(GLFeatures->CoreProfile, GetParam() == rcForceModern);
    EXPECT_EQ(GLFeatures->MaxTextureUnits() > 2, modern);
    EXPECT_THAT(GLInformationStringSummary(),
                testing::EndsWith(modern ? "(modern rendering: True)" : "(modern rendering: False)"));

    EXPECT_TRUE(GLFeatures->Framebuffer && GLFeatures->PackedDepthStencil);
    EXPECT_TRUE(SupportedTextureCompression.Contains(TTextureCompression::tcDxt5));
    // Names have to match whole: GL_ARB_texture is merely the beginning of real names such as
    // GL_ARB_texture_multisample.
    EXPECT_FALSE(GLFeatures->HasExtension("GL_ARB_texture"));
    EXPECT_ERROR(GLFeatures->HasExtension("ARB_shadow"), EError, "without GL_ prefix: ARB_shadow");
}

TEST(GLFeatures, CapabilitiesAreChosenBeforeTheContextOpens)
{
    EXPECT_EQ(StrToCapabilities("Force-Modern"), rcForceModern);
    EXPECT_ERROR(StrToCapabilities("fast"), EError, "Invalid capabilities name \"fast\"");
    {
        TTestContext context;
        TGLFeatures::SetRequestCapabilities(rcAutomatic);
        EXPECT_ERROR(TGLFeatures::SetRequestCapabilities(rcForceModern), EError, "already initialized");
    }
    EXPECT_EQ(GLFeatures, nullptr);
}

using GLUtils = TOpenGLTest;

TEST_F(GLUtils, SkinJointsLeaveRoomForOtherUniforms)
{
    // At 16 components for a 4x4 matrix, 59 joints take 944 of 1024 and leave 80 for other
    // uniforms. With 79, an unsigned subtraction that wrapped would give a huge count instead of
    // 0. 4096 components would hold over 200 joints, so 128 shows an upper limit.
    for (const auto& [components, joints] : {std::pair(79u, 0u), {1024, 59}, {4096, 128}}) {
        GLFeatures->MaxVertexUniformComponents = components;
        EXPECT_EQ(GLFeatures->MaxSkinJointsInUniforms(), joints);
    }
}

TEST_F(GLUtils, ReportTellsWhatIsKnownAndWhatIsMissing)
{
    GLFeatures->OcclusionQuery = false;
    GLFeatures->TextureCompression = {TTextureCompression::tcDxt1_RGB, TTextureCompression::tcDxt5};
    // Kilobytes are divided by 1024 and cut, not rounded: 3000 / 1024 = 2.93 is reported as 2 mb.
    GLFeatures->Memory = {.TextureFreeMemory = 3000};

    const std::string report = GLInformationString();
    const std::string rule(40, '-');
    EXPECT_THAT(report, HasSubstr("):\n\n" + rule + "\nBasic information:\n\n  Context requested: automatic\n\n"));
    EXPECT_THAT(report, HasSubstr("  Compressed textures supported: [DXT1_RGB, DXT5]\n"));
    EXPECT_THAT(report, HasSubstr("(red, green, blue, alpha): 8 / 8 / 8 / 8\n  Depth: 24\n  Stencil: 8\n"));
    EXPECT_THAT(report, HasSubstr("bits: Occlusion query not available\n"));
    EXPECT_THAT(report, testing::EndsWith(rule + "\nMemory:\n\n  Texture free memory: 2 mb (3000 kb)\n"));

    EXPECT_FALSE(GLFeatures->Memory.LessTextureMemoryThan(3000));
    EXPECT_TRUE(TGLMemoryInfo().LessTextureMemoryThan(0));
}

TEST_F(GLUtils, ErrorsAreWarningsWithTheirPlace)
{
    TCapturedWarnings warnings;
    glLineWidth(-1);
    CheckGLErrors("Here");
    // Reading the error clears it, so this second check adds no warning.
    CheckGLErrors("Not here");
    EXPECT_THAT(warnings.Take(), ElementsAre("OpenGL: Here\nOpenGL error (1281): A numeric argument is out of range."));

    const TScopedValue raise(RaiseOnGLOutOfMemory, true);
    EXPECT_ERROR(GLOutOfMemory(), EOpenGLOutOfMemoryError, "OpenGL error (1285)");
}

TEST(GLDebugOutput, RaisesAtTheNextCheck)
{
    // The flag matters when the context is created, so it is turned off right after, which keeps
    // it from reaching later contexts.
    TGLFeatures::SetDebug(true);
    TTestContext context;
    TGLFeatures::SetDebug(false);

    // Nothing may be thrown out of this call itself; the debug message waits for CheckGLErrors,
    // which raises it once and is quiet afterwards.
    glLineWidth(-1);
    EXPECT_ERROR(CheckGLErrors(), EOpenGLError, "OpenGL debug: API, GL error, ");
    EXPECT_NO_THROW(CheckGLErrors());
}

TEST_F(GLUtils, WhatAnOldContextLacksIsRefusedOrReplaced)
{
    TCapturedWarnings warnings;
    GLFeatures->EnableFixedFunction = true;
    GLFeatures->Version_1_4 = GLFeatures->TextureCubeMap = GLFeatures->Framebuffer = false;

    // Without 1.4 each of these factors is warned about and replaced, which gives the usual alpha
    // blending.
    GLBlendFunction(TBlendingSourceFactor::bsSrcColor, TBlendingDestinationFactor::bdDstColor);
    EXPECT_THAT(warnings.Take(),
                ElementsAre(HasSubstr("\"SRC_COLOR\" as \"source\""), HasSubstr("\"DST_COLOR\" as \"destination\"")));
    EXPECT_EQ(glGetInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(glGetInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);

    EXPECT_TRUE(GLEnableTexture(TEnableTextureTarget::et2D));
    // A refused target still turns off the one enabled before, so the 2D texture is off
    // afterwards.
    EXPECT_FALSE(GLEnableTexture(TEnableTextureTarget::etCubeMap));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_THROW(GenerateMipmap(GL_TEXTURE_2D), EGenerateMipmapNotAvailable);
}

} // namespace
} // namespace tarn
