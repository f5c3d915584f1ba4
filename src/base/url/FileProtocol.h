#pragma once

#include "base/os/MappedFile.h"
#include "base/url/Protocols.h"

namespace tarn {

/// The handlers of "file" URLs and of plain file names.
TRegisteredProtocol FileProtocol();

/// The file that the protocol reads for the URL, mapped; null for another protocol, and where the file is not mapped
/// (see TMappedFile::Open), which reading it then tells why.
std::optional<TMappedFile> MapFileOfUrl(const TRegisteredProtocol& protocol, std::string_view url, size_t minimumSize);

} // namespace tarn
