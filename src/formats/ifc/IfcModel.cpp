/*
 * Builds and edits IFC entities in a TIfcFile and reads a few facts back, keeping no state of its
 * own between calls. The shape functions need a context, so SetupModelContext or a lookup with
 * ModelContext comes before them. Mesh, polyline, line and box shapes all end in AddBody, the box
 * by way of the mesh. The placement functions work on one chain, from product to LocalPlacement to
 * Axis2Placement3D to CartesianPoint, which GetProductTransform reads back through
 * PlacementTransform.
 */
#include "formats/ifc/IfcModel.h"

#include "base/Log.h"
#include "formats/ifc/IfcPlacement.h"
#include "x3d/nodes/grouping/TransformNode.h"

#include <unordered_set>

namespace tarn {

using enum TIfcAttributeId;

// Makes a new entity at each call, even for coordinates that the file already holds, so that
// setting one point later does not move what was built with another.
TIfcEntity& NewCartesianPoint(TIfcFile& file, const TVector3& coordinates)
{
    TIfcEntity& point = file.Add(TIfcClassId::CartesianPoint);
    point.Set(CartesianPoint_Coordinates, coordinates);
    return point;
}

// Stores the ratios as given, without scaling them to length 1; NormalizedDirection does that when
// an axis is read.
TIfcEntity& NewDirection(TIfcFile& file, const TVector3& ratios)
{
    TIfcEntity& direction = file.Add(TIfcClassId::Direction);
    direction.Set(Direction_DirectionRatios, ratios);
    return direction;
}

// Makes a new relation for each call: a parent given three children this way has three relations
// of one child each. Their order matters to BestContainer, which follows the first that leads to a
// spatial element.
void AddIsDecomposedBy(TIfcFile& file, TIfcEntity& parent, TIfcEntity& child)
{
    TIfcEntity& relation = file.Add(TIfcClassId::RelAggregates);
    relation.Set(RelAggregates_RelatingObject, &parent);
    relation.Append(RelAggregates_RelatedObjects, &child);
    parent.Append(ObjectDefinition_IsDecomposedBy, &relation);
    child.Append(ObjectDefinition_Decomposes, &relation);
}

// Reuses a relation only if it is the sole one, has the right class and points back at this
// spatial element. With none, or with two, a new one is made and linked from both sides before the
// element goes in.
void AddContainedElement(TIfcFile& file, TIfcEntity& spatial, TIfcEntity& element)
{
    const auto relations = spatial.References(SpatialElement_ContainsElements);
    TIfcEntity* relation = nullptr;
    if (relations.size() == 1 && relations.front()->IsA(TIfcClassId::RelContainedInSpatialStructure) &&
        relations.front()->Reference(RelContainedInSpatialStructure_RelatingStructure) == &spatial)
        relation = relations.front();
    if (!relation) {
        relation = &file.Add(TIfcClassId::RelContainedInSpatialStructure);
        relation->Set(RelContainedInSpatialStructure_RelatingStructure, &spatial);
        spatial.Append(SpatialElement_ContainsElements, relation);
    }
    relation->Append(RelContainedInSpatialStructure_RelatedElements, &element);
    element.Append(Element_ContainedInStructure, relation);
}

// Filters by class because such a relation may also list products that are no elements, for
// example annotations.
std::vector<TIfcEntity*> GetContainedElements(const TIfcEntity& spatial)
{
    std::vector<TIfcEntity*> elements;
    for (const TIfcEntity* relation : spatial.References(SpatialElement_ContainsElements))
        for (TIfcEntity* element : relation->References(RelContainedInSpatialStructure_RelatedElements))
            if (element->IsA(TIfcClassId::Element))
                elements.push_back(element);
    return elements;
}

// The order of the arguments is kept in the model: the first element finds the relation in its
// ConnectedTo, the second in its ConnectedFrom.
void AddConnected(TIfcFile& file, TIfcEntity& element, TIfcEntity& connected)
{
    TIfcEntity& relation = file.Add(TIfcClassId::RelConnectsElements);
    relation.Set(RelConnectsElements_RelatingElement, &element);
    relation.Set(RelConnectsElements_RelatedElement, &connected);
    element.Append(Element_ConnectedTo, &relation);
    connected.Append(Element_ConnectedFrom, &relation);
}

// The opening has to be of a class with the VoidsElements inverse, a FeatureElementSubtraction,
// because the relation is entered there as well.
void AddOpening(TIfcFile& file, TIfcEntity& element, TIfcEntity& opening)
{
    TIfcEntity& relation = file.Add(TIfcClassId::RelVoidsElement);
    relation.Set(RelVoidsElement_RelatingBuildingElement, &element);
    relation.Set(RelVoidsElement_RelatedOpeningElement, &opening);
    element.Append(Element_HasOpenings, &relation);
    opening.Append(FeatureElementSubtraction_VoidsElements, &relation);
}

// Makes a new assignment at each call and sets it on the project, in place of any that was there.
void SetupUnits(TIfcFile& file, TIfcEntity& project)
{
    struct TUnitRow {
        std::string_view Type;
        std::string_view Name;
        int LengthExponent;
    };
    // The exponent is the power of length in the unit: a square metre is length times length, so
    // 2, while a radian has no length in it, so 0.
    constexpr TUnitRow units[] = {
        {"PlaneAngleUnit", "Radian", 0},
        {"LengthUnit", "Metre", 1},
        {"AreaUnit", "Square_Metre", 2},
        {"VolumeUnit", "Cubic_Metre", 3},
    };
    const TIfcSchema& schema = TIfcSchema::Get();
    TIfcEntity& assignment = file.Add(TIfcClassId::UnitAssignment);
    for (const TUnitRow& row : units) {
        TIfcEntity& exponents = file.Add(TIfcClassId::DimensionalExponents);
        exponents.Set(DimensionalExponents_LengthExponent, int64_t{row.LengthExponent});
        TIfcEntity& unit = file.Add(TIfcClassId::SIUnit);
        unit.Set(NamedUnit_Dimensions, &exponents);
        // The lookup ignores case, but its result is dereferenced unchecked, so each Type and Name
        // in the table above must be a value of its enumeration in the schema.
        unit.SetEnumeration(NamedUnit_UnitType, *schema.FindEnumerationValue(TIfcEnumerationId::UnitEnum, row.Type));
        unit.SetEnumeration(SIUnit_Name, *schema.FindEnumerationValue(TIfcEnumerationId::SIUnitName, row.Name));
        assignment.Append(UnitAssignment_Units, &unit);
    }
    project.Set(Context_UnitsInContext, &assignment);
}

namespace {

// Both the type and the dimension must match: a "Model" context of 2 dimensions is passed over,
// and the search goes on to the next.
TIfcEntity* FindContext(const TIfcEntity& project, std::string_view type, int64_t dimensions)
{
    for (TIfcEntity* context : project.References(Context_RepresentationContexts))
        if (context->IsA(TIfcClassId::GeometricRepresentationContext) &&
            context->Text(RepresentationContext_ContextType) == type &&
            context->Integer(GeometricRepresentationContext_CoordinateSpaceDimension) == dimensions)
            return context;
    return nullptr;
}

} // namespace

TIfcEntity* ModelContext(const TIfcEntity& project)
{
    return FindContext(project, "Model", 3);
}

TIfcEntity* PlanContext(const TIfcEntity& project)
{
    return FindContext(project, "Plan", 2);
}

// Goes down one branch only and never compares depths: from a project with a site, a building and
// two storeys it returns the first storey, even if another branch reaches deeper.
TIfcEntity* BestContainer(const TIfcEntity& project)
{
    const auto firstSpatialPart = [](const TIfcEntity& object) -> TIfcEntity* {
        for (const TIfcEntity* relation : object.References(ObjectDefinition_IsDecomposedBy))
            if (relation->IsA(TIfcClassId::RelAggregates))
                for (TIfcEntity* part : relation->References(RelAggregates_RelatedObjects))
                    if (part->IsA(TIfcClassId::SpatialElement))
                        return part;
        return nullptr;
    };
    // A model that aggregates a spatial element into itself, through others, has no deepest one: the walk stops
    // where it comes back.
    std::unordered_set<const TIfcEntity*> passed{&project};
    TIfcEntity* best = nullptr;
    // The insertion fails for an object already passed, which ends the walk. If A holds B and B
    // holds A, the parts taken are A, then B, and B is returned.
    for (TIfcEntity* part = firstSpatialPart(project); part && passed.insert(part).second;
         part = firstSpatialPart(*part))
        best = part;
    return best;
}

// An existing context is returned unchanged. A new one gets the very type and dimension that
// ModelContext looks for, so a second call finds it instead of adding another.
TIfcEntity& SetupModelContext(TIfcFile& file, TIfcEntity& project)
{
    if (TIfcEntity* existing = ModelContext(project))
        return *existing;
    TIfcEntity& placement = file.Add(TIfcClassId::Axis2Placement3D);
    placement.Set(Placement_Location, &NewCartesianPoint(file, {0, 0, 0}));
    placement.Set(Axis2Placement3D_Axis, &NewDirection(file, {0, 0, 1}));
    placement.Set(Axis2Placement3D_RefDirection, &NewDirection(file, {1, 0, 0}));

    TIfcEntity& context = file.Add(TIfcClassId::GeometricRepresentationContext);
    context.Set(RepresentationContext_ContextType, std::string("Model"));
    context.Set(GeometricRepresentationContext_CoordinateSpaceDimension, int64_t{3});
    context.Set(GeometricRepresentationContext_Precision, 0.0001f);
    context.Set(GeometricRepresentationContext_WorldCoordinateSystem, &placement);
    project.Append(Context_RepresentationContexts, &context);
    return context;
}

namespace {

/// A "Body" shape representation of the product, of this type, to be given its items.
TIfcEntity& AddBody(TIfcFile& file, TIfcEntity& product, TIfcEntity& context, std::string_view type)
{
    TIfcEntity& shape = file.Add(TIfcClassId::ShapeRepresentation);
    shape.Set(Representation_RepresentationIdentifier, std::string("Body"));
    shape.Set(Representation_RepresentationType, std::string(type));
    shape.Set(Representation_ContextOfItems, &context);

    // All representations of a product share one ProductDefinitionShape: a mesh added first and
    // lines added later become two entries in its list.
    TIfcEntity* productShape = product.Reference(Product_Representation);
    if (!productShape) {
        productShape = &file.Add(TIfcClassId::ProductDefinitionShape);
        product.Set(Product_Representation, productShape);
    }
    productShape->Append(ProductRepresentation_Representations, &shape);
    context.Append(RepresentationContext_RepresentationsInContext, &shape);
    shape.Append(Representation_OfProductRepresentation, productShape);
    return shape;
}

// Each point becomes an entity of its own, repeated ones included; a closed line must therefore be
// given its first point again at the end.
TIfcEntity& NewPolyline(TIfcFile& file, std::span<const TVector3> points)
{
    TIfcEntity& polyline = file.Add(TIfcClassId::Polyline);
    auto& items = polyline.Edit<std::vector<TIfcEntity*>>(Polyline_Points);
    for (const TVector3& point : points)
        items.push_back(&NewCartesianPoint(file, point));
    return polyline;
}

} // namespace

// Every index that is not negative must be a position in the coordinates; nothing here checks it.
// The representation is added even if no face is left.
void AddMeshRepresentation(TIfcFile& file, TIfcEntity& product, TIfcEntity& context,
                           std::span<const TVector3> coordinates, std::span<const int32_t> indexes, bool solid)
{
    TIfcEntity& faceSet = file.Add(TIfcClassId::PolygonalFaceSet);
    TIfcEntity& points = file.Add(TIfcClassId::CartesianPointList3D);
    points.Set(CartesianPointList3D_CoordList, std::vector<TVector3>(coordinates.begin(), coordinates.end()));
    faceSet.Set(TessellatedFaceSet_Coordinates, &points);
    faceSet.Set(PolygonalFaceSet_Closed, solid);

    auto& faces = faceSet.Edit<std::vector<TIfcEntity*>>(PolygonalFaceSet_Faces);
    // Each pass takes one run of indexes up to a negative one or the end. For 0, 1, 2, -1, 2, 3, 0
    // the runs are positions 0 to 2 and 4 to 6, so the last face needs no closing -1. Two
    // negatives in a row give an empty run, which is skipped without a warning.
    for (size_t begin = 0; begin < indexes.size();) {
        size_t end = begin;
        while (end < indexes.size() && indexes[end] >= 0)
            ++end;
        if (end - begin >= 3) {
            // A mesh makes very many faces: each gets its memory at once, where growing would allocate it again.
            TIfcEntity& face = file.Add(TIfcClassId::IndexedPolygonalFace);
            face.Reserve(2);
            std::vector<TIfcInteger> faceIndexes(indexes.begin() + begin, indexes.begin() + end);
            // IFC counts the points of the list from 1, so 0, 1, 2 is stored as 1, 2, 3.
            for (TIfcInteger& index : faceIndexes)
                ++index;
            face.Set(IndexedPolygonalFace_CoordIndex, std::move(faceIndexes));
            face.Set(IndexedPolygonalFace_ToFaceSet, std::vector<TIfcEntity*>{&faceSet});
            faces.push_back(&face);
        } else if (end > begin) {
            WritelnWarning("IFC", "Degenerate face with less than 3 vertices");
        }
        // Steps over the negative index. After a last face without one, this lies one past the
        // size, which the loop condition still stops.
        begin = end + 1;
    }
    AddBody(file, product, context, "Tessellation").Append(Representation_Items, &faceSet);
}

void AddPolylineRepresentation(TIfcFile& file, TIfcEntity& product, TIfcEntity& context,
                               std::span<const TVector3> coordinates)
{
    AddBody(file, product, context, "Curve3D").Append(Representation_Items, &NewPolyline(file, coordinates));
}

void AddLinesRepresentation(TIfcFile& file, TIfcEntity& product, TIfcEntity& context,
                            std::span<const TVector3> coordinates)
{
    TIfcEntity& shape = AddBody(file, product, context, "Curve3D");
    // Written as i + 1 < size because size - 1 would wrap around for an empty span. With 5 points,
    // i takes 0 and 2, giving two lines.
    for (size_t i = 0; i + 1 < coordinates.size(); i += 2)
        shape.Append(Representation_Items, &NewPolyline(file, coordinates.subspan(i, 2)));
}

void AddBoxRepresentation(TIfcFile& file, TIfcEntity& product, TIfcEntity& context, const TBox3D& box)
{
    std::vector<TVector3> corners;
    corners.reserve(8);
    // The bits of i choose the side: 1 for X, 2 for Y, 4 for Z. Corner 5 is 4 + 1, so it has the
    // largest X and Z and the smallest Y.
    for (int i = 0; i < 8; ++i)
        corners.push_back(
            {i & 1 ? box.Max().X : box.Min().X, i & 2 ? box.Max().Y : box.Min().Y, i & 4 ? box.Max().Z : box.Min().Z});
    // The corners of each face run counterclockwise seen from outside, so the normals point
    // outwards. A new order of the corners above needs new indexes here: 2, 3, 1, 0 is the face of
    // smallest Z.
    constexpr int32_t faces[] = {2, 3, 1, 0, -1, 3, 7, 5, 1, -1, 7, 6, 4, 5, -1,
                                 6, 2, 0, 4, -1, 6, 7, 3, 2, -1, 1, 5, 4, 0};
    AddMeshRepresentation(file, product, context, corners, faces, true);
}

// The translation is relative to whatever the placement itself is relative to, and it replaces the
// earlier one instead of adding to it.
void SetProductTranslation(TIfcFile& file, TIfcEntity& product, const TVector3& translation)
{
    TIfcEntity* placement = product.Reference(Product_ObjectPlacement, TIfcClassId::LocalPlacement);
    if (!placement) {
        placement = &file.Add(TIfcClassId::LocalPlacement);
        placement->Append(ObjectPlacement_PlacesObject, &product);
        product.Set(Product_ObjectPlacement, placement);
    }
    TIfcEntity* relative = placement->Reference(LocalPlacement_RelativePlacement, TIfcClassId::Axis2Placement3D);
    if (!relative) {
        relative = &file.Add(TIfcClassId::Axis2Placement3D);
        placement->Set(LocalPlacement_RelativePlacement, relative);
    }
    TIfcEntity* location = relative->Reference(Placement_Location, TIfcClassId::CartesianPoint);
    if (!location)
        relative->Set(Placement_Location, &NewCartesianPoint(file, translation));
    else
        location->Set(CartesianPoint_Coordinates, translation);

    // Read back only after the location is written, since the node takes its values from the
    // entity. The rotation goes along so that the node agrees with the whole placement.
    if (TTransformNode* shown = file.ShownNode(product)) {
        const TIfcTransform transform = PlacementTransform(*relative);
        shown->FdTranslation.Send(transform.Translation);
        shown->FdRotation.Send(transform.Rotation);
    }
}

namespace {

/// Makes the placement relative to another, or to none, keeping the other's inverse list in step.
void SetPlacementRelTo(TIfcEntity& placement, TIfcEntity* relativeTo)
{
    // The earlier reference must be followed before it is overwritten, as it is the only way to
    // the list to clean up. Setting the same one again removes the entry and appends it, so it is
    // there once.
    if (TIfcEntity* earlier = placement.Reference(ObjectPlacement_PlacementRelTo))
        std::erase(earlier->Edit<std::vector<TIfcEntity*>>(ObjectPlacement_ReferencedByPlacements), &placement);
    placement.Set(ObjectPlacement_PlacementRelTo, relativeTo);
    if (relativeTo)
        relativeTo->Append(ObjectPlacement_ReferencedByPlacements, &placement);
}

} // namespace

// Only the reference changes, not the product's own numbers, so the product may move in the world.
// With translation (1, 0, 0), placed relative to an unrotated product at (5, 0, 0), it ends up at
// (6, 0, 0).
void SetTransformRelativeTo(TIfcFile& file, TIfcEntity& product, TIfcEntity* other)
{
    if (!other || other == &product) {
        if (TIfcEntity* placement = product.Reference(Product_ObjectPlacement, TIfcClassId::LocalPlacement))
            SetPlacementRelTo(*placement, nullptr);
        return;
    }
    const auto placementOf = [&](TIfcEntity& placed) -> TIfcEntity& {
        if (TIfcEntity* existing = placed.Reference(Product_ObjectPlacement))
            return *existing;
        TIfcEntity& placement = file.Add(TIfcClassId::LocalPlacement);
        // An Axis2Placement3D without attributes reads as no move and no turn: PlacementTransform
        // falls back to the origin and the usual axes.
        placement.Set(LocalPlacement_RelativePlacement, &file.Add(TIfcClassId::Axis2Placement3D));
        placed.Set(Product_ObjectPlacement, &placement);
        return placement;
    };
    TIfcEntity& placement = placementOf(product);
    SetPlacementRelTo(placement, &placementOf(*other));
}

// A product without a placement gives the defaults and counts as supported.
TIfcProductTransform GetProductTransform(const TIfcEntity& product)
{
    TIfcProductTransform result;
    const TIfcEntity* placement = product.Reference(Product_ObjectPlacement);
    if (!placement)
        return result;
    if (!placement->IsA(TIfcClassId::LocalPlacement)) {
        result.Supported = false;
        return result;
    }
    const auto placed = placement->References(ObjectPlacement_PlacesObject);
    // A placement whose list of placed objects is empty is accepted too; only a list that leaves
    // this product out is not.
    result.Supported = placed.empty() || std::ranges::find(placed, &product) != placed.end();
    // Any Placement is read here, so a 2D one still yields its translation and rotation, although
    // Supported then becomes false.
    if (const TIfcEntity* relative = placement->Reference(LocalPlacement_RelativePlacement, TIfcClassId::Placement)) {
        const TIfcTransform transform = PlacementTransform(*relative);
        result.Translation = transform.Translation;
        result.Rotation = transform.Rotation;
        result.Supported = result.Supported && relative->IsA(TIfcClassId::Axis2Placement3D);
    }
    return result;
}

} // namespace tarn
