/*
 * Compiles shaders, links them into a program and finds the locations of its variables. Sources go
 * through Compile, which may first adapt them to newer contexts, and are attached; Link then
 * checks that the needed stages are there and drops the cached locations, which later lookups fill
 * again. When the context closes, or the object is destroyed, GLContextClose releases the OpenGL
 * objects. After that the program id is 0, attaching and linking do nothing, and lookups give -1.
 */
#include "glbase/GLSLProgram.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/text/Booleans.h"
#include "glbase/GLBaseShaders.h"
#include "glbase/GLErrors.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLIntrospection.h"
#include "glbase/GLVersion.h"
#include "glbase/RenderContext.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

using enum TShaderType;

struct TStage {
    GLenum Type;
    /// The lines that let a source of GLSL 1.10 compile where that language is gone.
    std::string_view UpgradeFile;
};

// Indexed by the value of TShaderType in Compile, so the rows must keep the order of that enum.
constexpr TStage Stages[] = {
    {GL_VERTEX_SHADER, "Upgrade.vert.glsl"},
    {GL_GEOMETRY_SHADER, "Upgrade.geom.glsl"},
    {GL_FRAGMENT_SHADER, "Upgrade.frag.glsl"},
};

// NextLine takes the line it returns off the view; source is a copy of the caller's view, which
// therefore stays whole. The directive counts on whichever line it stands, but just when it starts
// at the first character.
bool HasVersionLine(std::string_view source)
{
    while (!source.empty())
        if (NextLine(source).starts_with("#version "))
            return true;
    return false;
}

/// GLSL wants "#extension" before any declaration, and the header has some; so such lines move up behind its version.
std::string Upgraded(std::string_view source, std::string_view header)
{
    std::string extensions, body;
    bool conditional = false;
    while (!source.empty()) {
        const std::string_view line = NextLine(source);
        const std::string_view directive = TrimLeft(line);
        // Also matches "#ifdef" and "#ifndef". The flag is not reset at "#endif", so from the
        // first condition on, "require" lines stay where they are.
        conditional |= directive.starts_with("#if");

        // To require an extension that only some other branch needs would fail.
        if (directive.starts_with("#extension") && !(conditional && directive.find("require") != directive.npos))
            extensions.append(line).push_back('\n');
        else
            body += line;
        // Added for a moved line too: it leaves a blank line behind, so the lines after it keep
        // their distance from the start of the body.
        body += '\n';
    }

    // Takes the version off the header, so that the extensions fit between the two. A header of
    // "#version 150" and "A" with a source of "#extension X : enable" and "B" gives the version,
    // the extension, "A", a blank line and "B". The header must end in a newline, as nothing is
    // put between it and the body.
    const std::string_view version = NextLine(header);
    return FormatDot("{}\n{}{}{}", version, extensions, header, body);
}

TGLShader Compile(TShaderType type, std::string_view source)
{
    if (type == stGeometry && !GLVersion->AtLeast(3, 2))
        throw EGLSLShaderCompileError("Geometry shaders not supported by your OpenGL version");

    const TStage& stage = Stages[static_cast<size_t>(type)];
    // Below 3.1 the context still takes GLSL 1.10, and a source that names its version is left as
    // it is.
    const bool upgrade = GLFeatures->Version_3_1 && !HasVersionLine(source);
    const std::string text = upgrade ? Upgraded(source, GLBaseShaders[stage.UpgradeFile]) : std::string(source);

    TGLShader shader(glCreateShader(stage.Type));
    const GLchar* characters = text.data();
    // With the length given, OpenGL does not look for a closing null.
    const GLint length = text.size();
    glShaderSource(shader, 1, &characters, &length);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        const std::string rule(55, '-');
        // Prints the text as compiled, with the added header, so that the line numbers in the
        // driver's log fit it.
        throw EGLSLShaderCompileError("{} shader not compiled:\n{}\n\nThe shader source code is below:\n{}\n{}\n{}",
                                      ShaderTypeName(type), GetShaderInfoLog(shader), rule, text, rule);
    }
    return shader;
}

// A location of -1 is cached as well, so a missing name is not looked up again until the cache is
// cleared. The copy in key gives OpenGL the closing null that a string_view need not have. Program
// 0 gives -1 without a call.
int CachedLocation(TStringMap<int>& cache, GLuint program, std::string_view name, PFNGLGETUNIFORMLOCATIONPROC lookUp)
{
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;

    const std::string key(name);
    return cache[key] = program ? lookUp(program, key.c_str()) : -1;
}

} // namespace

TGLSLProgram::TGLSLProgram()
{
    if (GLFeatures && GLFeatures->Shaders)
        FProgram = TGLProgram::Create();
    if (!FProgram)
        throw EGLSLError("Cannot create GLSL shader program");

    // The handler is bound to this address, which is one reason why the object must not be copied.
    FContextClose = ApplicationProperties().OnGLContextCloseObject.Subscribe(Bind<&TGLSLProgram::GLContextClose>(this));
}

TGLSLProgram::~TGLSLProgram()
{
    GLContextClose();
}

// Can run twice, on closing and again in the destructor: the second time the shader list is empty,
// so nothing is detached from program 0. Detaching needs the program's id and so comes before the
// reset. Enable gave the render context a pointer to this object, which is why it is told as well.
void TGLSLProgram::GLContextClose()
{
    DetachAllShaders();
    TRenderContext::Forget(*this);
    FProgram.Reset();
    FUniformLocations.clear();
    FAttributeLocations.clear();
}

void TGLSLProgram::AttachShader(TShaderType type, std::string_view source)
{
    if (!FProgram)
        return;

    // Compile raises before anything is stored, so a source that fails leaves the program as it
    // was. When it is one of several parts, the parts before it stay attached.
    FShaders.push_back(Compile(type, source));
    glAttachShader(FProgram, FShaders.back());
    FStages += type;
}

void TGLSLProgram::AttachShader(TShaderType type, std::span<const std::string> parts)
{
    for (const std::string& part : parts)
        AttachShader(type, part);
}

// A program already linked goes on working without its shaders, but the next Link needs them
// attached anew, because the record of stages is emptied too.
void TGLSLProgram::DetachAllShaders()
{
    for (const TGLShader& shader : FShaders)
        glDetachShader(FProgram, shader);
    FShaders.clear();
    FStages = {};
}

void TGLSLProgram::SetTransformFeedbackVaryings(std::span<const std::string> varyings, bool isSingleBufferMode)
{
    if (varyings.empty() || !FProgram)
        return;
    if (!GLFeatures->TransformFeedbackVaryings)
        throw EGLSLTransformFeedbackError(
            "Transform Feedback not supported by this context (too low OpenGL / OpenGLES / WebGL version)");

    std::vector<const GLchar*> names;
    for (const std::string& varying : varyings)
        names.push_back(varying.c_str());
    // OpenGL applies the names at the next link. Interleaved mode writes the varyings into one
    // buffer, separate mode gives each its own; asking for more separate ones than the driver
    // allows is an invalid value.
    glTransformFeedbackVaryings(FProgram, names.size(), names.data(),
                                isSingleBufferMode ? GL_INTERLEAVED_ATTRIBS : GL_SEPARATE_ATTRIBS);
    if (glGetError() == GL_INVALID_VALUE)
        throw EGLSLTransformFeedbackError("Error occured after setting transform feedback varyings");
}

void TGLSLProgram::Link()
{
    if (!FProgram)
        return;
    if (!FStages.Contains(stVertex))
        throw EGLSLProgramLinkError("Vertex shader not attached");
    if (FragmentShaderRequired && !FStages.Contains(stFragment))
        throw EGLSLProgramLinkError("Fragment shader not attached");

    // Linking may give the variables new locations. TGLSLUniform and TGLSLAttribute objects handed
    // out before keep their old ones and have to be fetched again.
    FUniformLocations.clear();
    FAttributeLocations.clear();
    glLinkProgram(FProgram);

    GLint linked = GL_FALSE;
    glGetProgramiv(FProgram, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        throw EGLSLProgramLinkError("Shader \"{}\" not linked:\n{}", Name, ProgramInfoLog());

    if (LogShaders)
        WritelnLogMultiline("GLSL",
                            FormatDot("Shader \"{}\" successfully linked:\nInformation:\n{}", Name, DebugInfo()));
}

void TGLSLProgram::Enable()
{
    RenderContext->SetCurrentProgram(this);
}

// Clears the current program whichever it is, not just when it is this one.
void TGLSLProgram::Disable()
{
    RenderContext->SetCurrentProgram(nullptr);
}

int TGLSLProgram::UniformLocation(std::string_view name, TUniformMissing missing)
{
    const int location = CachedLocation(FUniformLocations, FProgram, name, glGetUniformLocation);
    // The name is noted before the warning mode is looked at. A uniform first asked for with
    // warnings off is therefore not reported later, even when they are on.
    if (location == -1 && FUniformsReportedMissing.First(name) && missing == TUniformMissing::umWarning)
        WritelnWarning("GLSL", "Uniform variable \"{}\" not found (or not used) in the shader source code", name);
    return location;
}

TGLSLUniform TGLSLProgram::Uniform(std::string_view name, TUniformMissing missing)
{
    // The result points back to this program and must not be used after it is gone.
    return {this, std::string(name), UniformLocation(name, missing)};
}

TGLSLAttribute TGLSLProgram::AttributeOptional(std::string_view name)
{
    return {this, std::string(name), CachedLocation(FAttributeLocations, FProgram, name, glGetAttribLocation)};
}

TGLSLAttribute TGLSLProgram::Attribute(std::string_view name)
{
    TGLSLAttribute attribute = AttributeOptional(name);
    if (attribute.Location == -1)
        throw EGLSLAttributeNotFound("Attribute variable \"{}\" not found", name);
    return attribute;
}

std::string TGLSLProgram::ProgramInfoLog() const
{
    return FProgram ? GetProgramInfoLog(FProgram) : "";
}

// Judged by one phrase in the link log; a log without it, even an empty one, counts as hardware.
bool TGLSLProgram::RunningInHardware() const
{
    return ProgramInfoLog().find("shader will run in software due to the") == std::string::npos;
}

std::string TGLSLProgram::DebugInfo() const
{
    std::string text = FormatDot("GLSL program support: {}", TrueOrFalse(GLFeatures && GLFeatures->Shaders));
    if (!FProgram)
        return text;

    // Deals with errors from earlier code before DescribeActiveUniforms reads the error flag and
    // takes them for its own.
    CheckGLErrors("Check at the beginning of TGLSLProgram.DebugInfo");
    text += "\nActive uniforms:\n" + DescribeActiveUniforms(FProgram);
    text += "\nActive attribs:\n" + DescribeActiveAttributes(FProgram);
    for (size_t i = 0; i < FShaders.size(); ++i)
        text += FormatDot("\nShader number {} (OpenGL id {}) log:\n{}", i, FShaders[i].Get(),
                          GetShaderInfoLog(FShaders[i]));
    return text + FormatDot("\nProgram info log:\n{}\nProgram detected as running in hardware: {}", ProgramInfoLog(),
                            TrueOrFalse(RunningInHardware()));
}

} // namespace tarn
