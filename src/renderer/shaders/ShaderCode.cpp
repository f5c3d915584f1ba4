/*
 * Assembles the GLSL text of a program by editing strings. ShaderFile loads a file with its
 * includes, and Plug then takes the "PLUG_" functions in a piece of code, gives them unique names
 * and writes calls to them at the matching plug points. The text is kept in Source, where an empty
 * list means that the stage is not in use, and Plug and Append leave such a stage alone.
 * FinalizeGeometryShader belongs after the plugging: it relies on HasGeometryMain, which Plug
 * sets, and it may merge the geometry parts into one. A badly marked varying raises EGLSLError,
 * while a missing plug point gives at most a warning.
 */
#include "renderer/shaders/ShaderCode.h"

#include "base/Log.h"
#include "base/text/Strings.h"
#include "glbase/GLSLProgram.h"
#include "glbase/GLVersion.h"
#include "renderer/RendererShaders.h"

#include <algorithm>

namespace tarn {
namespace {

using enum TShaderType;

constexpr size_t NotFound = std::string_view::npos;
constexpr std::string_view PlugPrefix = "PLUG_";
constexpr TCharSet IdentifierChars = AsciiLetters + DecimalDigits + '_';

// Changes whole identifiers only: for "PLUG_a", the text "PLUG_a(" matches, but "PLUG_ab" and
// "MY_PLUG_a" do not. The search resumes one character after the start of a match and so reads the
// new name too, which must not contain the old one as a separate identifier.
void RenameIdentifier(std::string& code, std::string_view oldName, std::string_view newName)
{
    for (size_t at = code.find(oldName); at != NotFound; at = code.find(oldName, at + 1))
        if ((at == 0 || !SCharIs(code, at - 1, IdentifierChars)) &&
            !SCharIs(code, at + oldName.size(), IdentifierChars))
            code.replace(at, oldName.size(), newName);
}

/// The parameters that the text begins with, in their parentheses.
std::optional<std::string_view> LeadingParameters(std::string_view text)
{
    text = TrimLeft(text);
    if (text.empty()) {
        WritelnLog("Shader", "PLUG declaration unexpected end (no opening parenthesis \"(\") ");
        return std::nullopt;
    }
    if (text[0] != '(') {
        WritelnLog("Shader",
                   "PLUG declaration unexpected character \"{}\" (expected opening parenthesis \"(\") in \"{}\"",
                   text.substr(0, 1), text.substr(0, text.find('\n')));
        return std::nullopt;
    }

    // The first character is known to be "(", so the depth is 1 after the first step and returns
    // to 0 only at its partner. "(float a[int(2)]) {" goes through 1, 2, 1, 0 and is cut after the
    // last ")".
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        depth += (text[i] == '(') - (text[i] == ')');
        if (depth == 0)
            return text.substr(0, i + 1);
    }
    WritelnLog("Shader", "PLUG declaration unexpected end (no closing parenthesis \")\")");
    return std::nullopt;
}

/// Whether the part has the plug point.
bool InsertCalls(std::string& part, std::string_view plugName, std::string_view functionName)
{
    // The space after the name keeps "main" from matching a plug point called "main_x", so a plug
    // point needs that space even before its arguments.
    const std::string opening = FormatDot("/* PLUG: {} ", plugName);
    bool found = false;
    for (size_t at = part.find(opening); at != NotFound; at = part.find(opening, at)) {
        const size_t argumentsBegin = at + opening.size();
        const size_t end = part.find("*/", argumentsBegin);
        if (end == NotFound) {
            WritelnWarning("Shader", "Plug comment \"{}\" not properly closed, treating like not declared", opening);
            break;
        }

        const std::string_view arguments = Trim(std::string_view(part).substr(argumentsBegin, end - argumentsBegin));
        const std::string call = FormatDot("{}{};\n", functionName, arguments);
        part.insert(at, call);
        at = end + call.size();
        found = true;
    }
    return found;
}

// Declarations put before the marker keep the order in which they were added. Without a marker
// they go to the head of the part, each new one before the earlier ones.
void Declare(std::string& part, std::string_view marker, std::string_view declaration)
{
    if (!InsertBefore(part, marker, declaration))
        PrependCode(part, declaration);
}

struct TVarying {
    std::string Type;
    std::string Name;
};

TVarying ParseVarying(std::string_view text)
{
    const size_t end = text.find(';');
    if (end == NotFound)
        throw EGLSLError("Missing \";\" after \"{}\"", VaryingPassthrough);

    const std::string_view declaration = Trim(text.substr(0, end));
    const std::vector<std::string_view> tokens = CreateTokens(declaration);
    if (tokens.size() != 3 || tokens[0] != "varying")
        throw EGLSLError("Expected \"varying <type> <name>;\" after \"{}\", but got \"{}\"", VaryingPassthrough,
                         declaration);

    // The generated code writes `type(0.0)` and multiplies by a scale, which works for these
    // floating-point types.
    constexpr std::string_view Types[] = {"float", "vec2", "vec3", "vec4", "mat2", "mat3", "mat4"};
    if (!ArrayPosText(tokens[1], Types, TCase::Sensitive))
        throw EGLSLError("Invalid type \"{}\" for varying variable marked with \"{}\"", tokens[1], VaryingPassthrough);
    return {std::string(tokens[1]), std::string(tokens[2])};
}

std::vector<TVarying> MarkedVaryings(const TTarnStringList& parts)
{
    std::vector<TVarying> varyings;
    for (const std::string_view part : parts)
        for (size_t at = part.find(VaryingPassthrough); at != NotFound; at = part.find(VaryingPassthrough, at + 1))
            varyings.push_back(ParseVarying(part.substr(at + VaryingPassthrough.size())));
    return varyings;
}

/// The size of the inputs is known only after the layout that the effect declares, and in the same part.
void JoinWithTemplateLast(TTarnStringList& parts)
{
    const auto found = std::ranges::find_if(
        parts, [](const std::string& part) { return part.find("/* SHADER-MOVE-TO-LAST */") != NotFound; });
    if (found == parts.end())
        return;

    // Moves only the marked part: [template, A, B] becomes [A, B, template]. Gluing them then
    // makes the layout in A or B visible to the template, which it would not be across separately
    // compiled parts.
    std::rotate(found, found + 1, parts.end());
    parts = {GlueStrings(parts, "\n")};
}

} // namespace

std::string ShaderFile(std::string_view name, const std::vector<TReplacement>& replacements)
{
    constexpr std::string_view Include = "#include \"";

    std::string code;
    for (std::string_view rest = RendererShaders[name]; !rest.empty();) {
        const std::string_view line = NextLine(rest);
        // Included files are loaded without replacements, since the patterns are replaced once in
        // the complete text below. Files must not include each other in a circle, as nothing here
        // ends such a recursion.
        if (line.starts_with(Include))
            code += ShaderFile(PrefixSuffixRemove(Include, "\"", line));
        else
            code.append(line).push_back('\n');
    }
    return replacements.empty() ? code : SReplacePatterns(code, replacements);
}

void PrependCode(std::string& part, std::string_view code)
{
    size_t at = 0;
    for (std::string_view rest = part; !rest.empty();) {
        const std::string_view line = Trim(NextLine(rest));
        // While `at` is 0 the whole part is searched for "#version"; after that only "#extension"
        // lines move `at` on. Blank lines and "//" comments between them are passed over, and
        // anything else ends the search. With no "#version" the code goes to the very start.
        if (line.starts_with(at == 0 ? "#version" : "#extension"))
            at = part.size() - rest.size();
        else if (at != 0 && !line.empty() && !line.starts_with("//"))
            break;
    }

    // If the last directive ends the text without a line break, one is added, or the code would
    // become part of that directive.
    const bool atLineStart = at == 0 || part[at - 1] == '\n';
    part.insert(at, FormatDot("{}{}\n", atLineStart ? "" : "\n", code));
}

bool InsertBefore(std::string& part, std::string_view marker, std::string_view code)
{
    const size_t at = part.find(marker);
    if (at != NotFound)
        part.insert(at, FormatDot("{}\n", code));
    return at != NotFound;
}

void TShaderParts::Append(const TShaderParts& other, TShaderType skipMain)
{
    for (const TShaderType type : {stVertex, stGeometry, stFragment}) {
        TTarnStringList& own = (*this)[type];
        const TTarnStringList& added = other[type];
        if (!own.empty() && !added.empty())
            own.insert(own.end(), added.begin() + (type == skipMain), added.end());
    }
}

// Owns copies of its texts, because Plug rewrites the code they were found in while it still needs
// them.
struct TShaderCode::TPlugFunction {
    /// Without "PLUG_".
    std::string Name;
    std::string Parameters;
};

std::optional<TShaderCode::TPlugFunction> TShaderCode::FindPlugFunction(std::string_view code)
{
    for (size_t at = code.find(PlugPrefix); at != NotFound; at = code.find(PlugPrefix, at + 1)) {
        const size_t begin = at + PlugPrefix.size();
        size_t end = begin;
        while (SCharIs(code, end, IdentifierChars))
            ++end;
        // Takes a name only at the start of the code or after white space, so "MY_PLUG_x" is
        // passed over, as is "PLUG_" with nothing after it.
        if (end == begin || (at != 0 && !WhiteSpaces.Contains(code[at - 1])))
            continue;

        if (const auto parameters = LeadingParameters(code.substr(end)))
            return TPlugFunction{std::string(code.substr(begin, end - begin)), std::string(*parameters)};
    }
    return std::nullopt;
}

bool TShaderCode::AddCalls(const TPlugFunction& function, std::string_view newName, TTarnStringList& parts,
                           std::string* declareMainIn)
{
    const std::string declaration = FormatDot("void {}{};", newName, function.Parameters);
    bool found = false;
    for (std::string& part : parts)
        if (InsertCalls(part, function.Name, newName)) {
            // Each part is compiled on its own, so every part that received a call needs a
            // prototype. For a main part made of statements the prototype goes to `declareMainIn`,
            // while the call stays in the part.
            Declare(declareMainIn && &part == &parts.front() ? *declareMainIn : part, PlugDeclarations, declaration);
            found = true;
        }
    return found;
}

void TShaderCode::Plug(TShaderType type, std::string code, TShaderParts& target, bool declareInSource)
{
    if (Source[type].empty())
        return;
    if (type == stGeometry && code.find("main()") != NotFound)
        HasGeometryMain = true;

    // Ends because each round renames at least the occurrence just found, so the next search can't
    // return it. The counter keeps two pieces of code that define the same plug function apart, as
    // in "plugged_0_f" and "plugged_1_f".
    while (const auto function = FindPlugFunction(code)) {
        if (function->Name == "texture_coord_shift")
            PlugDirectly(stFragment, PlugDeclarations, "#define HAS_TEXTURE_COORD_SHIFT");
        if (function->Name == "texture_apply")
            WritelnWarning("Using PLUG_texture_apply is deprecated. Upgrade to 1. PLUG_main_texture_apply (to do "
                           "something after main texture application; but remember that it happens *before* lighting "
                           "application in case of Phong shading), 2. or PLUG_fragment_modify (to do final fragment "
                           "color adjustment)");

        const std::string newName = FormatDot("plugged_{}_{}", FPlugIdentifiers++, function->Name);
        RenameIdentifier(code, std::string(PlugPrefix) + function->Name, newName);

        // Only in the fragment stage is the main part of such a target a run of statements.
        std::string* declareMainIn = declareInSource && type == stFragment ? &Source[type].front() : nullptr;
        // `Source` is tried only when the target has no such plug point, which is how the target's
        // points hide it.
        const bool found = AddCalls(*function, newName, target[type], declareMainIn) ||
                           (&target != &Source && AddCalls(*function, newName, Source[type], nullptr));
        if (!found && WarnMissingPlugs)
            WritelnWarning("Shader", "Plug name \"{}\" not declared (in shader type \"{}\")", function->Name,
                           ShaderTypeName(type));
    }
    // Added after the calls are placed, so that its functions are not called at plug points in the
    // same code, while later plugs can use those points.
    target[type].push_back(std::move(code));
}

bool TShaderCode::PlugDirectly(TShaderType type, std::string_view marker, std::string_view text)
{
    const bool inserted = !Source[type].empty() && InsertBefore(Source[type].front(), marker, text);
    if (!inserted && WarnMissingPlugs)
        WritelnWarning("Shader", "Plug point \"{}\" not found", marker);
    return inserted;
}

void TShaderCode::Define(std::string_view symbol, TShaderType type, bool early)
{
    const std::string line = FormatDot("#define {}", symbol);
    for (std::string& part : Source[type])
        Declare(part, early ? PlugDeclarationsEarly : PlugDeclarations, line);
}

void TShaderCode::FinalizeGeometryShader()
{
    TTarnStringList& parts = Source[stGeometry];
    if (!HasGeometryMain || parts.empty()) {
        parts.clear();
        return;
    }

    // Must come before the replacement below, because the declarations it inserts contain
    // TARN_GEOMETRY_INPUT_SIZE.
    PassVaryingsThrough();

    const bool unsizedInputs = GLVersion->VendorType == TGLVendorType::gvNvidia;
    for (std::string& part : parts)
        part = StringReplaceAll(part, "TARN_GEOMETRY_INPUT_SIZE", unsizedInputs ? "" : "gl_in.length()");
    JoinWithTemplateLast(parts);
}

// A varying "vec3 n" becomes the input array "n" and the output "n_geoshader" of the geometry
// stage. The inserted statements copy one input vertex, or set the output to zero and add weighted
// vertices; they use `index` and `scale`, which must be in scope at those plug points.
void TShaderCode::PassVaryingsThrough()
{
    const std::vector<TVarying> varyings = MarkedVaryings(Source[stVertex]);
    if (varyings.empty())
        return;

    std::string declarations, set, zero, add, defines;
    for (const auto& [type, name] : varyings) {
        const std::string output = name + "_geoshader";
        declarations += FormatDot("in {0} {1}[TARN_GEOMETRY_INPUT_SIZE];\nout {0} {2};\n", type, name, output);
        set += FormatDot("{} = {}[index];\n", output, name);
        zero += FormatDot("{} = {}(0.0);\n", output, type);
        add += FormatDot("{} += {}[index] * scale;\n", output, name);
        defines += FormatDot("#define {} {}\n", name, output);
    }

    // Left open at the end, this marker also matches the early one, so the declarations go before
    // whichever comes first.
    PlugDirectly(stGeometry, "/* PLUG-DECLARATIONS", declarations);
    PlugDirectly(stGeometry, "/* PLUG: geometry_vertex_set", set);
    PlugDirectly(stGeometry, "/* PLUG: geometry_vertex_zero", zero);
    PlugDirectly(stGeometry, "/* PLUG: geometry_vertex_add", add);
    // The fragment code keeps using "n", and the define makes it read "n_geoshader". It has to
    // stand before the varying's declaration, hence the early marker.
    for (std::string& part : Source[stFragment])
        Declare(part, PlugDeclarationsEarly, defines);
}

} // namespace tarn
