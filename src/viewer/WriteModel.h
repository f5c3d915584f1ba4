#pragma once

#include "x3d/graph/NodePtr.h"
#include "x3d/io/Encoding.h"

#include <exception>
#include <string>
#include <string_view>

namespace tarn {

class TX3DRootNode;

/// Reads the model, saying first of a local file that is missing or a folder that it cannot be read.
TNodePtr<TX3DRootNode> LoadModel(std::string_view url);

/// Reads the model and writes it to standard output as X3D. Throws when either fails, naming the model as `name`. For
/// a process that ends soon after: the graph is not freed.
void WriteModel(std::string_view url, std::string_view name, TX3DEncoding encoding);

/// What the user reads of a model that cannot be read, whether it was to be shown, converted or drawn; `name` is the
/// model as the user knows it.
std::string LoadErrorText(std::string_view name, const std::exception& error);
/// What the user reads of a model that cannot be saved, whether by Save As or converted; `output` says where it went.
std::string SaveErrorText(std::string_view output, const std::exception& error);

/// The name that Save As proposes: the model's own when its format can be written, else the same with ".x3d".
std::string ProposedSaveUrl(std::string_view modelUrl);

/// Writes the graph in the format of the URL's extension, saying which model it came from. A format that cannot be
/// written is refused before the file is touched.
void SaveModel(TX3DRootNode& root, std::string_view url, std::string_view sourceUrl);

} // namespace tarn
