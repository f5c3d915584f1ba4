#pragma once

#include "x3d/graph/NodePtr.h"

#include <string>
#include <string_view>

// The way of every model into and out of the program, whatever its format. The options may be null.

namespace tarn {

class TOutputStream;
class TTarnSceneLoadOptions;
class TTarnSceneSaveOptions;
class TX3DRootNode;

/// Reads the model in the format of the URL's MIME type, and makes its node names unique. Throws when it cannot be
/// read. A URL with "@counter(N)" is read as by `LoadSequenceUsingCounter`.
TNodePtr<TX3DRootNode> LoadNode(std::string_view url, const TTarnSceneLoadOptions* options = nullptr);

/// The same from the bytes of a file. Relative URLs in it are resolved against `baseUrl`.
TNodePtr<TX3DRootNode> LoadNode(std::string bytes, std::string_view baseUrl, std::string_view mimeType,
                                const TTarnSceneLoadOptions* options = nullptr);

/// Reads the numbered files that a URL with "@counter(N)" stands for, from 0 or 1 on, as the frames of one animation.
TNodePtr<TX3DRootNode> LoadSequenceUsingCounter(std::string_view url, const TTarnSceneLoadOptions* options = nullptr);

/// Writes in the format of the URL's MIME type. A save that fails leaves an existing file as it was. The X3D writers
/// record in the root the version, profile and meta data that they write.
void SaveNode(TX3DRootNode& root, std::string_view url, const TTarnSceneSaveOptions* options = nullptr);

/// The same into a stream, which the caller closes.
void SaveNode(TX3DRootNode& root, TOutputStream& out, std::string_view mimeType,
              const TTarnSceneSaveOptions* options = nullptr);

} // namespace tarn
