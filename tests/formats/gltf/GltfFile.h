#pragma once

#include "base/stream/Base64.h"
#include "base/stream/ByteOrder.h"
#include "base/stream/OutputStream.h"
#include "formats/Models.h"
#include "formats/gltf/document/Container.h"

namespace tarn {

/// Builds the text of a glTF file. Accessors count in the order of their adding; each has a buffer and a view of its
/// own, with the same index.
class TGltfFile {
public:
    TGltfFile& Floats(std::string_view type, std::vector<float> values, std::string_view moreMembers = {})
    {
        return Add(type, 5126, values.size(), BytesOf(values), moreMembers);
    }

    TGltfFile& Bytes(std::string_view type, std::string_view values)
    {
        return Add(type, 5121, values.size(), values, {});
    }

    /// Float elements in a buffer without a "uri", which thus has no data.
    TGltfFile& Missing(std::string_view type, size_t components)
    {
        return Add(type, 5126, components, std::string(components * sizeof(float), '\0'), {}, false);
    }

    /// `members` are the further ones of the root object.
    std::string Text(std::string_view members) const
    {
        return FormatDot(R"({{"asset":{{"version":"2.0"}},"buffers":[{}],"bufferViews":[{}],"accessors":[{}],{}}})",
                         FBuffers, FViews, FAccessors, members);
    }

    /// With a default scene whose root is node 0.
    TNodePtr<TX3DRootNode> Load(std::string_view members) const
    {
        return LoadModelBytes("model.gltf", SceneText(members));
    }

    /// The same in a binary container, whose chunk holds all the buffers.
    TNodePtr<TX3DRootNode> LoadBinary(std::string_view members) const
    {
        TGltf::TDocument document = TGltf::LoadDocument(SceneText(members), {});
        TGltf::TBuffer chunk;
        for (TGltf::TBufferView& view : document.BufferViews) {
            chunk.Data.resize(TGltf::AlignTo4(chunk.Data.size()));
            view.ByteOffset = chunk.Data.size();
            chunk.Data += document.Buffers.at(view.Buffer).Data;
            view.Buffer = 0;
        }
        chunk.ByteLength = chunk.Data.size();
        document.Buffers = {std::move(chunk)};

        TMemoryStream glb;
        TGltf::SaveToBinary(document, glb);
        return LoadModelBytes("model.glb", glb.TakeContents());
    }

private:
    std::string SceneText(std::string_view members) const
    {
        return Text(R"("scene":0,"scenes":[{"nodes":[0]}],)" + std::string(members));
    }

    TGltfFile& Add(std::string_view type, int componentType, size_t components, std::string_view bytes,
                   std::string_view moreMembers, bool withData = true)
    {
        using TGltf::TAccessor;
        const size_t typeIndex = std::ranges::find(TAccessor::TypeNames, type) - TAccessor::TypeNames.begin();
        const char* comma = FCount == 0 ? "" : ",";

        if (withData)
            FBuffers +=
                FormatDot(R"({}{{"byteLength":{},"uri":"data:;base64,{}"}})", comma, bytes.size(), EncodeBase64(bytes));
        else
            FBuffers += FormatDot(R"({}{{"byteLength":{}}})", comma, bytes.size());
        FViews += FormatDot(R"({}{{"buffer":{},"byteLength":{}}})", comma, FCount, bytes.size());
        FAccessors +=
            FormatDot(R"({}{{"bufferView":{},"componentType":{},"type":"{}","count":{}{}}})", comma, FCount,
                      componentType, type, components / TAccessor::TypeComponentCountTable[typeIndex], moreMembers);
        ++FCount;
        return *this;
    }

    std::string FBuffers, FViews, FAccessors;
    int FCount = 0;
};

} // namespace tarn
