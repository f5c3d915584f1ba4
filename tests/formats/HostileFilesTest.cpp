/*
 * Loads files whose nesting, references, entities or counts ask for far more than their few bytes
 * hold, and checks that memory stays bounded. The helpers build the files, the tests list them as
 * THostileFile rows, and ExpectBounded writes each to a temporary folder and loads it by name
 * under a TMemoryCap. A row passes if the load ends in an EError or a warning, or in silence where
 * the test allows that. The cap relies on Linux, as it reads /proc.
 */
#include "base/stream/OutputStream.h"
#include "base/text/Format.h"
#include "formats/Models.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/load/LoadSave.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <fstream>

namespace tarn {
namespace {

using namespace std::literals;

// Deep enough that a reader recursing once a level would need 16 MB of stack at just 16 bytes a
// call, twice the usual 8 MB.
constexpr int MillionDeep = 1'000'000;

std::string Repeated(std::string_view text, int count)
{
    std::string result;
    result.reserve(text.size() * count);
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Each opening is closed again, so the depth is what the file can be refused for: at a depth of
// two, brackets would give start[[]]end.
std::string Nested(std::string_view start, std::string_view open, std::string_view close, std::string_view end)
{
    return std::string(start) + Repeated(open, MillionDeep) + Repeated(close, MillionDeep) + std::string(end);
}

/// A document type whose last entity would expand to a billion copies of the first.
std::string Laughs(std::string_view root)
{
    // Each entity names the one before it ten times, so lol9 stands for 10^9 copies of three
    // letters, 3 GB of text, which is more than the cap of ExpectBounded allows. The root must be
    // the name of the document's root element.
    std::string text = FormatDot("<?xml version=\"1.0\"?>\n<!DOCTYPE {} [\n<!ENTITY lol0 \"lol\">\n", root);
    for (int level = 1; level <= 9; ++level)
        text += FormatDot("<!ENTITY lol{} \"{}\">\n", level, Repeated(FormatDot("&lol{};", level - 1), 10));
    return text + "]>\n";
}

// Copies the value as it lies in memory, in the machine's byte order. The calls here pass
// 0xFFFFFFFF, which reads the same in either order.
template <class T>
std::string Bytes(const T& value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Four counts are the largest int32, and the four offsets are 108, which is the size of the header
// itself, 4 + 4 + 64 + 9 * 4. They all point at the end of the file, where nothing follows.
std::string Md3Header()
{
    TMemoryStream out;
    out.Write("IDP3"sv);
    out.WriteLE(int32_t{15});
    out.Write(std::string(64, '\0'));
    for (const int32_t value : {0, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 108, 108, 108, 108})
        out.WriteLE(value);
    return out.TakeContents();
}

// At a side of 100,000 and 32 bits a pixel the image would take 40 GB, while 16 bytes follow the
// header.
std::string DdsHeader(uint32_t side)
{
    TMemoryStream out;
    out.Write("DDS "sv);
    const uint32_t caps = 0x1000, pixelFormat = 0x1007, rgba = 0x41;
    for (const uint32_t value : {124u, pixelFormat, side, side, 0u, 0u, 0u})
        out.WriteLE(value);
    out.Write(std::string(44, '\0'));
    for (const uint32_t value : {32u, rgba, 0u, 32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u, caps, 0u, 0u, 0u, 0u})
        out.WriteLE(value);
    return out.TakeContents() + std::string(16, '\0');
}

// The last value is computed in 32 bits: for a side of 100,000, side * side * 4 is 40,000,000,000
// and wraps to 1,345,294,336. Even that is far more than the 16 bytes that follow.
std::string KtxHeader(uint32_t side)
{
    TMemoryStream out;
    out.Write("\xABKTX 11\xBB\r\n\x1A\n"sv);
    const uint32_t unsignedByte = 0x1401, rgba = 0x1908, rgba8 = 0x8058;
    for (const uint32_t value :
         {0x04030201u, unsignedByte, 1u, rgba, rgba8, rgba, side, side, 0u, 0u, 1u, 1u, 0u, side * side * 4})
        out.WriteLE(value);
    return out.TakeContents() + std::string(16, '\0');
}

// Each extent takes three bytes, lowest first: 100,000 is 0x0186A0 and is written A0 86 01. A side
// of 2^24 or more would lose its top bits.
std::string AstcHeader(uint32_t side)
{
    std::string header = "\x13\xAB\xA1\x5C\x04\x04\x01"s;
    for (const uint32_t extent : {side, side, 1u})
        header += std::string{char(extent & 0xFF), char(extent >> 8 & 0xFF), char(extent >> 16)};
    return header + std::string(16, '\0');
}

// The file and its JSON chunk both claim nearly 4 GB, and the chunk holds two bytes.
std::string GlbHeader()
{
    TMemoryStream out;
    out.Write("glTF"sv);
    for (const uint32_t value : {2u, 0xFFFFFFF0u, 0xFFFFFFE0u, 0x4E4F534Au})
        out.WriteLE(value);
    out.Write("{}"sv);
    return out.TakeContents();
}

/// Bounds the address space of the process for its lifetime, so that a reader that believes a size it was told fails
/// with `std::bad_alloc` rather than take the memory.
class TMemoryCap {
public:
    // The room is counted from the present size, as the process already has address space in use.
    // The old limits are read first because the destructor puts them back. The limit holds for the
    // whole process, so the object should live no longer than the load.
    explicit TMemoryCap(size_t extra)
    {
        getrlimit(RLIMIT_AS, &FOld);
        rlimit capped = FOld;
        // The soft limit may not exceed the hard one, or setrlimit would refuse it and leave no
        // cap. The hard limit stays as it was, so the soft one can be raised again.
        capped.rlim_cur = std::min<rlim_t>(FOld.rlim_max, CurrentSize() + extra);
        setrlimit(RLIMIT_AS, &capped);
    }
    TMemoryCap(const TMemoryCap&) = delete;
    TMemoryCap& operator=(const TMemoryCap&) = delete;
    ~TMemoryCap() { setrlimit(RLIMIT_AS, &FOld); }

private:
    // Finds the word VmSize: and takes the number after it, which is in kilobytes. If the file
    // cannot be read the result is 0, and the cap is then the extra alone.
    static size_t CurrentSize()
    {
        std::ifstream status("/proc/self/status");
        for (std::string word; status >> word;)
            if (word == "VmSize:") {
                size_t kilobytes = 0;
                status >> kilobytes;
                return kilobytes * 1024;
            }
        return 0;
    }

    rlimit FOld;
};

// A file that refers to itself, or is referred to from Beside, does so by the text of Name, so the
// two must be changed together. What labels failures, and one test also picks rows by how it
// starts.
struct THostileFile {
    std::string_view What;
    std::string Name;
    std::string Bytes;
    /// Files that it refers to.
    std::vector<std::pair<std::string, std::string>> Beside = {};
};

/// Each file must be refused, or read with a warning, within 2 GB.
void ExpectBounded(const THostileFile& file, bool mayPassSilently)
{
    SCOPED_TRACE(file.What);
    RegisterAllFormats();
    const TTemporaryFolder folder;
    for (const auto& [name, bytes] : file.Beside)
        folder.Write(name, bytes);
    const std::string fileName = folder.Write(file.Name, file.Bytes);
    const TCapturedWarnings warnings;
    bool refused = false;
    {
        // Covers the load alone: the files are written before it, and the checks run after the old
        // limit is back. The size_t matters, as 2 << 30 does not fit an int.
        const TMemoryCap cap(size_t{2} << 30);
        try {
            LoadNode(fileName);
        } catch (const EError&) {
            // The one kind of exception that counts as a refusal. A std::bad_alloc, raised when a
            // reader runs into the cap, goes to the next handler and fails the test.
            refused = true;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "Not a reader's error: " << error.what();
        }
    }
    EXPECT_TRUE(refused || !warnings.Texts().empty() || mayPassSilently);
}

// Each nest is wrapped in enough of a valid document for the reader to get to it, and a silent
// load fails.
TEST(HostileFiles, NestingAMillionDeepIsRefused)
{
    const THostileFile files[] = {
        {"X3D classic", "a.x3dv",
         Nested("#X3D V3.2 utf8\nPROFILE Interchange\n", "Transform { children [ ", "] }", "")},
        {"VRML 2", "a.wrl", Nested("#VRML V2.0 utf8\n", "Group { children ", "}", "")},
        {"VRML 1", "a.wrl", Nested("#VRML V1.0 ascii\n", "Separator { ", "}", "")},
        {"X3D XML", "a.x3d", Nested("<X3D><Scene>", "<Group>", "</Group>", "</Scene></X3D>")},
        {"Collada", "a.dae",
         Nested("<COLLADA version=\"1.4.1\"><library_visual_scenes><visual_scene id=\"s\">", "<node>", "</node>",
                "</visual_scene></library_visual_scenes></COLLADA>")},
        {"glTF", "a.gltf", Nested("{\"asset\":{\"version\":\"2.0\"},\"extras\":", "[", "]", "}")},
        {"Spine", "a.json", Nested("{\"skeleton\":", "{\"a\":", "}", "}")},
        {"ifcJSON", "a.ifcjson", Nested("{\"data\":", "[", "]", "}")},
        {"Tiled", "a.tmx",
         Nested("<map version=\"1.0\" orientation=\"orthogonal\" width=\"1\" height=\"1\">", "<properties>",
                "</properties>", "</map>")},
        {"sprite sheet", "a.starling-xml", Nested("<TextureAtlas>", "<a>", "</a>", "</TextureAtlas>")},
        {"plist", "a.plist", Nested("<plist><dict><key>frames</key>", "<array>", "</array>", "</dict></plist>")},
    };
    for (const THostileFile& file : files)
        ExpectBounded(file, false);
}

TEST(HostileFiles, ModelsThatReferToThemselvesOrDoubleAtEachLevelAreBounded)
{
    const std::string header = "#X3D V3.2 utf8\nPROFILE Interchange\n";
    std::string classic = header + "PROTO P0 [] { WorldInfo {} }\n";
    std::string xml = "<X3D profile='Interchange' version='3.2'><Scene>"
                      "<ProtoDeclare name='P0'><ProtoBody><WorldInfo/></ProtoBody></ProtoDeclare>";
    // Each prototype holds two of the one before, so P40 stands for 2^40 copies of P0, about
    // 10^12, from a text of some forty lines. Doubled braces in the format strings give single
    // ones in the file.
    for (int level = 1; level <= 40; ++level) {
        classic += FormatDot("PROTO P{0} [] {{ Group {{ children [ P{1} {{}} P{1} {{}} ] }} }}\n", level, level - 1);
        xml += FormatDot("<ProtoDeclare name='P{0}'><ProtoBody><Group><ProtoInstance name='P{1}'/>"
                         "<ProtoInstance name='P{1}'/></Group></ProtoBody></ProtoDeclare>",
                         level, level - 1);
    }
    constexpr std::string_view framesOf = "<animations><animation><frame time='0' url='{}'/></animation></animations>";
    // Apart from the prototypes, the files refer back to themselves: directly, by way of a second
    // file in Beside, or, for the tileset, in that second file alone.
    const THostileFile files[] = {
        {"prototypes, classic", "a.x3dv", classic + "P40 {}"},
        {"prototypes, XML", "a.x3d", xml + "<ProtoInstance name='P40'/></Scene></X3D>"},
        {"external prototype", "a.x3dv", header + "EXTERNPROTO E [] \"a.x3dv#E\"\nE {}"},
        {"external prototypes in turn",
         "a.x3dv",
         header + "EXTERNPROTO E [] \"b.x3dv#E\"\nE {}",
         {{"b.x3dv", header + "EXTERNPROTO E [] \"a.x3dv#E\"\nE {}"}}},
        {"Inline, XML", "a.x3d",
         "<X3D profile='Interchange' version='3.2'><Scene><Inline url='\"./a.x3d\"'/></Scene></X3D>"},
        {"animation frames", "a.tarn-anim-frames", FormatDot(framesOf, "a.tarn-anim-frames")},
        {"animation frames of an Inline",
         "a.x3dv",
         header + "Inline { url \"b.tarn-anim-frames\" }",
         {{"b.tarn-anim-frames", FormatDot(framesOf, "a.x3dv")}}},
        {"Tiled tileset",
         "a.tmx",
         "<map version='1.0' orientation='orthogonal' width='1' height='1' tilewidth='1' tileheight='1'>"
         "<tileset firstgid='1' source='a.tsx'/></map>",
         {{"a.tsx", "<tileset source='a.tsx'/>"}}},
    };
    // The instances nested in the prototypes' bodies share one expansion, so that those files read as a few nodes,
    // within the bound and with nothing to say.
    for (const THostileFile& file : files)
        ExpectBounded(file, file.What.starts_with("prototypes"));
}

TEST(HostileFiles, EntitiesOfAnXMLDocumentTypeAreNotExpanded)
{
    const THostileFile files[] = {
        {"X3D XML", "a.x3d",
         Laughs("X3D") + "<X3D><Scene><WorldInfo title=\"&lol9;\"><MetadataString "
                         "value='\"&lol9;\"'/></WorldInfo></Scene></X3D>"},
        {"Collada", "a.dae",
         Laughs("COLLADA") + "<COLLADA version=\"1.4.1\"><asset><title>&lol9;</title></asset></COLLADA>"},
        {"Tiled", "a.tmx",
         Laughs("map") +
             "<map version=\"1.0\" orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"1\" "
             "tileheight=\"1\"><properties><property name=\"&lol9;\" value=\"&lol9;\"/></properties></map>"},
        {"sprite sheet", "a.starling-xml",
         Laughs("TextureAtlas") +
             "<TextureAtlas imagePath=\"&lol9;.png\"><SubTexture name=\"&lol9;\"/></TextureAtlas>"},
        {"plist", "a.plist", Laughs("plist") + "<plist><dict><key>&lol9;</key><string>&lol9;</string></dict></plist>"},
        {"animation frames", "a.tarn-anim-frames",
         Laughs("animations") + "<animations><animation name=\"&lol9;\"><frame url=\"&lol9;.x3d\"/></animation>"
                                "</animations>"},
    };
    // Silence is allowed, as a reader that leaves the entities alone may have nothing to report;
    // what is checked is the cap and the kind of error.
    for (const THostileFile& file : files)
        ExpectBounded(file, true);
}

TEST(HostileFiles, CountsThatTheDataCannotFillAreNotBelieved)
{
    const std::string plyStart = "ply\nformat "s;
    // Starts with the version number, so that the encoding can be put between it and plyStart. At
    // three floats each, the vertices alone would take about 26 GB.
    const std::string plyElements = " 1.0\nelement vertex 2147483647\nproperty float x\nproperty float y\n"
                                    "property float z\nelement face 2147483647\nproperty list uchar int "
                                    "vertex_indices\nend_header\n";
    // The claims agree with each other: 333,333,333 points of 12 bytes are 3,999,999,996 bytes,
    // which fits the view and the buffer of 4,000,000,000. They can be caught just by looking at
    // the data, which decodes to three bytes.
    const std::string gltfBuffer =
        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4000000000,"uri":"data:application/octet-stream;base64,AAAA"}],)"
        R"("bufferViews":[{"buffer":0,"byteLength":4000000000}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":333333333,"type":"VEC3"}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}]})";
    // Literals with zero bytes inside carry the s suffix, as a plain one would end at its first
    // zero and cut the file short. The OBJ face mixes a valid corner with the largest index
    // counted from the start and the largest counted back from the end.
    const THostileFile files[] = {
        {"binary STL", "a.stl", std::string(80, ' ') + Bytes(uint32_t{0xFFFFFFFF}) + std::string(50, '\0')},
        {"text PLY", "a.ply", plyStart + "ascii" + plyElements + "0 0 0\n3 0 0 0\n"},
        {"binary PLY", "a.ply", plyStart + "binary_little_endian" + plyElements + std::string(12, '\0')},
        {"PLY list", "a.ply",
         plyStart +
             "binary_little_endian 1.0\nelement vertex 0\nproperty float x\nelement face 1\n"
             "property list uint int vertex_indices\nend_header\n" +
             Bytes(uint32_t{0xFFFFFFFF})},
        {"glTF buffer", "a.gltf", gltfBuffer},
        {"glb chunks", "a.glb", GlbHeader()},
        {"MD3", "a.md3", Md3Header()},
        {"Videoscape", "a.geo", "3DG1\n2147483647\n0 0 0\n"},
        {"OBJ index", "a.obj", "v 0 0 0\nvt 0 0\nf 1/1 2147483647/1 -2147483647/1\n"},
        {"PNG", "a.png",
         "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\x01\x86\xA0\0\x01\x86\xA0\x08\x06\0\0\0\xA8\x52\x0B\xC8\0\0\0\1IDAT"s},
        {"DDS", "a.dds", DdsHeader(100'000)},
        {"KTX", "a.ktx", KtxHeader(100'000)},
        {"ASTC", "a.astc", AstcHeader(100'000)},
        {"PNM", "a.ppm", "P6 100000 100000 255\n\0\0\0"s},
        {"3DS chunk", "a.3ds", "\x4D\x4D\xFF\xFF\xFF\xFF\x3D\x3D\xFF\xFF\xFF\x7F\x00\x40\xF0\xFF\xFF\xFF"s},
    };
    for (const THostileFile& file : files)
        ExpectBounded(file, false);
}

} // namespace
} // namespace tarn
