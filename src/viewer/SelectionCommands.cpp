/*
 * Maps menu command numbers to actions on the triangle that the viewer has selected.
 * SelectionCommands hands out a constant table, and each handler in it needs nothing but the
 * viewer. A handler fetches the triangle first, goes from it to its shape, and from there to the
 * geometry node or to the traverse state with the material and lights. It then either edits those
 * nodes or shows a text about them. An edit of geometry can drop the selection, so whatever is
 * needed from the triangle is read before the first change.
 */
#include "base/Errors.h"
#include "base/Guards.h"
#include "base/TypeName.h"
#include "base/text/Format.h"
#include "renderer/Scene.h"
#include "scene/octree/TriangleOctree.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTriangles.h"
#include "scene/spatial/ShapeOctree.h"
#include "viewer/MenuCommands.h"
#include "viewer/NumberPrompts.h"
#include "viewer/Viewer.h"
#include "window/Messages.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/nurbs/CoordinateDoubleNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/texturing/AbstractTextureNode.h"
#include "x3d/nodes/vrml1/IndexedGeometry_1.h"

// The commands of all menus that act on the selected triangle, its shape and its geometry. Without a selection each
// says so; none raises for a node it cannot handle.

namespace tarn {
namespace {

constexpr std::string_view NothingSelected = "Hiçbir şey seçili değil.";

/// Null after saying that nothing is selected.
const TTriangle* SelectedOrSay(TViewer& viewer)
{
    // On null the caller just returns, as the user has already been told.
    const TTriangle* selected = viewer.Selection.Item();
    if (!selected)
        MessageOK(viewer.Window, NothingSelected);
    return selected;
}

/// Edits of geometry by hand are not a sign that the shape is animated.
class TManualGeometryEdit {
public:
    // A counter rather than a flag, so guards may nest: two live guards raise it by 2, and it is
    // back at its old value only once both are gone.
    TManualGeometryEdit() { ++DisableAutoDynamicGeometry; }
    // A copy would lower the counter on destruction without ever having raised it, so copying is
    // ruled out.
    TManualGeometryEdit(const TManualGeometryEdit&) = delete;
    TManualGeometryEdit& operator=(const TManualGeometryEdit&) = delete;
    // Runs on early returns and exceptions too, so the counter cannot stay raised after an edit
    // that failed.
    ~TManualGeometryEdit() { --DisableAutoDynamicGeometry; }
};

void HideSelectedShape(TViewer& viewer)
{
    if (const TTriangle* selected = SelectedOrSay(viewer)) {
        // A VRML 1.0 shape has no Shape node to carry the visibility, so Node() is null and the
        // user gets a message instead.
        if (TAbstractShapeNode* node = selected->InternalShape->Node())
            node->SetVisible(false);
        else
            MessageOK(viewer.Window, "VRML 1.0 şekli gizlenemez.");
    }
}

void RemoveSelectedShape(TViewer& viewer)
{
    // The scene takes the shape itself, so unlike hiding this does not ask for a Shape node.
    if (const TTriangle* selected = SelectedOrSay(viewer))
        viewer.Scene.RemoveShape(*selected->InternalShape);
}

/// The index lists of a geometry whose faces can be removed; null for those it has not.
struct TFaceIndexes {
    // Borrowed from the geometry node, like the other pointers here. FaceIndexes sets this one in
    // each result it returns, so RemoveSelectedFace uses it unchecked.
    TMFLong* Coord = nullptr;
    // Stays null for IndexedTriangleSet, whose single index serves points and texture coordinates
    // alike.
    TMFLong* TexCoord = nullptr;
    /// Faces of a geometry that indexes these too cannot be removed yet.
    std::array<const TMFLong*, 3> Others{};
};

// Tries the known node types in turn and collects their index fields, whatever name the type has
// for them. An empty optional means that the type is none of these, and RemoveSelectedFace then
// names it in its message. Slots of Others that are not filled stay null, which NonEmpty counts as
// empty.
std::optional<TFaceIndexes> FaceIndexes(TAbstractGeometryNode& geometry)
{
    if (auto* faces = dynamic_cast<TIndexedFaceSetNode*>(&geometry))
        return TFaceIndexes{
            &faces->FdCoordIndex, &faces->FdTexCoordIndex, {&faces->FdColorIndex, &faces->FdNormalIndex}};
    if (auto* faces = dynamic_cast<TIndexedFacesOrTrianglesNode_1*>(&geometry))
        return TFaceIndexes{
            &faces->FdCoordIndex, &faces->FdTextureCoordIndex, {&faces->FdMaterialIndex, &faces->FdNormalIndex}};
    if (auto* triangles = dynamic_cast<TIndexedTriangleSetNode*>(&geometry))
        return TFaceIndexes{&triangles->FdIndex};
    return std::nullopt;
}

/// At least one index, and not only the -1 that ends a face.
bool NonEmpty(const TMFLong* field)
{
    if (!field)
        return false;
    const std::vector<int32_t>& items = field->Items();
    // An empty list and {-1} give false, {0, 1, 2, -1} gives true.
    return !items.empty() && !(items.size() == 1 && items[0] == -1);
}

/// Deletes the inclusive range of positions, as far as the list reaches.
void DeleteRange(TMFLong& field, const TFaceIndex& face)
{
    std::vector<int32_t>& items = field.EditItems();
    // IndexBegin must not be -1, which would turn into a huge size_t and be cut to the end of the
    // list; RemoveSelectedFace refuses it beforehand.
    const size_t begin = std::min<size_t>(face.IndexBegin, items.size());
    // For a face from 4 to 7, a list of 8 items loses its last four, a list of 6 loses two, and a
    // list of 3 loses none, since begin is then 3 as well. The lower bound keeps end from falling
    // before begin, and the cast comes before the + 1 so that the sum cannot overflow an int.
    const size_t end = std::clamp<size_t>(size_t(face.IndexEnd) + 1, begin, items.size());
    items.erase(items.begin() + begin, items.begin() + end);
    // The vector was edited in place, so the field has to be told, and only once the items are in
    // their final state.
    field.Changed();
}

void RemoveSelectedFace(TViewer& viewer)
{
    const TTriangle* selected = SelectedOrSay(viewer);
    if (!selected)
        return;
    // A copy, not a reference: the triangle may be gone after the first DeleteRange, and the
    // second still needs the range.
    const TFaceIndex face = selected->Face;
    // A -1 at either end marks a triangle without a face range.
    if (face.IndexBegin == -1 || face.IndexEnd == -1)
        return MessageOK(viewer.Window,
                         "The selected triangle is not part of IndexedFaceSet or IndexedTriangleSet node.");

    // The edit has to reach the original node, as the shape may be rendered through a geometry of
    // another type.
    TAbstractGeometryNode& geometry = selected->InternalShape->OriginalGeometry();
    const std::optional<TFaceIndexes> indexes = FaceIndexes(geometry);
    if (!indexes)
        return MessageOK(viewer.Window, FormatDot("Cannot remove faces from \"{}\" node.", geometry.X3DType()));
    // Cutting the coordinate indexes alone would shift these lists against them. All checks come
    // before the first deletion, so a geometry that is refused stays untouched.
    if (std::ranges::any_of(indexes->Others, NonEmpty))
        return MessageOK(viewer.Window, "Removing faces from a geometry node with colorIndex, materialIndex or "
                                        "normalIndex not implemented yet.");

    // The change of geometry drops the selection, which the triangle belongs to.
    const TManualGeometryEdit edit;
    // The same positions are cut from both lists, because the texture index of a corner stands at
    // the same place as its coordinate index. If the texture list is shorter or empty, the
    // clamping in DeleteRange takes care of it.
    DeleteRange(*indexes->Coord, face);
    if (indexes->TexCoord)
        DeleteRange(*indexes->TexCoord, face);
}

// Works on all points of the geometry node, not only on those of the selected triangle. The checks
// come before the question, so the user is not asked for a distance that could not be used.
void MergeCloseVertexes(TViewer& viewer)
{
    const TTriangle* selected = SelectedOrSay(viewer);
    if (!selected)
        return;
    TShape& shape = *selected->InternalShape;
    // Two cases are told apart below: an empty optional for geometry that has no coordinate field
    // at all, and a null Field for one whose field is empty.
    const std::optional<TCoordinates> coordinates = shape.OriginalGeometry().InternalCoord(shape.OriginalState());
    if (!coordinates)
        return MessageOK(viewer.Window, "Selected geometry node doesn't have a coordinate field. Nothing to merge.");
    if (!coordinates->Field)
        return MessageOK(viewer.Window, "Selected geometry node's has an empty coordinate field. Nothing to merge.");
    // Its points are a copy of the double ones, which alone are saved.
    const TSFNode* coordField = shape.OriginalGeometry().CoordField();
    // Geometry that gives no coordField passes this check, as its points were already found above.
    if (coordField && coordField->Value() && coordField->Value()->Is<TCoordinateDoubleNode>())
        return MessageOK(viewer.Window, "Selected geometry node's points are double-precision. Nothing to merge.");

    TMFVec3f& field = *coordinates->Field;
    const std::optional<double> distance = MessageInputQuery(
        viewer.Window, "Birleştirme mesafesini girin. Bundan daha yakın köşeler tam olarak eşitlenir.", 0.01, "0.01",
        {}, TurkishNumbersExcept(RefusedSize));
    // Without a number from the prompt the command ends before any point is touched.
    if (!distance)
        return;
    uint32_t merged = 0;
    {
        // The guard has a block of its own, so the counter is lowered again before the message
        // below is shown.
        const TManualGeometryEdit edit;
        // Written with its namespace to tell it from this command, which has the same name but
        // takes a viewer.
        merged = tarn::MergeCloseVertexes(field.EditItems(), static_cast<float>(*distance));
        // With nothing merged the points are as before, so no change is reported.
        if (merged != 0)
            field.Changed();
    }
    MessageOK(viewer.Window, FormatDot("{} köşe birleştirildi.", merged));
}

/// The material of the selection whose colour the user may change; null after saying why there is none.
TMaterialInfo* EditedMaterial(TViewer& viewer)
{
    const TTriangle* selected = SelectedOrSay(viewer);
    if (!selected)
        return nullptr;
    const TX3DGraphTraverseState& state = TriangleState(*selected);
    // Without a ShapeNode the material comes from the state itself, so only a Shape that lacks an
    // Appearance or a Material is turned away here.
    if (state.ShapeNode && (!state.ShapeNode->Appearance() || !state.ShapeNode->Appearance()->Material())) {
        MessageOK(viewer.Window, "Bu şekle malzeme atanmamış. \"Varsayılan ... Malzemeye Sıfırla\" menü öğelerinden "
                                 "biriyle yeni malzeme oluşturun.");
        return nullptr;
    }
    TMaterialInfo* material = state.MaterialInfo();
    // A Shape without a material was handled above, so a null here breaks an assumption of the
    // code and is not something to tell the user.
    if (!material)
        throw EInternalError("Appearance.Material <> nil, so MaterialInfo should not be nil");
    return material;
}

// Getter and setter are template arguments, so each colour gets a plain function that fits the
// command table. The dialog starts from the present colour, and if it returns none the material is
// left alone.
template <TTarnColorRGB (TMaterialInfo::*Get)() const, void (TMaterialInfo::*Set)(const TTarnColorRGB&)>
void ChangeMaterialColor(TViewer& viewer)
{
    if (TMaterialInfo* material = EditedMaterial(viewer))
        if (const std::optional<TTarnColorRGB> color = viewer.Window.ColorDialog((material->*Get)()))
            (material->*Set)(*color);
}

// Puts a new node of the given type in place of the whole material, so nothing that was set on the
// old one carries over.
template <class TNewMaterial>
void ResetMaterial(TViewer& viewer)
{
    const TTriangle* selected = SelectedOrSay(viewer);
    if (!selected)
        return;
    TAbstractShapeNode* shape = TriangleState(*selected).ShapeNode;
    if (!shape)
        return MessageOK(viewer.Window, "Seçili Shape düğümü yok.");
    // A material needs an Appearance to hang on. An existing one is kept, with whatever else it
    // holds.
    if (!shape->Appearance())
        shape->SetAppearance(MakeNode<TAppearanceNode>());
    shape->Appearance()->SetMaterial(MakeNode<TNewMaterial>());
}

// A geometry near the root lacks some of the ancestors that SelectedShowInformation names; those
// appear as "" in its text.
std::string NiceNameOrEmpty(const TX3DNode* node)
{
    return node ? node->NiceName() : std::string();
}

/// On one line, to read within a sentence.
std::string TriangleText(const TTriangle3& triangle)
{
    return FormatDot("({}), ({}), ({})", triangle[0].ToString(), triangle[1].ToString(), triangle[2].ToString());
}

void SelectedShowInformation(TViewer& viewer)
{
    const TTriangle* selected = viewer.Selection.Item();
    if (!selected)
        return MessageReport(viewer, std::string(NothingSelected));
    TShape& shape = *selected->InternalShape;
    std::string text = FormatDot(
        "Selected point {} from triangle\r\n{}.\r\n\r\nThis triangle is part of the geometry node named \"{}\" "
        "(original geometry type {}, rendered through type {}). Parent node: \"{}\", grand-parent node: \"{}\", "
        "grand-grand-parent node: \"{}\".\r\n\r\nNode's bounding box is {}. ",
        viewer.Selection.PointWorld().ToString(), TriangleText(selected->SceneSpace.Triangle),
        shape.OriginalGeometry().X3DName(), shape.OriginalGeometry().X3DType(), shape.Geometry().X3DType(),
        NiceNameOrEmpty(shape.GeometryParentNode()), NiceNameOrEmpty(shape.GeometryGrandParentNode()),
        NiceNameOrEmpty(shape.GeometryGrandGrandParentNode()), shape.BoundingBox().ToString());
    // Left out when the triangle has no face range, as the text would then show -1 as a position.
    if (selected->Face.IndexBegin != -1 && selected->Face.IndexEnd != -1)
        text += FormatDot("Face containing the selected triangle spans from {} to {} coordIndex entries. ",
                          selected->Face.IndexBegin, selected->Face.IndexEnd);
    text += FormatDot("Node has {} vertices and {} triangles.", shape.VerticesCount(), shape.TrianglesCount());

    const TX3DGraphTraverseState& state = TriangleState(*selected);
    const TAbstractTextureNode* texture = state.MainTexture(&shape.Geometry()).Texture;
    text += FormatDot("\r\n\r\nDüğümün dokusu: {}.\r\n\r\n", texture ? texture->TextureDescription() : "yok");
    if (const TMaterialInfo* material = state.MaterialInfo())
        text += FormatDot("Material parameters (lighting equation): {}\r\n  Main color: {}\r\n  Transparency : {:.2f}",
                          TypeName(typeid(*material)), material->MainColor().ToString(), material->Transparency());
    else
        text += "Malzeme atanmamış (ışıksız beyaz malzeme).";
    MessageReport(viewer, text);
}

/// Whether anything lies between the point and the light, leaving the point's own triangle out; null when nothing
/// does. A light that has no place shines from far away along its direction.
std::optional<TTriangleHit> LightBlocker(TViewer& viewer, const TLightInstance& light)
{
    // With no collision octree there is nothing to test against, and the caller reports the light
    // as reaching the point.
    const TShapeOctree* octree = viewer.Scene.InternalOctreeCollisions();
    if (!octree)
        return std::nullopt;
    // The point lies on the selected triangle, so without these options the line could hit that
    // triangle right at its start.
    const TLineOptions options{.IgnoreMarginAtStart = true, .Ignored = {.TriangleToIgnore = viewer.Selection.Item()}};
    const TVector3& point = viewer.Selection.PointWorld();
    const TVector4 position = light.Position();
    // The position is homogeneous. With W = 0 it is a direction, and a ray without an end is cast.
    // Otherwise dividing by W gives the place, so (2, 4, 6, 2) is the point (1, 2, 3), and the
    // segment ends there so that things behind the light do not count.
    if (position.W == 0)
        return octree->RayCollision({point, position.XYZ()}, options);
    return octree->SegmentCollision(point, position.XYZ() / position.W, options);
}

void SelectedShowLightsInformation(TViewer& viewer)
{
    const TTriangle* selected = viewer.Selection.Item();
    if (!selected)
        return MessageReport(viewer, std::string(NothingSelected));
    // These come from the state of the selected shape, so a light that is not in effect for it is
    // not listed.
    const std::span<const TLightInstance> lights = TriangleState(*selected).Lights.Items();
    std::string text = FormatDot("Seçili nesnede toplam {} ışık etkin:", lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
        text += FormatDot("\r\n\r\nIşık {}: {}: ", i, lights[i].Node->NiceName());
        if (const std::optional<TTriangleHit> blocker = LightBlocker(viewer, lights[i]))
            text += FormatDot("hayır, bu ışığı {} üçgeni ({} şeklinden) engelliyor.",
                              TriangleText(blocker->Triangle.SceneSpace.Triangle),
                              blocker->Triangle.InternalShape->NiceName());
        else
            text += "evet, ışığı engelleyen nesne yok; seçili noktayı aydınlatıyor.";
    }
    MessageReport(viewer, text);
}

void SelectedShapeOctreeStat(TViewer& viewer)
{
    const TTriangle* selected = SelectedOrSay(viewer);
    if (!selected)
        return;
    // This octree is the shape's own, not the scene's collision octree that LightBlocker uses, and
    // a shape may have none.
    if (const TTriangleOctree* octree = selected->InternalShape->InternalOctreeTriangles())
        MessageReport(viewer, octree->Statistics());
    else
        MessageOK(viewer.Window, "Bu şekil için çarpışma sekizli ağacı oluşturulmamış.");
}

// Ties each command number to its handler. No number occurs twice, and the entries stand in rising
// order.
constexpr TMenuCommand Commands[] = {
    {36, RemoveSelectedShape},
    {37, RemoveSelectedFace},
    {100, SelectedShapeOctreeStat},
    {171, SelectedShowInformation},
    {172, SelectedShowLightsInformation},
    {710, ChangeMaterialColor<&TMaterialInfo::MainColor, &TMaterialInfo::SetMainColor>},
    {711, ChangeMaterialColor<&TMaterialInfo::EmissiveColor, &TMaterialInfo::SetEmissiveColor>},
    {715, ResetMaterial<TPhysicalMaterialNode>},
    {716, ResetMaterial<TUnlitMaterialNode>},
    {717, ResetMaterial<TMaterialNode>},
    {730, MergeCloseVertexes},
    {4100, HideSelectedShape},
};

} // namespace

std::span<const TMenuCommand> SelectionCommands()
{
    // The table has static storage, so the span stays valid for as long as the program runs.
    return Commands;
}

} // namespace tarn
