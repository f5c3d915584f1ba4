#pragma once

#include "base/SaidOnce.h"
#include "formats/ifc/IfcEntity.h"
#include "math/FaceCheck.h"
#include "math/VectorLists.h"
#include "x3d/graph/NodePtr.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tarn {

class TAbstractGeometryNode;
class TAbstractGroupingNode;
class TAppearanceNode;
class TIfcFile;
class TShapeNode;
class TTarnIfcMapping;
class TTransformNode;
class TX3DNode;

/// What one conversion of a model into a graph shares among its steps.
class TIfcConversion {
public:
    /// The items are the file's. The mapping, when given, learns which product each shape shows.
    TIfcConversion(const TIfcFile& file, const std::string& baseUrl, TTarnIfcMapping* mapping = nullptr)
        : FFile(file), FBaseUrl(baseUrl), FMapping(mapping)
    {}

    const std::string& BaseUrl() const { return FBaseUrl; }

    /// The product whose representation the items that follow belong to; null for none.
    void SetProduct(const TIfcEntity* product) { FProduct = product; }
    const TIfcEntity* Product() const { return FProduct; }

    /// The node of a representation item: a Shape, or a Transform or Group holding shapes; null for an item that
    /// cannot be shown. The lit appearance is for surfaces, the unlit one for curves.
    TNodeRef BuildItem(const TIfcEntity& item, TAppearanceNode& lit, TAppearanceNode& unlit);
    /// A Group of the items of an IfcRepresentation.
    TNodeRef BuildItems(const TIfcEntity& representation, TAppearanceNode& lit, TAppearanceNode& unlit);

    /// The 2D outline of an IfcProfileDef or an IfcCurve, appended. `convex` is set false for an outline that may
    /// not be convex.
    void AppendCrossSection(const TIfcEntity& profileOrCurve, TVector2List& outline, bool& convex);

    /// Guards a walk through references against cycles and too deep nesting: `Enter` is false, with a warning, for an
    /// entity that is already on the way to this one.
    bool Enter(const TIfcEntity& entity);
    void Leave(const TIfcEntity& entity) { FOnPath.erase(&entity); }

    /// What was left out of the faces of the file, as they name vertices that their face set does not have.
    TFaceCheck LeftOutFaces() const;

    /// Says, once for each class in the file, that an entity of it is not drawn, naming it as IFC does. `role` tells
    /// what the entity stands for where that is not plain, such as "the swept area of an IfcExtrudedAreaSolid".
    void SayNotDrawn(const TIfcEntity& entity, std::string_view role = {});

    /// The points of a trimmed curve between its trims (IfcCurves.h); empty, said once for each class of basis
    /// curve, where the trims of that curve are not applied and the whole basis curve stands for it.
    std::optional<std::vector<TVector3>> TrimmedCurvePoints(const TIfcEntity& trimmedCurve);

private:
    TNodeRef BuildItemNode(const TIfcEntity& item, TAppearanceNode& lit, TAppearanceNode& unlit);
    TNodePtr<TShapeNode> MakeShape(const TIfcEntity& item, TAbstractGeometryNode& geometry,
                                   TAppearanceNode& appearance);
    TNodeRef BuildTextLiteral(const TIfcEntity& literal, TAppearanceNode& lit);
    void AppendCurveSection(const TIfcEntity& curve, TVector2List& outline, bool& convex);

    const TIfcFile& FFile;
    std::string FBaseUrl;
    TTarnIfcMapping* FMapping;
    const TIfcEntity* FProduct = nullptr;
    std::unordered_set<const TIfcEntity*> FOnPath;
    /// Of each face set, however many times it is shown.
    std::unordered_map<const TIfcEntity*, TFaceCheck> FLeftOutFaces;
    TSaidOnceEach<TIfcClassId> FNotDrawn;
    TSaidOnceEach<TIfcClassId> FUntrimmed;
    /// Radians in the project's plane angle unit, found when first needed.
    std::optional<double> FRadiansPerAngleUnit;
};

/// The BoxAlignment of an IfcTextLiteralWithExtent; empty for a plain IfcTextLiteral.
std::string_view GetBoxAlignment(const TIfcEntity& textLiteral);

/// Slices of a circle of this radius, from 16 to 64: more for larger ones.
int CircleSlices(float radius);

/// Adds "IFC_ClassName" (with the "T": "TIfcWall") and, where not empty, the given text attributes as metadata.
void SetIfcMetadata(TX3DNode& node, const TIfcEntity& entity);

/// Multiplies the main colour of every shape below the node, limits its opacity, and, for wireframe, draws the
/// shapes as lines of that colour. Shapes without a material get an unlit one.
void MaterialAdjust(TX3DNode& node, const TVector3& colourFactor, float opacityLimit, bool wireframe);

} // namespace tarn
