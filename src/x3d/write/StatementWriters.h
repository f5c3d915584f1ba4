#pragma once

#include <string>
#include <string_view>

// Each of these writes whole lines in the writer's encoding.

namespace tarn {

class TX3DExport;
class TX3DFieldOrEvent;
class TX3DImport;
class TX3DNode;
class TX3DPrototypeBase;
class TX3DRoute;
class TX3DWriterNames;

/// A field or event with its access kind and type. A value is written even when it is the default.
void WriteDeclaration(const TX3DFieldOrEvent& member, TX3DWriterNames& writer, bool withValue);

void SaveToStream(const TX3DPrototypeBase& prototype, TX3DWriterNames& writer);
void SaveToStream(const TX3DImport& statement, TX3DWriterNames& writer);

/// Waits for the end of the scope when the file has no name for one of its nodes yet.
void SaveToStream(const TX3DRoute& route, TX3DWriterNames& writer);
/// Skipped, with a warning, when its node has no name.
void SaveToStream(const TX3DExport& statement, TX3DWriterNames& writer);

/// The content of a file or the body of a prototype, and then the routes that had to wait. One whose node still has no
/// name is skipped with a warning.
void WriteNameScope(TX3DNode& node, TX3DWriterNames& writer);

/// The name of a node as the quoted value of an attribute.
std::string NodeNameToXml(std::string_view name);
/// The same for the name of a field, an event or a prototype.
std::string MemberNameToXml(std::string_view name);

} // namespace tarn
