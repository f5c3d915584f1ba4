#pragma once

#include <string>
#include <string_view>

// Each of these writes whole lines in the writer's encoding.

namespace tarn {

class TX3DExport;
class TX3DFieldOrEvent;
class TX3DImport;
class TX3DPrototypeBase;
class TX3DRoute;
class TX3DWriterNames;

/// A field or event with its access kind and type. A value is written even when it is the default.
void WriteDeclaration(const TX3DFieldOrEvent& member, TX3DWriterNames& writer, bool withValue);

void SaveToStream(const TX3DPrototypeBase& prototype, TX3DWriterNames& writer);
void SaveToStream(const TX3DImport& statement, TX3DWriterNames& writer);

/// These two are skipped, with a warning, when the file has no name for their nodes.
void SaveToStream(const TX3DRoute& route, TX3DWriterNames& writer);
void SaveToStream(const TX3DExport& statement, TX3DWriterNames& writer);

/// The name of a node as the quoted value of an attribute.
std::string NodeNameToXml(std::string_view name);

} // namespace tarn
