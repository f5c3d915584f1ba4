#include "audio/Register.h"
#include "audio/files/SoundFormats.h"
#include "base/EnumNames.h"
#include "base/Parallel.h"
#include "base/json/Json.h"
#include "base/stream/Gzip.h"
#include "base/stream/OutputStream.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"
#include "base/url/Protocols.h"
#include "base/zip/Zip.h"
#include "formats/Register.h"
#include "images/ImageFiles.h"
#include "scene/SceneCore.h"
#include "scene/geometry/GeometryArrays.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParser.h"
#include "x3d/Register.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/load/LoadSave.h"
#include "x3d/write/FileWriters.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Every reader of outside files, each a target of its own: `files_fuzzer -target=NAME`. A reader may refuse what it is
// given with an error of the engine; any other way out of a target is a finding.

namespace tarn {
namespace {

/// Models read with this base URL find none of the files that they name beside themselves.
constexpr std::string_view ModelBaseUrl = "file:///nonexistent/fuzz/";

/// An OBJ model finds every material library that it names here, and each is the input itself: the OBJ reader passes
/// over the lines of a library, and the library's reader over those of OBJ, so that one input makes both readers'
/// paths. Only names of libraries are found, not those of their textures.
constexpr std::string_view LibraryProtocol = "fuzz-library";
constexpr std::string_view ObjBaseUrl = "fuzz-library:/models/";
constexpr std::string_view ObjMimeType = "application/x-wavefront-obj";

/// The input that is read now.
std::string_view Input;

TUrlContents ReadLibrary(std::string_view url)
{
    if (!SameText(ExtractFileExt(url), ".mtl"))
        throw EDownloadError("No file \"{}\" beside the input", url);
    return {std::string(Input), "text/plain"};
}

/// A graph whose lists hold more values than this, all together, is lived as a scene and made arrays of, but not
/// written: the scene and the arrays are where faults are found, while the writing of a large list runs the same code
/// for each value as that of a small one. Under the tracing of the fuzzer and the sanitizers it takes twenty times the
/// time that it takes in the program: six kilobytes of compressed data, a Tiled map of a million tiles, are made a
/// scene and arrays in five seconds, and kept one input for 40 seconds when 350 megabytes of text were written too.
constexpr size_t MostValuesWritten = size_t{1} << 20;

size_t ValuesCount(TX3DNode& root)
{
    size_t count = 0;
    SearchNodes(root, [&](TX3DNode& node) {
        for (const TX3DField& field : node.Fields())
            count += field.ValueCount();
        return false;
    });
    return count;
}

/// Reads a model, lives it as a scene, makes the arrays that drawing would, and writes it in both X3D encodings, unless
/// it is too large to be written in the time of one input.
void ReadModel(std::string_view bytes, std::string_view mimeType)
{
    TNodePtr<TX3DRootNode> root;
    try {
        root = LoadNode(std::string(bytes), mimeType == ObjMimeType ? ObjBaseUrl : ModelBaseUrl, mimeType);
    } catch (const EError&) {
        return;
    }
    // The scene may refuse the model as the reader may.
    try {
        TTarnSceneCore scene;
        scene.Load(root);
        for (TShape* shape : scene.Shapes().TraverseList())
            shape->GeometryArrays();
    } catch (const EError&) {
        return;
    }
    if (ValuesCount(*root) > MostValuesWritten)
        return;

    for (const std::string_view writtenType : {"model/x3d+vrml", "model/x3d+xml"}) {
        TMemoryStream out;
        try {
            SaveNode(*root, out, writtenType);
        } catch (const EX3DXmlCannotHold&) {
            // The XML encoding has no form for some models, and says so before it writes anything.
        } catch (const EGraphTooDeep&) {
            // Nor for nodes nested deeper than its documents may be, which a model read in the classic encoding may.
        }
        out.Close();
    }
}

void ReadImage(std::string_view bytes, std::string_view mimeType)
{
    try {
        LoadEncodedImage(bytes, mimeType);
    } catch (const EError&) {
    }
}

void ReadSound(std::string_view bytes, std::string_view mimeType)
{
    try {
        const std::unique_ptr<TPcmStream> stream = (*FindSoundFormat(mimeType))("fuzz", bytes);
        std::array<char, 4096> buffer;
        while (stream->Read(buffer) > 0) {
        }
    } catch (const EError&) {
    }
}

void ReadZip(std::string_view bytes, std::string_view)
{
    try {
        TTarnZip zip;
        zip.OpenBytes(std::string(bytes));
        for (const std::string& path : zip.Files())
            zip.Read(path);
    } catch (const EError&) {
    }
}

void ReadGzip(std::string_view bytes, std::string_view)
{
    try {
        GzipDecompress(bytes);
    } catch (const EError&) {
    }
}

/// The first byte chooses the departures from the standard grammar; the rest is the document. What is read must be
/// written so that reading it again gives the same.
void ReadJson(std::string_view bytes, std::string_view)
{
    if (bytes.empty())
        return;
    constexpr size_t FlagCount = EnumCount<TJsonModeFlag>;
    constexpr uint8_t AllFlags = (1 << FlagCount) - 1;
    const auto flags = TJsonModeFlags::FromBits(static_cast<uint8_t>(bytes[0]) & AllFlags);
    try {
        const std::string written = TJson::Stringify(TJson::Parse(bytes.substr(1), flags));
        if (TJson::Stringify(TJson::Parse(written)) != written)
            std::abort();
    } catch (const EJsonError&) {
    }
}

/// Runs the functions of a program, unless it loops: whether a loop ends cannot be told beforehand.
void ReadScript(std::string_view bytes, std::string_view)
{
    TTarScriptInteger integer{true};
    integer.Name = "i";
    TTarScriptFloat real{true};
    real.Name = "f";
    TTarScriptString text{true};
    text.Name = "s";
    try {
        const auto program = ParseProgram(bytes, {&integer, &real, &text});
        if (bytes.find("while") != bytes.npos || bytes.find("for") != bytes.npos)
            return;
        for (const TTarScriptUserFunction& function : program->Functions)
            if (function.Parameters.empty())
                program->ExecuteFunction(function.Name, {});
    } catch (const ETarScriptError&) {
    }
}

struct TFuzzTarget {
    std::string_view Name;
    void (*Read)(std::string_view bytes, std::string_view mimeType);
    std::string_view MimeType = {};
};

// clang-format off
constexpr TFuzzTarget Targets[] = {
    {"iv", ReadModel, "application/x-inventor"},
    {"wrl", ReadModel, "model/vrml"},
    {"x3dv", ReadModel, "model/x3d+vrml"},
    {"x3d", ReadModel, "model/x3d+xml"},
    {"3ds", ReadModel, "image/x-3ds"},
    {"obj", ReadModel, ObjMimeType},
    {"dae", ReadModel, "model/vnd.collada+xml"},
    {"stl", ReadModel, "model/stl"},
    {"ply", ReadModel, "model/ply"},
    {"md3", ReadModel, "application/x-md3"},
    {"glb", ReadModel, "model/gltf-binary"},
    {"gltf", ReadModel, "model/gltf+json"},
    {"geo", ReadModel, "application/x-geo"},
    {"spine", ReadModel, "application/json"},
    {"anim-frames", ReadModel, "application/x-tarn-anim-frames"},
    {"sprite-sheet", ReadModel, "application/x-tarn-sprite-sheet"},
    {"starling", ReadModel, "application/x-starling-sprite-sheet"},
    {"cocos2d", ReadModel, "application/x-cocos2d-sprite-sheet"},
    {"tmx", ReadModel, "application/x-tiled-map"},
    {"ifcjson", ReadModel, "application/x-ifc-json"},
    {"png", ReadImage, "image/png"},
    {"bmp", ReadImage, "image/bmp"},
    {"jpeg", ReadImage, "image/jpeg"},
    {"gif", ReadImage, "image/gif"},
    {"tga", ReadImage, "image/x-tga"},
    {"xpm", ReadImage, "image/x-xpixmap"},
    {"psd", ReadImage, "image/psd"},
    {"pcx", ReadImage, "image/x-pcx"},
    {"pnm", ReadImage, "image/x-portable-anymap"},
    {"dds", ReadImage, "image/x-dds"},
    {"ktx", ReadImage, "image/ktx"},
    {"astc", ReadImage, "image/astc"},
    {"hdr", ReadImage, "image/vnd.radiance"},
    {"wav", ReadSound, "audio/x-wav"},
    {"ogg", ReadSound, "audio/ogg"},
    {"zip", ReadZip},
    {"gzip", ReadGzip},
    {"json", ReadJson},
    {"script", ReadScript},
};
// clang-format on

const TFuzzTarget* Chosen = nullptr;

} // namespace
} // namespace tarn

/// Takes "-target=NAME" out of the arguments, before libFuzzer sees them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace tarn;
    constexpr std::string_view Flag = "-target=";
    std::string_view name;
    for (int i = 1; i < *argc; ++i)
        if (std::string_view argument = (*argv)[i]; argument.starts_with(Flag)) {
            name = argument.substr(Flag.size());
            std::memmove(*argv + i, *argv + i + 1, (*argc - i) * sizeof(char*));
            --*argc;
            break;
        }
    for (const TFuzzTarget& target : Targets)
        if (target.Name == name)
            Chosen = &target;
    if (!Chosen) {
        std::fprintf(stderr, "Choose a target with -target=NAME, one of:");
        for (const TFuzzTarget& target : Targets)
            std::fprintf(stderr, " %.*s", static_cast<int>(target.Name.size()), target.Name.data());
        std::fprintf(stderr, "\n");
        std::exit(2);
    }

    RegisterFormats();
    RegisterX3D();
    RegisterUrlProtocol(LibraryProtocol, {.ReadEvent = ReadLibrary});
    RegisterAudio();
    // Work that is shared among threads, such as the formatting of a large list of numbers, is done on this one. The
    // fuzzer's tracing of comparisons records them in tables that all threads share, and there each thread slows the
    // others: the writing of a large model took four times as long on three cores as on one, and longer on more.
    static const TThreadLimit oneThread(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tarn::Input = {reinterpret_cast<const char*>(data), size};
    tarn::Chosen->Read(tarn::Input, tarn::Chosen->MimeType);
    return 0;
}
