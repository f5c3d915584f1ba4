#pragma once

#include "formats/ifc/IfcFile.h"

#include <memory>

namespace tarn {

class TJsonDocument;

/// The model of an ifcJSON document: an object with a "data" array of entities, or a bare IfcProject object.
/// Members that name no attribute are skipped; unknown types and values of the wrong shape are skipped with a
/// warning. Throws EInvalidIfc for a document that holds no model, and for a value that cannot be converted.
///
/// Inverse attributes (IsDecomposedBy, ContainsElements…) are only what the document gives for them.
std::unique_ptr<TIfcFile> IfcJsonLoad(const TJsonDocument& json);

} // namespace tarn
