#pragma once

#include <memory>
#include <vector>

namespace tarn {

class TX3DExport;
class TX3DImport;
class TX3DPrototypeBase;
class TX3DRoute;

/// The statements inside a node, or at the top level of a file, that are neither fields nor nodes.
struct TNodeStatements {
    std::vector<std::shared_ptr<TX3DPrototypeBase>> Prototypes;
    std::vector<std::shared_ptr<TX3DRoute>> Routes;
    std::vector<std::shared_ptr<TX3DImport>> Imports;
    std::vector<std::shared_ptr<TX3DExport>> Exports;
};

} // namespace tarn
