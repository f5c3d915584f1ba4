#pragma once

#include "base/Errors.h"
#include "base/ListenerList.h"
#include "base/SaidOnce.h"
#include "base/text/StringMap.h"
#include "glbase/GLName.h"
#include "glbase/GLSLVariables.h"
#include "glbase/RenderEnums.h"

#include <vector>

namespace tarn {

struct EGLSLError : EError {
    using EError::EError;
};

struct EGLSLShaderCompileError : EGLSLError {
    using EGLSLError::EGLSLError;
};

struct EGLSLProgramLinkError : EGLSLError {
    using EGLSLError::EGLSLError;
};

struct EGLSLAttributeNotFound : EGLSLError {
    using EGLSLError::EGLSLError;
};

struct EGLSLTransformFeedbackError : EGLSLError {
    using EGLSLError::EGLSLError;
};

/// Logs every program that is linked.
inline bool LogShaders = false;

/// A program of the open context. When that closes it becomes an empty shell, and has to be made anew.
class TGLSLProgram {
public:
    /// Raises EGLSLError when the context has no shaders.
    TGLSLProgram();
    TGLSLProgram(const TGLSLProgram&) = delete;
    TGLSLProgram& operator=(const TGLSLProgram&) = delete;
    virtual ~TGLSLProgram();

    /// For messages.
    std::string Name;
    bool FragmentShaderRequired = false;
    TUniformMissing UniformMissing = TUniformMissing::umWarning;

    /// 0 once the context has closed.
    uint32_t ProgramId() const { return FProgram; }

    /// A source without a "#version" line is taken as GLSL 1.10 and adapted to newer contexts. Raises
    /// EGLSLShaderCompileError.
    void AttachShader(TShaderType type, std::string_view source);
    /// Each part is compiled on its own.
    void AttachShader(TShaderType type, std::span<const std::string> parts);
    void AttachVertexShader(std::string_view source) { AttachShader(TShaderType::stVertex, source); }
    void AttachGeometryShader(std::string_view source) { AttachShader(TShaderType::stGeometry, source); }
    void AttachFragmentShader(std::string_view source) { AttachShader(TShaderType::stFragment, source); }
    void DetachAllShaders();

    /// Before Link. Raises EGLSLTransformFeedbackError.
    void SetTransformFeedbackVaryings(std::span<const std::string> varyings, bool isSingleBufferMode = true);

    /// Raises EGLSLProgramLinkError.
    virtual void Link();

    /// Make this program, or none, the current one of RenderContext.
    void Enable();
    void Disable();

    /// A descendant sets its uniforms and binds its textures before each use, counting the units it takes.
    virtual bool SetupUniforms(uint32_t& /*boundTextureUnits*/) { return true; }

    /// A missing uniform is reported the first time it is asked for, or never.
    TGLSLUniform Uniform(std::string_view name) { return Uniform(name, UniformMissing); }
    TGLSLUniform Uniform(std::string_view name, TUniformMissing missing);

    /// For any value that TGLSLUniform takes.
    template <class T>
    void SetUniform(std::string_view name, const T& value, std::optional<TUniformMissing> missing = {})
    {
        TGLSLUniform{this, {}, UniformLocation(name, missing.value_or(UniformMissing))}.SetValue(value);
    }

    TGLSLAttribute AttributeOptional(std::string_view name);
    /// These raise EGLSLAttributeNotFound.
    TGLSLAttribute Attribute(std::string_view name);
    template <class T>
    void SetAttribute(std::string_view name, const T& value)
    {
        Attribute(name).SetValue(value);
    }

    std::string ProgramInfoLog() const;
    bool RunningInHardware() const;
    /// The active variables and the logs, for people.
    std::string DebugInfo() const;

private:
    void GLContextClose();
    int UniformLocation(std::string_view name, TUniformMissing missing);

    TGLProgram FProgram;
    std::vector<TGLShader> FShaders;
    TEnumSet<TShaderType> FStages;
    TStringMap<int> FUniformLocations;
    TStringMap<int> FAttributeLocations;
    TSaidOnceEach<std::string, TStringHash, std::equal_to<>> FUniformsReportedMissing;
    TSubscription FContextClose;
};

} // namespace tarn
