#pragma once

#include "base/text/Strings.h"
#include "glbase/RenderEnums.h"

#include <array>

// GLSL text, and the plugs that put it together.
//
// A comment of the form "/* PLUG: name (arguments) */" is a plug point. When code that defines a function "PLUG_name"
// is plugged, the function gets a name of its own and is called at every such point.

namespace tarn {

constexpr std::string_view PlugDeclarations = "/* PLUG-DECLARATIONS */";
constexpr std::string_view PlugDeclarationsEarly = "/* PLUG-DECLARATIONS-EARLY */";
/// Stands before each varying that a geometry shader has to pass on.
constexpr std::string_view VaryingPassthrough = "/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */";

/// A file of shaders/glsl with the files that it includes, and with the patterns replaced.
std::string ShaderFile(std::string_view name, const std::vector<TReplacement>& replacements = {});

/// Puts lines as early into a shader as GLSL allows: after its "#version" line and the extensions that follow it.
void PrependCode(std::string& part, std::string_view code);

/// Puts lines before the first occurrence of the marker. False when there is none.
bool InsertBefore(std::string& part, std::string_view marker, std::string_view code);

/// For each stage the parts that are compiled on their own. The first is the main one.
class TShaderParts {
public:
    TTarnStringList& operator[](TShaderType type) { return FStages[static_cast<size_t>(type)]; }
    const TTarnStringList& operator[](TShaderType type) const { return FStages[static_cast<size_t>(type)]; }

    /// Only to the stages that are in use here, and without the main part of the stage `skipMain`.
    void Append(const TShaderParts& other, TShaderType skipMain);

private:
    std::array<TTarnStringList, 3> FStages;
};

/// The code of a program while it is being put together.
class TShaderCode {
public:
    TShaderParts Source;
    /// Off for code that need not have our plug points and markers.
    bool WarnMissingPlugs = true;
    /// Without one the geometry stage is dropped.
    bool HasGeometryMain = false;

    /// Adds the code as a part, and calls to its "PLUG_" functions. Does nothing for a stage that is not in use.
    void Plug(TShaderType type, std::string code) { Plug(type, std::move(code), Source); }
    /// Adds it to `target`, whose plug points hide those of `Source`. With `declareInSource` the main part of the
    /// target is a run of statements that will be spliced into the main part of `Source`.
    void Plug(TShaderType type, std::string code, TShaderParts& target, bool declareInSource = false);

    /// Puts text before a marker of the main part.
    bool PlugDirectly(TShaderType type, std::string_view marker, std::string_view text);
    /// In all parts that the stage has so far.
    void Define(std::string_view symbol, TShaderType type, bool early = false);

    /// Has the marked varyings pass the geometry stage, or drops that stage. Raises EGLSLError.
    void FinalizeGeometryShader();

private:
    struct TPlugFunction;

    static std::optional<TPlugFunction> FindPlugFunction(std::string_view code);
    bool AddCalls(const TPlugFunction& function, std::string_view newName, TTarnStringList& parts,
                  std::string* declareMainIn);
    void PassVaryingsThrough();

    unsigned FPlugIdentifiers = 0;
};

} // namespace tarn
