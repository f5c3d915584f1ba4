/*
 * Turns the bytes of a glTF file into a document and writes a document back as GLB. Both loaders
 * look at the first four bytes: text goes straight to the JSON reader, while a GLB is split into
 * its JSON chunk, parsed first, and an optional binary chunk. That chunk comes back as a view into
 * the caller's bytes and becomes the data of buffer 0, moved into the document by one loader and
 * only referred to by the other. Saving computes all sizes before it writes anything.
 */
#include "formats/gltf/document/Container.h"

#include "base/Log.h"
#include "base/json/Json.h"
#include "base/stream/ByteReader.h"
#include "base/stream/OutputStream.h"
#include "formats/gltf/document/JsonReader.h"
#include "formats/gltf/document/JsonWriter.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tarn::TGltf {
namespace {

constexpr uint32_t GLBMagic = 0x46546C67;
constexpr uint32_t GLBVersion = 2;
constexpr uint32_t JSONChunkType = 0x4E4F534A;
constexpr uint32_t BinaryChunkType = 0x004E4942;

struct TChunkHeader {
    uint32_t ChunkLength;
    uint32_t ChunkType;
};

// Read and written as raw bytes, so the order and width of the fields are the file's layout. The
// header of the first chunk is included, which makes 12 + 8 = 20 bytes.
struct TGLBHeader {
    uint32_t Magic;
    uint32_t Version;
    /// Of the whole file.
    uint32_t Length;
    TChunkHeader JSONChunkHeader;
};

void CheckGLB(bool condition)
{
    if (!condition)
        throw EGltfInvalidDocument("Invalid GLB document");
}

template <class THeader>
THeader ReadHeader(TByteReader& in)
{
    CheckGLB(in.Remaining() >= sizeof(THeader));
    return in.Read<THeader>();
}

// Expects `in` just past the chunk's header. The declared end is checked against the length in the
// file header, in 64 bits so that the sum can't wrap, and not against the bytes at hand: a chunk
// of a cut file passes and comes back shorter than `ChunkLength`, which the caller must compare.
std::string_view ReadChunk(TByteReader& in, const TChunkHeader& chunk, uint32_t expectedType, uint32_t fileLength)
{
    CheckGLB(chunk.ChunkType == expectedType && in.Position() + uint64_t{chunk.ChunkLength} <= fileLength);
    return in.ReadBytes(std::min<uint64_t>(chunk.ChunkLength, in.Remaining()));
}

void LoadFromText(TDocument& document, std::string_view text, TJsonEncoding encoding)
{
    if (const std::optional<TJsonItem> root = TJson::ParseOptional(text, {}, encoding))
        LoadFromJSON(document, *root);
}

/// Reads the JSON chunk, and gives the binary chunk, if there is one. A file that is shorter than its header says,
/// as one cut off while it was copied or saved, is read as far as it goes, with a warning; what it lacks is an
/// error only where the document needs it.
std::optional<std::string_view> LoadFromBinary(TDocument& document, std::string_view bytes)
{
    TByteReader in(bytes);
    // Looked at before the header is read as a whole, so that a version 1 file gets this message
    // and not the general one.
    if (bytes.size() >= 2 * sizeof(uint32_t) && TByteReader(bytes.substr(sizeof(uint32_t))).Read<uint32_t>() == 1)
        throw EGltfInvalidDocument("glTF version 1.0 is not read, only 2.0: the GLB header gives version 1");
    const auto header = ReadHeader<TGLBHeader>(in);
    // The shortest JSON object, `{}`, takes 2 bytes.
    CheckGLB(header.JSONChunkHeader.ChunkLength >= 2);
    const bool cut = header.Length > bytes.size();
    // Bytes past the length that the header gives, as some tools pad a file with, are no part of it.
    if (header.Length < bytes.size() && header.Length >= in.Position()) {
        const size_t past = bytes.size() - header.Length;
        WritelnWarning("glTF", "The GLB file has {} byte{} past the length of {} bytes that its header gives, not read",
                       past, past == 1 ? "" : "s", header.Length);
        // The new reader starts at 0 again, so the position after the header has to be carried
        // over.
        const size_t position = in.Position();
        in = TByteReader(bytes.substr(0, header.Length));
        in.Seek(position);
    }

    const std::string_view json = ReadChunk(in, header.JSONChunkHeader, JSONChunkType, header.Length);
    // JSON can't be used in part, so here a cut is always an error.
    if (json.size() < header.JSONChunkHeader.ChunkLength)
        throw EGltfInvalidDocument("Invalid GLB document: it ends within its JSON chunk, after {} of its {} bytes",
                                   json.size(), header.JSONChunkHeader.ChunkLength);
    LoadFromText(document, json, TJsonEncoding::UTF8);

    std::optional<std::string_view> data;
    // In a complete file even 1 to 7 leftover bytes must form a chunk header, and fail as one; in
    // a cut file they are ignored.
    if (in.Remaining() >= sizeof(TChunkHeader) || (!cut && !in.AtEnd()))
        data = ReadChunk(in, ReadHeader<TChunkHeader>(in), BinaryChunkType, header.Length);

    // The buffer that has no URI is the one whose bytes the binary chunk holds.
    if (cut && !document.Buffers.empty() && document.Buffers[0].URI.empty()) {
        // Compared with the buffer's own length, not the chunk's: if buffer 0 declares 10 bytes in
        // a chunk of 12, losing the last 2 costs only padding.
        const uint64_t needed = document.Buffers[0].ByteLength;
        if (!data && needed > 0)
            throw EGltfInvalidDocument(
                "Invalid GLB document: it ends before the binary chunk that holds the {} bytes of buffer 0", needed);
        if (data && needed > data->size())
            throw EGltfInvalidDocument(
                "Invalid GLB document: it ends within the binary chunk, which holds {} of the {} bytes of buffer 0",
                data->size(), needed);
    }
    if (cut)
        WritelnWarning("glTF", "The GLB file is damaged: its header gives a length of {} bytes, but it has {}",
                       header.Length, bytes.size());
    // Callers store the chunk in `Buffers[0]` without a check, so it must exist whenever data is
    // returned.
    if (data && document.Buffers.empty())
        document.Buffers.emplace_back();
    return data;
}

bool IsBinary(std::string_view bytes)
{
    return TByteReader(bytes).Read<uint32_t>() == GLBMagic;
}

uint64_t PaddedSize(std::string_view chunk)
{
    return AlignTo4(chunk.size());
}

void WritePadded(TOutputStream& out, std::string_view chunk, char padding)
{
    out.Write(chunk);
    out.Write(std::string(PaddedSize(chunk) - chunk.size(), padding));
}

} // namespace

TDocument LoadDocument(std::string bytes, std::string_view baseUrl)
{
    TDocument document;
    // Set before loading, since the JSON reader also loads the sources that URIs name.
    document.RootPath = baseUrl;
    if (!IsBinary(bytes)) {
        LoadFromText(document, bytes, TJsonEncoding::AutomaticDetection);
    } else if (const auto data = LoadFromBinary(document, bytes)) {
        // The chunk is nearly the whole file, so the buffer takes over the file's memory.
        const size_t start = data->data() - bytes.data();
        // `data` points into `bytes`, so its offset is taken first. Cutting the tail before the
        // front leaves only the chunk itself to be moved.
        bytes.resize(start + data->size());
        bytes.erase(0, start);
        document.Buffers[0].Data = std::move(bytes);
    }
    return document;
}

TDocument LoadDocumentInPlace(std::string_view bytes, std::string_view baseUrl)
{
    TDocument document;
    document.RootPath = baseUrl;
    if (!IsBinary(bytes))
        LoadFromText(document, bytes, TJsonEncoding::AutomaticDetection);
    else if (const auto data = LoadFromBinary(document, bytes))
        document.Buffers[0].InPlace = *data;
    return document;
}

void SaveToBinary(const TDocument& document, TOutputStream& out)
{
    const std::string json = SaveToJSON(document, false);
    const std::string_view data = document.Buffers.empty() ? std::string_view() : document.Buffers[0].Data;

    // With 101 bytes of JSON and 10 of data: 20 + 104 + 8 + 12 = 144. Without data the binary
    // chunk is omitted, header included.
    const uint64_t length =
        sizeof(TGLBHeader) + PaddedSize(json) + (data.empty() ? 0 : sizeof(TChunkHeader) + PaddedSize(data));
    // Past this check the casts below lose nothing, as each part is smaller than the total.
    if (length > std::numeric_limits<uint32_t>::max())
        throw EGltf("The model needs {} bytes, which is more than a GLB file can hold", length);

    out.WriteLE(TGLBHeader{GLBMagic, GLBVersion, uint32_t(length), {uint32_t(PaddedSize(json)), JSONChunkType}});
    // Chunk lengths include the padding, so the JSON is filled up with spaces, which a parser
    // skips.
    WritePadded(out, json, ' ');
    if (!data.empty()) {
        out.WriteLE(TChunkHeader{uint32_t(PaddedSize(data)), BinaryChunkType});
        WritePadded(out, data, '\0');
    }
}

} // namespace tarn::TGltf
