/*
 * Exercises the loading, writing and decoding of glTF documents from inputs that the tests build
 * themselves, mostly in memory. The document tests feed JSON text or GLB bytes to the loader and
 * compare the resulting fields, the exact warnings or the exact error messages; the container
 * tests first write a GLB file, then damage or shorten it at known offsets and load it again. The
 * accessor tests skip the loader and put raw bytes straight into a document, so that sizes and
 * strides can be set to values of their choice. Where warnings are checked, the object that
 * captures them has to exist before the load or decode that raises them.
 */
#include "base/json/Json.h"
#include "base/stream/OutputStream.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "formats/gltf/document/Accessors.h"
#include "formats/gltf/document/Container.h"
#include "formats/gltf/document/JsonWriter.h"
#include "formats/gltf/document/Resources.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

namespace tarn::TGltf {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using enum TAccessor::TComponentType;
using TType = TAccessor::TType;

// Completes `members` to a whole document by putting the required "asset" in front of them. A
// comma follows the asset, so `members` must hold at least one member. Doubled braces in the
// format give single ones, and the lone pair takes the members, whose own braces need no doubling
// as they are an argument.
TDocument LoadMembers(std::string_view members, std::string_view baseUrl = {})
{
    return LoadDocument(FormatDot(R"({{"asset":{{"version":"2.0"}},{}}})", members), baseUrl);
}

// The document as the bytes of a GLB file, for tests that change, cut or extend them before
// loading them again.
std::string Binary(const TDocument& document)
{
    TMemoryStream out;
    SaveToBinary(document, out);
    return out.TakeContents();
}

TEST(GltfDocument, EverythingThatIsReadIsWrittenAgain)
{
    // The empty objects among materials, nodes and samplers have to survive too, since other parts
    // refer to items by their index. The upper bound 16777217 is 2^24 + 1, the first whole number
    // that a 32-bit float cannot hold, so it comes back unchanged only if bounds are kept in a
    // wider type.
    const std::string text = R"({
        "accessors":[{"bufferView":0,"byteOffset":4,"componentType":5123,"count":2,"min":[0],"max":[16777217],"name":"a",
            "normalized":true,"sparse":{"count":1,"indices":{"componentType":5121,"bufferView":1,"byteOffset":2},
            "values":{"bufferView":2,"byteOffset":3}},"type":"MAT3"}],
        "animations":[{"name":"b","channels":[{"sampler":0,"target":{"node":1,"path":"scale"}}],
            "samplers":[{"input":1,"output":2,"interpolation":"CUBICSPLINE"}]}],
        "asset":{"copyright":"c","generator":"d","minVersion":"2.0","version":"2.1"},
        "buffers":[{"name":"e","uri":"data:;base64,AAAA","byteLength":3}],
        "bufferViews":[{"name":"f","buffer":0,"byteLength":1,"byteOffset":2,"byteStride":4,"target":34962}],
        "cameras":[{"type":"orthographic","orthographic":{"xmag":1,"ymag":2,"znear":3,"zfar":4}},
            {"name":"g","type":"perspective","perspective":{"aspectRatio":1,"yfov":2,"znear":3,"zfar":4}}],
        "images":[{"bufferView":0,"name":"h","mimeType":"image/png"},{"uri":"i.png"}],
        "materials":[{},{"alphaCutoff":0.25,"alphaMode":"MASK","doubleSided":true,"emissiveFactor":[1,0,0],
            "emissiveTexture":{"index":0,"texCoord":1},"name":"j","normalTexture":{"index":1,"scale":2},
            "occlusionTexture":{"index":2,"strength":0.5},"pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1],
            "baseColorTexture":{"index":3,"extensions":{"X":{}}},"metallicFactor":0,
            "metallicRoughnessTexture":{"index":4},"roughnessFactor":0.5}}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":1,"NORMAL":0},"indices":2,"material":3,"mode":0,
            "targets":[{"POSITION":4}]}],"weights":[0.5],"name":"k"}],
        "nodes":[{"camera":0,"children":[1,2],"matrix":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],"name":"l","mesh":1,
            "rotation":[1,0,0,0],"scale":[1,2,3],"skin":2,"translation":[4,5,6],"weights":[1],"extras":{"y":[1]}},{}],
        "samplers":[{},{"minFilter":9987,"magFilter":9728,"name":"m","wrapS":33071,"wrapT":33648}],
        "scene":0,"scenes":[{"name":"n","nodes":[0]}],
        "skins":[{"inverseBindMatrices":0,"joints":[1],"name":"o","skeleton":2}],
        "textures":[{"name":"p","sampler":0,"source":1}],
        "extensionsUsed":["X"],"extensionsRequired":["Y"],"extensions":{"X":{"z":1}}})";

    const TDocument document = LoadDocument(text, {});
    // The sixteen numbers fill the matrix four at a time, so the last group, 13 to 16, is Data[3].
    EXPECT_EQ(document.Nodes[0].Matrix.Data[3], Vector4(13, 14, 15, 16));
    // Parsing and writing the expected text drops its line breaks and indentation, which leaves
    // the same compact form that SaveToJSON gives without indentation.
    EXPECT_EQ(SaveToJSON(document, false), TJson::Stringify(TJson::Parse(text)));
    // Empty lists and unset members are not written; only the asset with its version remains.
    EXPECT_EQ(SaveToJSON({}, false), R"({"asset":{"version":"2.0"}})");
}

TEST(GltfDocument, OptionalValuesOfOtherKindsAreLeftOutWithAWarning)
{
    // Has to be created before the load. Take hands over what has been gathered so far, so each
    // later check sees only the warnings raised since the one before.
    TCapturedWarnings warnings;
    const TDocument document = LoadMembers(R"("unknown":1,"nodes":[{"children":[1,"3"],"mesh":{},"extras":[1]}],
        "meshes":[{"primitives":[{"attributes":{"A":1,"B":2,"A":3}}]}])");
    // One wrong item costs the whole list: the valid child 1 goes with "3", since a shortened list
    // would look complete.
    EXPECT_TRUE(document.Nodes[0].Children.empty());
    EXPECT_EQ(document.Nodes[0].Mesh, NoIndex);
    // A repeated attribute keeps its first place but takes its last value, so A is 3 and still
    // comes before B.
    EXPECT_THAT(document.Meshes[0].Primitives[0].Attributes,
                ElementsAre(testing::FieldsAre("A", 3), testing::FieldsAre("B", 2)));
    // The list is exact, so the unknown member, the extras that are an array and the repeated
    // attribute must all pass without a warning.
    EXPECT_THAT(warnings.Take(),
                ElementsAre("glTF: /nodes/0/children/1 is not a whole number; /nodes/0/children is left out",
                            "glTF: /nodes/0/mesh is not a whole number; it is left out"));

    // Past the first few, they are counted.
    std::string nodes = R"({"mesh":"0"})";
    // Makes twelve nodes with the first. Nodes 0 to 9 get a warning each, and 10 and 11 are summed
    // up in an eleventh text.
    for (int i = 0; i < 11; ++i)
        nodes += R"(,{"mesh":"0"})";
    EXPECT_EQ(LoadMembers(R"("nodes":[)" + nodes + "]").Nodes.size(), 12u);
    const std::vector<std::string> texts = warnings.Take();
    // Asserted rather than expected, as the next checks index into the list and would read past
    // its end if it were shorter.
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[9], "glTF: /nodes/9/mesh is not a whole number; it is left out");
    EXPECT_EQ(texts[10], "glTF: 2 more members of the wrong kind are left out");
}

TEST(GltfDocument, ANumberPastTheRangeOfAFloatCostsItselfAlone)
{
    // Each keeps its member's default: 0, or the value for which 0 would collapse or hide what it sets. A required
    // member, as the field of view, no longer refuses the file.
    TCapturedWarnings warnings;
    // The largest 32-bit float is about 3.4e38, so 1e39 is a valid JSON number and a finite double
    // but becomes infinite as a float.
    const TDocument document = LoadMembers(R"("nodes":[{"translation":[1,-1e300,3],"scale":[2,1e39,2],
        "rotation":[0,0,0,1e39],"matrix":[1e39,0,0,0,0,1,0,0,0,0,1,0,5,0,0,1]}],
        "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0.5,0.5,0.5,-1e39],"roughnessFactor":1e40}}],
        "cameras":[{"type":"perspective","perspective":{"yfov":1e39,"znear":0.5}},
            {"type":"orthographic","orthographic":{"xmag":2,"ymag":-1e300,"znear":0,"zfar":10}}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0}}],"weights":[0.5,1e39]}])");
    const TNode& node = document.Nodes[0];
    EXPECT_EQ(node.Translation, Vector3(1, 0, 3));
    EXPECT_EQ(node.Scale, Vector3(2, 1, 2));
    EXPECT_EQ(node.Rotation, Vector4(0, 0, 0, 1));
    // The default of a matrix is the identity, so the lost first number becomes 1, not 0, and the
    // translation of 5 in the last column is untouched.
    EXPECT_EQ(node.Matrix.Data[0], Vector4(1, 0, 0, 0));
    EXPECT_EQ(node.Matrix.Data[3], Vector4(5, 0, 0, 1));
    EXPECT_EQ(document.Materials[0].PBRMetallicRoughness.BaseColorFactor, Vector4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(document.Materials[0].PBRMetallicRoughness.RoughnessFactor, 1);
    // Compared with a newly made TPerspective, so the test holds whatever the default field of
    // view is.
    EXPECT_EQ(document.Cameras[0].Perspective.YFov, TCamera::TPerspective().YFov);
    EXPECT_EQ(document.Cameras[0].Perspective.ZNear, 0.5f);
    EXPECT_EQ(document.Cameras[1].Orthographic.XMag, 2);
    EXPECT_EQ(document.Cameras[1].Orthographic.YMag, TCamera::TOrthographic::NotSet);
    EXPECT_THAT(document.Meshes[0].Weights, ElementsAre(0.5f, 0));
    // Read as 0 are one number of the translation and one of the mesh weights. The seven others
    // are one each of scale, rotation, matrix, base color, roughness, field of view and ymag. All
    // are gathered in a single warning for the file.
    EXPECT_THAT(warnings.Take(),
                ElementsAre("glTF: 9 numbers of the file are infinite or not a number: 2 are read as 0 and 7 keep "
                            "their defaults"));

    // A bound of 0 could be narrower than what it bounds: the bounds are left out whole.
    const TDocument bounded =
        LoadMembers(R"("accessors":[{"componentType":5126,"count":1,"type":"VEC3","min":[0,-1e39,0],"max":[1,1,1]}])");
    // Only the bound with the bad number goes; the upper bound stays as it was given.
    EXPECT_TRUE(bounded.Accessors[0].MinArray.empty());
    EXPECT_THAT(bounded.Accessors[0].MaxArray, ElementsAre(1, 1, 1));
    EXPECT_THAT(warnings.Take(), ElementsAre("glTF: /accessors/0/min/1 is -1e+39, beyond the range of a 32-bit float; "
                                             "/accessors/0/min is left out"));

    // An accessor of a type that glTF does not have is left out where it is read.
    EXPECT_EQ(LoadMembers(R"("accessors":[{"componentType":5126,"count":1,"type":""}])").Accessors[0].Type,
              TAccessor::TType::None);
    // A text that names no known type costs a warning only, while a type that is no text at all,
    // such as 3, refuses the file.
    EXPECT_THAT(warnings.Take(),
                ElementsAre("glTF: /accessors/0/type is \"\", which glTF does not know; it is left out"));

    // A member left out for another value does not count its numbers.
    LoadMembers(R"("nodes":[{"translation":[1e39,"0",0]}])");
    // The 1e39 comes before the "0" that makes the translation invalid, so it has been met by the
    // time the member is dropped. The exact list shows that no second warning counts it.
    EXPECT_THAT(warnings.Take(),
                ElementsAre("glTF: /nodes/0/translation/1 is not a number; /nodes/0/translation is left out"));
}

TEST(GltfDocument, JsonOfTheWrongShapeIsRefusedNamingThePartAndWhy)
{
    // Matches the whole message, not a part of it. The separator belongs to the argument because
    // the messages differ in it: most go on with a colon, the one for the missing "count" with a
    // comma.
    const auto refusal = [](const std::string& message) {
        return testing::ThrowsMessage<EGltfInvalidDocument>("Invalid GLTF document" + message);
    };
    // These two call LoadDocument directly, as LoadMembers would supply both the outer object and
    // the asset.
    EXPECT_THAT([] { LoadDocument("[1, 2]", {}); }, refusal(": the document is not an object"));
    EXPECT_THAT([] { LoadDocument(R"({"nodes":[]})", {}); }, refusal(": the document has no \"asset\""));

    // Paths count items from 0, so the short rotation in the second node is reported at /nodes/1.
    // Being optional does not always spare a member: a rotation of the wrong length or an
    // alphaMode that is no text refuses the file, whereas a mesh index of the wrong kind is only
    // left out with a warning.
    const std::pair<const char*, const char*> cases[] = {
        {R"("nodes":{})", ": /nodes is not an array"},
        {R"("nodes":[1])", ": /nodes/0 is not an object"},
        {R"("nodes":[{},{"rotation":[0,0,1]}])", ": /nodes/1/rotation has 3 items, not 4"},
        {R"("accessors":[{"componentType":5126,"count":1,"type":3}])", ": /accessors/0/type is not a text"},
        {R"("accessors":[{"componentType":"x","count":1,"type":"VEC3"}])",
         ": /accessors/0/componentType is not a whole number"},
        {R"("accessors":[{"componentType":5126,"count":-1,"type":"VEC3"}])",
         ": /accessors/0/count is -1, which is less than 0"},
        {R"("meshes":[{"primitives":[{"attributes":{"POSITION":"0"}}]}])",
         ": /meshes/0/primitives/0/attributes/POSITION is not a whole number"},
        {R"("skins":[{"joints":[0,1.5]}])", ": /skins/0/joints/1 is 1.5, not a whole number"},
        {R"("accessors":[{"componentType":5126,"count":1,"type":"VEC2","min":["1"]}])",
         ": /accessors/0/min holds something other than numbers"},
        {R"("animations":[{"channels":[]}])", ": /animations/0 has no \"samplers\""},
        {R"("skins":[{}])", ": /skins/0 has no \"joints\""},
        {R"("materials":[{"alphaMode":true}])", ": /materials/0/alphaMode is not a text"},
        {R"("cameras":[{"type":"perspective"}])", ": /cameras/0 has no \"perspective\""},
        {R"("accessors":[{"componentType":5126}])", ", missing \"count\" field in /accessors/0"},
        {R"("meshes":[{"primitives":[{"attributes":[]}]}])", ": /meshes/0/primitives/0/attributes is not an object"},
    };
    // The capture gives the structured binding a new name by reference, which compiles even where
    // a lambda cannot capture such a binding directly. The reference is enough, as the matcher
    // calls the lambda within this statement.
    for (const auto& [members, message] : cases)
        EXPECT_THAT([&members = members] { LoadMembers(members); }, refusal(message)) << members;
}

TEST(GltfDocument, FirstVersionIsRefusedBeforeAnythingElse)
{
    // The whole message has to match, so a complaint about the accessors would fail the test.
    const auto refusal = [](const std::string& message) {
        return testing::ThrowsMessage<EGltfInvalidDocument>("glTF version 1.0 is not read, only 2.0: " + message);
    };
    // Laid out as the first version has it, which would otherwise fail on its accessors.
    const std::string_view firstVersion = R"({"accessors":{"a":{}},"asset":{"version":)";
    // The shared text stops right after "version":, so each case adds the value and the two
    // closing braces.
    EXPECT_THAT([&] { LoadDocument(std::string(firstVersion) + R"("1.0"}})", {}); },
                refusal("/asset/version is \"1.0\""));
    EXPECT_THAT([&] { LoadDocument(std::string(firstVersion) + "1}}", {}); }, refusal("/asset/version is 1"));
    // A later minor version is accepted; only the first major version is turned away.
    EXPECT_NO_THROW(LoadDocument(R"({"asset":{"version":"2.1"}})", {}));

    // A GLB header holds three little-endian 32-bit numbers: the magic at 0, the version at 4 and
    // the length at 8. Byte 4 is the lowest of the version, so this turns 2 into 1.
    std::string glb = Binary({});
    glb[4] = 1;
    EXPECT_THAT([&] { LoadDocument(glb, {}); }, refusal("the GLB header gives version 1"));
}

TEST(GltfDocument, BuffersComeFromDataUrisAndFiles)
{
    const TTemporaryFolder folder;
    folder.Write("my data.bin", "file");
    // The model file stays empty because only its address matters: relative buffer URIs are
    // resolved against it, while the JSON itself comes from memory.
    const std::string baseUrl = AbsoluteUri(folder.Write("model.gltf", ""));

    // The space in the file name is written as %20 and has to be decoded before the file is found.
    // YWI= is base64 for "ab"; with its padding misplaced or missing, without the base64 mark, or
    // with a blank URI, the buffer is left empty and the load goes on.
    const std::pair<const char*, const char*> cases[] = {{"my%20data.bin", "file"}, {"data:;base64,YWI=", "ab"},
                                                         {"data:;base64,YW=I", ""}, {"data:;base64,YWI", ""},
                                                         {"data:,ab", ""},          {" ", ""}};
    // All 4 bytes of the file are kept although byteLength says 1, so the declared length does not
    // cut the data.
    for (const auto& [uri, bytes] : cases)
        EXPECT_EQ(LoadMembers(FormatDot(R"("buffers":[{{"byteLength":1,"uri":"{}"}}])", uri), baseUrl).Buffers[0].Data,
                  bytes)
            << uri;
    // Unlike a malformed data URI, a file that cannot be fetched fails the whole load.
    EXPECT_THROW(LoadMembers(R"("buffers":[{"byteLength":1,"uri":"missing.bin"}])", baseUrl), EDownloadError);
}

TEST(GltfDocument, BinaryContainerIsPaddedAndChecked)
{
    TDocument document;
    document.Buffers.emplace_back().Data = "12345";
    const std::string file = Binary(document);
    // Offset 8 holds the length of the whole file, header included.
    EXPECT_EQ(LoadValue<uint32_t>(&file[8]), file.size());
    EXPECT_EQ(file.size() % 4, 0u);
    // The 5 bytes are padded with zeros to 8, and the loaded buffer keeps the padding. The s
    // suffix is needed for the comparison, as a plain literal would end at the first zero.
    EXPECT_EQ(LoadDocument(file + "more", {}).Buffers[0].Data, "12345\0\0\0"s);
    EXPECT_TRUE(LoadDocument(Binary({}), {}).Buffers.empty());

    // The file ends with the 8-byte header of the binary chunk and 8 bytes of padded data, so the
    // chunk starts 16 bytes before the end.
    const size_t binaryChunk = file.size() - 16;
    // Each pair overwrites one 32-bit field: the file length at 8, the JSON chunk's length at 12
    // and its type at 16, then the same two fields of the binary chunk. A file length of 24 leaves
    // 4 bytes of JSON after 12 + 8 bytes of headers, 0xFFFFFFFF would wrap around in a 32-bit sum,
    // and 12 is more than the 8 bytes that the binary chunk has.
    const std::pair<size_t, uint32_t> damages[] = {{8, 24}, {12, 1},           {12, 0xFFFFFFFF},
                                                   {16, 0}, {binaryChunk, 12}, {binaryChunk + 4, 7}};
    for (const auto& [offset, value] : damages) {
        std::string damaged = file;
        std::memcpy(&damaged[offset], &value, sizeof(value));
        EXPECT_ERROR(LoadDocument(damaged, {}), EGltfInvalidDocument, "Invalid GLB document") << offset;
    }
    // One byte less than the file header and the first chunk header take together, 12 + 8 = 20.
    EXPECT_ERROR(LoadDocument(file.substr(0, 19), {}), EGltfInvalidDocument, "Invalid GLB document");

    // Bytes past the length that the header gives are not read.
    const TCapturedWarnings warnings;
    const std::string json = Binary({});
    EXPECT_TRUE(LoadDocument(json + "x", {}).Buffers.empty());
    EXPECT_EQ(LoadDocument(file + "more", {}).Buffers[0].Data, "12345\0\0\0"s);
    // Two loads give two warnings, the first with "byte" in the singular.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("glTF: The GLB file has 1 byte past the length of " + std::to_string(json.size()) +
                                " bytes that its header gives, not read",
                            HasSubstr("has 4 bytes past the length")));
}

TEST(GltfDocument, BinaryContainerCutShortIsReadAsFarAsTheBufferNeeds)
{
    TDocument document;
    TBuffer& buffer = document.Buffers.emplace_back();
    buffer.Data = "12345";
    // The loader compares this with what is left of the binary chunk, so it decides which cuts
    // below are bearable.
    buffer.ByteLength = buffer.Data.size();
    const std::string file = Binary(document);
    const size_t binaryChunk = file.size() - 16;
    const std::string damaged =
        "The GLB file is damaged: its header gives a length of " + std::to_string(file.size()) + " bytes, but it has ";

    // Only the padding is lost.
    TCapturedWarnings warnings;
    // Seven of the 8 bytes in the chunk remain, still enough for the 5 that the buffer needs, so
    // this is a warning and not an error.
    EXPECT_EQ(LoadDocument(file.substr(0, file.size() - 1), {}).Buffers[0].Data, "12345\0\0"s);
    EXPECT_THAT(warnings.Take(), ElementsAre("glTF: " + damaged + std::to_string(file.size() - 1)));

    // The reverse case: all the bytes are there, but the header claims 8 more than the file has.
    std::string longer = file;
    const auto length = static_cast<uint32_t>(file.size() + 8);
    std::memcpy(&longer[8], &length, sizeof(length));
    EXPECT_EQ(LoadDocumentInPlace(longer, {}).Buffers[0].Bytes(), "12345\0\0\0"s);
    EXPECT_THAT(warnings.Take(), ElementsAre(testing::HasSubstr("its header gives a length of")));

    // The first cut leaves 4 data bytes, one too few. The second ends inside the binary chunk's
    // own 8-byte header, so no data can be found, and the third takes the last byte of the JSON
    // chunk.
    const std::pair<size_t, const char*> cuts[] = {
        {file.size() - 4, "it ends within the binary chunk, which holds 4 of the 5 bytes of buffer 0"},
        {binaryChunk + 3, "it ends before the binary chunk that holds the 5 bytes of buffer 0"},
        {binaryChunk - 1, "it ends within its JSON chunk"},
    };
    for (const auto& [size, message] : cuts) {
        EXPECT_ERROR(LoadDocument(file.substr(0, size), {}), EGltfInvalidDocument, message) << size;
        // Reading in place has to refuse the same cuts with the same reasons.
        EXPECT_ERROR(LoadDocumentInPlace(std::string_view(file).substr(0, size), {}), EGltfInvalidDocument, message);
    }
}

/// One accessor on a view of all the bytes.
struct TAccessorCase {
    // Owns the bytes that the accessor reads. Tests change it and the accessor between calls of
    // Decode, which reads both anew each time.
    TDocument Document;
    // Kept beside the document and not in its list of accessors, so it has no index there.
    TAccessor Accessor;

    TAccessorCase(std::string bytes, TType type, TAccessor::TComponentType componentType, uint64_t count)
    {
        // The first view of a new document, so it gets index 0 and reads buffer 0; tests rely on
        // that when they alter BufferViews[0].
        Accessor.BufferView = AddView(std::move(bytes));
        Accessor.Type = type;
        Accessor.ComponentType = componentType;
        Accessor.Count = count;
    }

    // Adds a buffer holding just these bytes and a view over the whole of it, and returns the
    // index of the view.
    TIndex AddView(std::string bytes)
    {
        TBufferView view;
        // Taken before the buffer is added, so the current count is the index that the new buffer
        // will have.
        view.Buffer = std::ssize(Document.Buffers);
        // Has to be read before the bytes are moved into the buffer below.
        view.ByteLength = bytes.size();
        Document.Buffers.emplace_back().Data = std::move(bytes);
        return Append(Document.BufferViews, view);
    }

    // TItem is what the components are gathered into and need not match the accessor's element: a
    // Vec3 can be read as single floats or as items of four.
    template <class TItem = float>
    std::vector<TItem> Decode(TElementAlignment alignment = TElementAlignment::Packed) const
    {
        return DecodeAccessor<TItem>(Document, Accessor, alignment);
    }
};

TEST(GltfAccessors, StridesAndPadding)
{
    // The escapes are octal, \10 being 8 and \13 being 11, so each of the 12 bytes holds its own
    // offset and a decoded value tells where it was read. The s suffix keeps the leading zero from
    // ending the string.
    const std::string bytes = "\0\1\2\3\4\5\6\7\10\11\12\13"s;
    TAccessorCase vectors(bytes, TType::Vec3, UnsignedByte, 2);
    EXPECT_THAT(vectors.Decode(), ElementsAre(0, 1, 2, 3, 4, 5));
    // Vertex alignment starts each element at a multiple of 4 bytes, so byte 3 is skipped as
    // padding.
    EXPECT_THAT(vectors.Decode(TElementAlignment::Vertex), ElementsAre(0, 1, 2, 4, 5, 6));
    // Six components fill one item of four; the two left over do not make another and are dropped.
    EXPECT_THAT(vectors.Decode<TVector4>(), ElementsAre(Vector4(0, 1, 2, 3)));

    vectors.Document.BufferViews[0].ByteStride = 6;
    vectors.Document.BufferViews[0].ByteOffset = 1;
    vectors.Accessor.ByteOffset = 2;
    // Reading starts at 1 + 2 = 3, the offsets of view and accessor together, and the second
    // element follows 6 bytes later at 9.
    EXPECT_THAT(vectors.Decode<int32_t>(), ElementsAre(3, 4, 5, 9, 10, 11));

    // Matrix columns start at multiples of 4 bytes even when packed, so bytes 3, 7 and 11 are
    // skipped.
    EXPECT_THAT(TAccessorCase(bytes, TType::Mat3, SignedByte, 1).Decode(), ElementsAre(0, 1, 2, 4, 5, 6, 8, 9, 10));
}

TEST(GltfAccessors, ManyElementsAreAllDecodedInOrder)
{
    // Enough elements to be taken in several pieces, in a stride, into items that do not fit the elements.
    constexpr size_t Count = 5001;
    // Each element is three consecutive numbers and a zero as padding, 8 bytes in all. The numbers
    // run on from element to element up to 15002, which fits 16 bits.
    std::string bytes;
    for (size_t element = 0; element < Count; ++element)
        for (const uint16_t value :
             {uint16_t(3 * element), uint16_t(3 * element + 1), uint16_t(3 * element + 2), uint16_t(0)})
            bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
    TAccessorCase vectors(bytes, TType::Vec3, UnsignedShort, Count);

    const auto items = vectors.Decode<TVector4>(TElementAlignment::Vertex);
    // 15003 components give 3750 items, and the last 3 components are dropped.
    ASSERT_EQ(items.size(), Count * 3 / 4);
    for (size_t item = 0; item < items.size(); ++item)
        ASSERT_EQ(items[item], Vector4(float(4 * item), float(4 * item + 1), float(4 * item + 2), float(4 * item + 3)))
            << item;

    // With the stride stated in the view, packed alignment skips the padding just as vertex
    // alignment did without it.
    vectors.Document.BufferViews[0].ByteStride = 8;
    const auto scalars = vectors.Decode<int32_t>();
    ASSERT_EQ(scalars.size(), Count * 3);
    for (size_t scalar = 0; scalar < scalars.size(); ++scalar)
        ASSERT_EQ(scalars[scalar], int32_t(scalar)) << scalar;
}

TEST(GltfAccessors, NormalizedIntegers)
{
    TAccessorCase bytes("\x80\x81\x7f", TType::Scalar, SignedByte, 3);
    bytes.Accessor.Normalized = true;
    // The bytes are -128, -127 and 127. Dividing by 127 takes the first slightly below -1, so it
    // is clamped and the two lowest values both give -1.
    EXPECT_THAT(bytes.Decode(), ElementsAre(-1, -1, 1));

    TAccessorCase words("\xff\xff", TType::Scalar, UnsignedShort, 1);
    // Without the flag, integers are converted as they are; with it, 65535 is divided by itself
    // and gives 1.
    EXPECT_THAT(words.Decode(), ElementsAre(65535));
    words.Accessor.Normalized = true;
    EXPECT_THAT(words.Decode(), ElementsAre(1));
}

TEST(GltfAccessors, FloatsThatAreNotFiniteAreReadAsZeroWithAWarning)
{
    const std::array<float, 6> values = {1,
                                         std::numeric_limits<float>::quiet_NaN(),
                                         2,
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         3};
    TAccessorCase floats(std::string(reinterpret_cast<const char*>(values.data()), sizeof(values)), TType::Vec3, Float,
                         2);
    TCapturedWarnings warnings;
    // Only the bad components become 0; their neighbors in the same vector keep their values.
    EXPECT_THAT(floats.Decode<TVector3>(), ElementsAre(Vector3(1, 0, 2), Vector3(0, 0, 3)));
    // One warning covers all three numbers. The question mark stands where an index would be,
    // since this accessor is not in the document's list.
    EXPECT_THAT(warnings.Take(),
                ElementsAre(testing::EndsWith("3 numbers of /accessors/? are infinite or not a number; they are read "
                                              "as 0")));
}

TEST(GltfAccessors, SparseElementsReplaceOthers)
{
    TAccessorCase sparse("\7\10", TType::Vec2, UnsignedByte, 3);
    // Without a view the elements start as zeros. The replacing values 7 and 8 come from view 0,
    // which the constructor added: the view of the sparse values is not set here, so this relies
    // on its default being 0.
    sparse.Accessor.BufferView = NoIndex;
    sparse.Accessor.Sparse.Count = 1;
    // The single index 1 names the second of the three elements, hence 7 and 8 in the middle of
    // the result.
    sparse.Accessor.Sparse.Indices.BufferView = sparse.AddView("\1");
    sparse.Accessor.Sparse.Indices.ComponentType = UnsignedByte;
    EXPECT_THAT(sparse.Decode(), ElementsAre(0, 0, 7, 8, 0, 0));

    // With one element left, only index 0 is valid, so index 1 is refused instead of being written
    // past the end.
    sparse.Accessor.Count = 1;
    EXPECT_THROW(sparse.Decode(), EGltfInvalidDocument);
}

TEST(GltfAccessors, SizesFromTheFileAreNotBelieved)
{
    constexpr uint64_t Huge = uint64_t(-1);
    // The valid case needs exactly the 8 bytes it has, so an offset of 1 or a view of 7 bytes is
    // already too much. The first count wraps: (2^62 + 1) times 4 bytes is 4 in 64 bits, which
    // would seem to fit. Without a view no data limits the count, so a huge one has to be caught
    // before memory is taken for it.
    void (*const damages[])(TAccessor&, TBufferView&) = {
        [](TAccessor& accessor, TBufferView&) { accessor.Count = (uint64_t{1} << 62) + 1; },
        [](TAccessor& accessor, TBufferView&) { accessor.ByteOffset = Huge; },
        [](TAccessor& accessor, TBufferView&) { accessor.ByteOffset = 1; },
        [](TAccessor& accessor, TBufferView&) { accessor.ComponentType = TAccessor::TComponentType(5124); },
        [](TAccessor& accessor, TBufferView&) { accessor.BufferView = NoIndex, accessor.Count = Huge; },
        [](TAccessor&, TBufferView& view) { view.ByteOffset = Huge; },
        [](TAccessor&, TBufferView& view) { view.ByteStride = Huge; },
        [](TAccessor&, TBufferView& view) { view.ByteLength = 7; },
    };
    for (const auto damage : damages) {
        // Made anew for each damage, so that every one is tested alone.
        TAccessorCase floats("12345678", TType::Scalar, Float, 2);
        damage(floats.Accessor, floats.Document.BufferViews[0]);
        EXPECT_ERROR(floats.Decode(TElementAlignment::Vertex), EGltfInvalidDocument, "Invalid document");
    }

    TAccessorCase empty("", TType::Vec3, Float, 0);
    EXPECT_TRUE(empty.Decode().empty());
    empty.Document.Buffers[0].URI = "empty.bin";
    // Offset and length add up to 0 in 64 bits, so a check of their plain sum would let this view
    // pass on an empty buffer.
    empty.Document.BufferViews[0].ByteOffset = Huge;
    empty.Document.BufferViews[0].ByteLength = 1;
    // The buffer names a URI, so its lack of data is a failure to read and not the missing data of
    // a buffer without one.
    EXPECT_ERROR(BufferViewData(empty.Document, 0), EReadError, "I/O error");
}

TEST(GltfAccessors, ABufferWithoutUriHasNoData)
{
    TAccessorCase floats("", TType::Scalar, Float, 2);
    // Covers the two floats, so the view itself is large enough and the error is about the buffer
    // without data.
    floats.Document.BufferViews[0].ByteLength = 8;
    EXPECT_ERROR(floats.Decode(), EGltfMissingData, "reads /buffers/0, which has no data, as it has no \"uri\"");
    EXPECT_ERROR(BufferViewData(floats.Document, 0), EGltfMissingData, "/bufferViews/0 reads /buffers/0");

    // With no elements there is nothing to read, so the missing data does not matter.
    floats.Accessor.Count = 0;
    EXPECT_TRUE(floats.Decode().empty());
}

} // namespace
} // namespace tarn::TGltf
