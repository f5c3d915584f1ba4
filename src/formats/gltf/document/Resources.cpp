/*
 * Brings in the bytes that a document refers to and hands out ranges of them. A URI either holds
 * the data itself and is decoded, or is downloaded relative to RootPath, which must therefore be
 * set before loading. BufferViewData needs the buffers to be loaded, and SetEmbeddedResourceData
 * goes the other way, from bytes to a URI.
 */
#include "formats/gltf/document/Resources.h"

#include "base/stream/Base64.h"
#include "base/text/CharSet.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"

#include <algorithm>

namespace tarn::TGltf {
namespace {

constexpr std::string_view DataProtocol = "data:";
constexpr std::string_view Base64Marker = ";base64,";

/// The decoder skips what it does not know, which would shift all the numbers that follow in a buffer.
bool IsWellFormedBase64(std::string_view text)
{
    static constexpr TCharSet Alphabet = AsciiLetters + DecimalDigits + '+' + '/';
    if (text.size() % 4 != 0)
        return false;

    // At most two padding signs are removed: "QUI=" is tested as "QUI", and a '=' further in
    // fails.
    text.remove_suffix(text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0);
    return std::ranges::all_of(text, [](char c) { return Alphabet.Contains(c); });
}

// A missing marker or a malformed payload gives an empty string, not an exception.
std::string DataUriBytes(std::string_view uri)
{
    const size_t marker = uri.find(Base64Marker);
    if (marker == std::string_view::npos)
        return {};

    const std::string_view payload = uri.substr(marker + Base64Marker.size());
    return IsWellFormedBase64(payload) ? DecodeBase64(payload) : std::string();
}

} // namespace

std::string LoadURISource(const TDocument& document, std::string_view uri)
{
    if (Trim(uri).empty())
        return {};
    if (uri.size() > DataProtocol.size() && uri.starts_with(DataProtocol))
        return DataUriBytes(uri);
    return Download(CombineUri(document.RootPath, uri));
}

void LoadURISources(TDocument& document)
{
    // A buffer without a URI gets empty Data, so bytes from another source must be set after this.
    for (TBuffer& buffer : document.Buffers)
        buffer.Data = LoadURISource(document, buffer.URI);
}

std::string_view BufferViewData(const TDocument& document, TIndex bufferView)
{
    const TBufferView* view = Find(document.BufferViews, bufferView);
    if (!view)
        throw EReadError("I/O error: /bufferViews/{} is not there, as there are {} buffer views", bufferView,
                         document.BufferViews.size());
    const TBuffer* buffer = Find(document.Buffers, view->Buffer);
    if (!buffer)
        throw EReadError("I/O error: /bufferViews/{}/buffer is {}, but there are {} buffers", bufferView, view->Buffer,
                         document.Buffers.size());

    const std::string_view bytes = buffer->Bytes();
    // Subtracting after the offset test avoids a sum that could wrap. With 10 bytes, offset 8 and
    // length 4 fail, as only 2 remain.
    if (view->ByteOffset <= bytes.size() && view->ByteLength <= bytes.size() - view->ByteOffset)
        return bytes.substr(view->ByteOffset, view->ByteLength);
    if (buffer->HasNoData())
        throw EGltfMissingData("Invalid document: /bufferViews/{} reads /buffers/{}, which has no data, as it has no "
                               "\"uri\"",
                               bufferView, view->Buffer);
    throw EReadError("I/O error: /bufferViews/{} has {} bytes from byte {} of /buffers/{}, which holds {} bytes",
                     bufferView, view->ByteLength, view->ByteOffset, view->Buffer, bytes.size());
}

// Replaces any earlier URI; Data and ByteLength stay as they are.
void SetEmbeddedResourceData(TBuffer& buffer)
{
    buffer.URI = "data:application/octet-stream;base64," + EncodeBase64(buffer.Data);
}

} // namespace tarn::TGltf
