#include "formats/ifc/X3DToIfc.h"

#include "formats/ExportedTriangles.h"
#include "formats/ifc/IfcModel.h"

namespace tarn {

using enum TIfcAttributeId;

std::unique_ptr<TIfcFile> X3DToIfc(TX3DRootNode& root)
{
    auto file = std::make_unique<TIfcFile>();
    TIfcEntity& project = file->Add(TIfcClassId::Project);
    file->Project = &project;
    SetupUnits(*file, project);
    TIfcEntity& context = SetupModelContext(*file, project);

    TIfcEntity* parent = &project;
    const std::pair<TIfcClassId, std::string_view> levels[] = {{TIfcClassId::Site, "My Site"},
                                                               {TIfcClassId::Building, "My Building"},
                                                               {TIfcClassId::BuildingStorey, "My Building Storey"}};
    for (const auto& [classId, name] : levels) {
        TIfcEntity& level = file->Add(classId);
        level.Set(Root_Name, std::string(name));
        AddIsDecomposedBy(*file, *parent, level);
        parent = &level;
    }

    TIfcEntity& proxy = file->Add(TIfcClassId::BuildingElementProxy);
    const std::vector<TTriangle3> triangles = ActiveTriangles(root);
    std::vector<TVector3> points;
    std::vector<int32_t> indexes;
    points.reserve(3 * triangles.size());
    indexes.reserve(4 * triangles.size());
    for (const TTriangle3& triangle : triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            indexes.push_back(static_cast<int32_t>(points.size()));
            points.push_back(triangle[corner]);
        }
        indexes.push_back(-1);
    }
    // The objects are left without identifiers: a written file gives each one made of all that the model holds and
    // of where the object stands in it, so that the same model gives the same file, and another model other ones.
    AddMeshRepresentation(*file, proxy, context, points, indexes, false);
    AddContainedElement(*file, *parent, proxy);
    return file;
}

} // namespace tarn
