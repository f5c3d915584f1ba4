#pragma once

namespace tarn {

class TX3DNode;

/// Connects the IS clauses in a fresh copy of a prototype's body to the members of `prototypeNode`: fields take its
/// values, and events are joined by internal routes that it owns. A clause that does not fit is a warning.
void ResolveIsClauses(TX3DNode& body, TX3DNode& prototypeNode);

} // namespace tarn
