/*
 * Turns an IFC model into an X3D graph in two passes. The first recurses from the project through
 * decomposition, containment and opening relationships, making a Transform for an object and a
 * Group for a relationship, and hangs the geometry that the item converter builds below them. On
 * the way it records each structure node's parent, the Transform that stands for each placement,
 * and which placements are relative to others. The second pass needs these records complete: it
 * moves each relative Transform under its target, so that nested Transforms add up to the right
 * position.
 */
#include "formats/ifc/IfcToX3D.h"

#include "base/Log.h"
#include "formats/ImportedGraph.h"
#include "formats/ifc/IfcConversion.h"
#include "formats/ifc/IfcFile.h"
#include "formats/ifc/IfcMapping.h"
#include "formats/ifc/IfcPlacement.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <unordered_map>

namespace tarn {

using enum TIfcAttributeId;
using TId = TIfcClassId;

// A text that is empty leaves no metadata behind, so a reader of the graph cannot tell it from one
// that was not set. The node must derive from TAbstractNode, as the cast is not checked.
void SetIfcMetadata(TX3DNode& node, const TIfcEntity& entity)
{
    auto& metadataNode = static_cast<TAbstractNode&>(node);
    metadataNode.SetMetadataString("IFC_ClassName", entity.Class().ClassName());
    const auto set = [&](std::string_view key, TIfcAttributeId id) {
        if (const std::string_view text = entity.Text(id); !text.empty())
            metadataNode.SetMetadataString(key, std::string(text));
    };
    // Names are looked up by the class that declares them: a product representation does not
    // derive from IfcRoot and has a Name and Description of its own.
    if (entity.IsA(TId::Root)) {
        set("IFC_Name", Root_Name);
        set("IFC_Description", Root_Description);
    } else if (entity.IsA(TId::ProductRepresentation)) {
        set("IFC_Name", ProductRepresentation_Name);
        set("IFC_Description", ProductRepresentation_Description);
    }
    if (entity.IsA(TId::Context)) {
        set("IFC_ObjectType", Context_ObjectType);
        set("IFC_LongName", Context_LongName);
        set("IFC_Phase", Context_Phase);
    }
    if (entity.IsA(TId::Element))
        set("IFC_Tag", Element_Tag);
}

// Recolours a whole subtree in place: shapes are changed, grouping nodes are walked, other nodes
// are left alone. Whatever hangs below the node at the time of the call is affected, so callers
// choose the moment with care.
void MaterialAdjust(TX3DNode& node, const TVector3& colourFactor, float opacityLimit, bool wireframe)
{
    if (auto* shape = NodeCast<TShapeNode>(&node)) {
        if (wireframe)
            shape->SetShading(TShading::shWireframe);
        if (!shape->Appearance())
            shape->SetAppearance(MakeNode<TAppearanceNode>());
        TAppearanceNode& appearance = *shape->Appearance();
        // The code below needs a material to change, so a shape without one gets an unlit one.
        if (!appearance.Material())
            appearance.SetMaterial(MakeNode<TUnlitMaterialNode>());
        TMaterialInfo& material = appearance.Material()->MaterialInfo();
        const TVector3 colour = material.MainColor() * colourFactor;
        material.SetMainColor(colour);
        // The limit is a cap, not a factor: with a limit of 0.2, an opacity of 1 becomes 0.2 while
        // 0.1 stays 0.1. A limit of 1 changes nothing.
        material.SetOpacity(std::min(material.Opacity(), opacityLimit));
        // Emissive colour does not depend on lights, so the lines show in the intended colour even
        // with a lit material.
        if (wireframe)
            material.SetEmissiveColor(colour);
    } else if (auto* group = NodeCast<TAbstractGroupingNode>(&node)) {
        for (TX3DNode* child : group->FdChildren)
            MaterialAdjust(*child, colourFactor, opacityLimit, wireframe);
    }
}

namespace {

constexpr std::string_view Category = "IFC";

/// Builds the structure above the representation items, and remembers where each placement's Transform went, to
/// nest relative placements afterwards.
class TStructureBuilder {
public:
    TStructureBuilder(TIfcFile& file, const std::string& baseUrl, TTarnIfcMapping& mapping)
        : FFile(file), FMapping(mapping), FItems(file, baseUrl, &mapping), FBaseUrl(baseUrl)
    {}

    TNodePtr<TX3DRootNode> Build()
    {
        const TIfcFile& file = FFile;
        FRoot = MakeNode<TX3DRootNode>("", FBaseUrl);
        const std::pair<std::string_view, const std::string*> meta[] = {
            {"IFC_Version", &file.Version},
            {"IFC_SchemaIdentifier", &file.SchemaIdentifier},
            {"IFC_OriginatingSystem", &file.OriginatingSystem},
            {"IFC_PreprocessorVersion", &file.PreprocessorVersion},
            {"IFC_TimeStamp", &file.TimeStamp},
        };
        for (const auto& [key, value] : meta)
            if (!value->empty())
                FRoot->AddMeta(std::string(key), *value);
        if (file.Project)
            Add(*FRoot, BuildObject(*file.Project));
        FixParents();
        WarnOfFacesLeftOut("IFC", FItems.LeftOutFaces());
        return FRoot;
    }

private:
    /// Children are added through here, so that each node's parent is known.
    void Add(TAbstractGroupingNode& parent, const TNodeRef& child)
    {
        // Build gives null for an entity that closes a cycle, and callers pass its result on
        // unchecked.
        if (!child)
            return;
        parent.FdChildren.Add(child);
        FParents[child.Get()] = &parent;
    }

    /// The node of a relationship or object that the structure reaches, or null for one that closes a cycle.
    TNodeRef Build(const TIfcEntity& entity)
    {
        // This return comes before the try: the entity is still being built further up the stack,
        // and the Leave belongs to that outer call.
        if (!FItems.Enter(entity))
            return nullptr;
        TNodeRef node;
        try {
            node = entity.IsA(TId::ObjectDefinition) ? BuildObject(entity) : BuildRelationship(entity);
        } catch (...) {
            // Without this, an entity whose building failed would stay marked as entered.
            FItems.Leave(entity);
            throw;
        }
        FItems.Leave(entity);
        return node;
    }

    // A relationship of another class than those below still gives a Group, with metadata but no
    // children.
    TNodeRef BuildRelationship(const TIfcEntity& relation)
    {
        auto group = MakeNode<TGroupNode>("", FBaseUrl);
        SetIfcMetadata(*group, relation);
        const auto addAll = [&](std::span<TIfcEntity* const> objects) {
            for (const TIfcEntity* object : objects)
                Add(*group, Build(*object));
        };
        if (relation.IsA(TId::RelAggregates))
            addAll(relation.References(RelAggregates_RelatedObjects));
        else if (relation.IsA(TId::RelContainedInSpatialStructure))
            addAll(relation.References(RelContainedInSpatialStructure_RelatedElements));
        else if (relation.IsA(TId::RelVoidsElement))
            if (const TIfcEntity* opening = relation.Reference(RelVoidsElement_RelatedOpeningElement))
                Add(*group, Build(*opening));
        return group;
    }

    // Gives a Transform for any object, but only products go beyond the decomposition: a project
    // stops at the first return. The order of the later steps matters, as the openings must come
    // after the element's own shapes have been made translucent.
    TNodeRef BuildObject(const TIfcEntity& object)
    {
        auto transform = MakeNode<TTransformNode>("", FBaseUrl);
        SetIfcMetadata(*transform, object);
        for (const TIfcEntity* relation : object.References(ObjectDefinition_IsDecomposedBy))
            Add(*transform, Build(*relation));
        if (!object.IsA(TId::Product))
            return transform;

        if (FMapping.OptimizeAssumingOneMapping())
            FFile.SetShownNode(object, transform.Get());
        // The shapes of its representation, and of a grid's axes, show this product.
        const TScopedProduct product(FItems, object);
        if (const TIfcEntity* placement = object.Reference(Product_ObjectPlacement))
            UpdatePlacementNode(*placement, *transform);
        if (const TIfcEntity* representation = object.Reference(Product_Representation)) {
            // The materials are made anew for each product because MaterialAdjust changes them in
            // place; shared ones would carry the look of an element with openings over to other
            // products.
            auto lit = MakeNode<TAppearanceNode>("", FBaseUrl);
            lit->SetMaterial(MakeNode<TMaterialNode>("", FBaseUrl));
            auto unlitMaterial = MakeNode<TUnlitMaterialNode>("", FBaseUrl);
            unlitMaterial->FdEmissiveColor.SetValue({1, 1, 1});
            unlitMaterial->FdTransparency.SetValue(0.5f);
            auto unlit = MakeNode<TAppearanceNode>("", FBaseUrl);
            unlit->SetMaterial(unlitMaterial);
            Add(*transform, BuildProductRepresentation(*representation, *lit, *unlit));
        }

        if (object.IsA(TId::SpatialElement))
            for (const TIfcEntity* relation : object.References(SpatialElement_ContainsElements))
                Add(*transform, Build(*relation));

        if (object.IsA(TId::Grid))
            BuildGridAxes(object, *transform);

        if (object.IsA(TId::Element) && !object.References(Element_HasOpenings).empty()) {
            // Done before the openings are added, as the walk covers all that is below the
            // Transform by then. Lit shapes of opacity 1 and unlit ones of 0.5 both end at 0.2 at
            // most, so that the openings show through.
            MaterialAdjust(*transform, {1, 1, 1}, 0.2f, false);
            for (const TIfcEntity* relation : object.References(Element_HasOpenings))
                if (TNodeRef opening = Build(*relation)) {
                    // Adjusted before it joins the Transform, so only the opening turns red: white
                    // (1, 1, 1) becomes (1, 0.33, 0.33), drawn as wireframe with its opacity
                    // unchanged.
                    MaterialAdjust(*opening, {1, 0.33f, 0.33f}, 1, true);
                    Add(*transform, opening);
                }
        }
        return transform;
    }

    // The nodes here are put in place without Add, so they have no recorded parent. No placement's
    // Transform lies among them, and IsWithin therefore passes over them instead of searching the
    // geometry.
    TNodeRef BuildProductRepresentation(const TIfcEntity& productShape, TAppearanceNode& lit, TAppearanceNode& unlit)
    {
        auto group = MakeNode<TGroupNode>("", FBaseUrl);
        SetIfcMetadata(*group, productShape);
        auto list = MakeNode<TGroupNode>("", FBaseUrl);
        list->SetMetadataString("IFC_ListOfChildren", "TIfcRepresentation");
        group->FdChildren.Add(list);
        for (const TIfcEntity* representation : productShape.References(ProductRepresentation_Representations))
            list->FdChildren.Add(FItems.BuildItems(*representation, lit, unlit));
        return group;
    }

    // Shows the U, V and W axes in red, green and blue, half transparent. The same appearance
    // serves as lit and unlit, so the colour holds whichever the item takes. An axis without a
    // curve is skipped.
    void BuildGridAxes(const TIfcEntity& grid, TTransformNode& transform)
    {
        const std::pair<TIfcAttributeId, TVector3> families[] = {
            {Grid_UAxes, {1, 0, 0}}, {Grid_VAxes, {0, 1, 0}}, {Grid_WAxes, {0, 0, 1}}};
        for (const auto& [axes, colour] : families) {
            auto material = MakeNode<TUnlitMaterialNode>("", FBaseUrl);
            material->FdEmissiveColor.SetValue(colour);
            material->FdTransparency.SetValue(0.5f);
            auto unlit = MakeNode<TAppearanceNode>("", FBaseUrl);
            unlit->SetMaterial(material);
            for (const TIfcEntity* axis : grid.References(axes))
                if (const TIfcEntity* curve = axis->Reference(GridAxis_AxisCurve))
                    Add(transform, FItems.BuildItem(*curve, *unlit, *unlit));
        }
    }

    void UpdatePlacementNode(const TIfcEntity& placement, TTransformNode& transform)
    {
        // Entered before any relative placement is followed, so that placements relative to each
        // other in a circle end at a node already known. If several products share a placement,
        // the one built last stands for it.
        FPlacementNodes[&placement] = &transform;
        // Only noted here, since the Transform of the other placement may not exist yet.
        if (const TIfcEntity* relativeTo = placement.Reference(ObjectPlacement_PlacementRelTo))
            FRelative.push_back({&transform, relativeTo});
        // A placement of another class leaves the Transform at its defaults.
        if (placement.IsA(TId::LocalPlacement))
            if (const TIfcEntity* relative = placement.Reference(LocalPlacement_RelativePlacement, TId::Placement)) {
                const TIfcTransform value = PlacementTransform(*relative);
                transform.FdTranslation.SetValue(value.Translation);
                transform.FdRotation.SetValue(value.Rotation);
            }
    }

    /// The Transform of a placement, made under the root when no product made one.
    TTransformNode& PlacementNode(const TIfcEntity& placement)
    {
        if (const auto found = FPlacementNodes.find(&placement); found != FPlacementNodes.end())
            return *found->second;
        auto transform = MakeNode<TTransformNode>("", FBaseUrl);
        SetIfcMetadata(*transform, placement);
        Add(*FRoot, transform);
        UpdatePlacementNode(placement, *transform);
        return *transform;
    }

    /// Whether `ancestor` is the node or one of the nodes above it, as the moves decided so far leave them. It looks
    /// up from the node and down from the ancestor by turns, and the walk that ends first answers: along a long chain
    /// of placements, each relative to the one before, one of the two is always short.
    bool IsWithin(const TX3DNode* node, const TX3DNode* ancestor) const
    {
        struct TChildren {
            const TX3DNode* Parent;
            TNodeSpan Nodes;
        };
        // Children not looked at yet, of nodes below the ancestor.
        std::vector<TChildren> below;
        // Queues both sources of children: the list that the node holds and the Transforms due to
        // move in, which that list lacks until FixParents ends.
        const auto enter = [&](const TX3DNode& parent) {
            if (const auto* group = NodeCast<TAbstractGroupingNode>(&parent))
                below.push_back({&parent, group->FdChildren.Items()});
            if (const auto moved = FMovedIn.find(&parent); moved != FMovedIn.end())
                below.push_back({&parent, moved->second});
        };
        enter(*ancestor);
        for (const TX3DNode* up = node; up; up = ParentOf(up)) {
            if (up == ancestor)
                return true;
            while (!below.empty() && below.back().Nodes.empty())
                below.pop_back();
            // Everything below the ancestor has been seen without meeting the node.
            if (below.empty())
                return false;
            TChildren& children = below.back();
            TX3DNode* const child = children.Nodes.front();
            // The span is shortened before enter is called, as enter may grow the vector and leave
            // `children` dangling.
            children.Nodes = children.Nodes.subspan(1);
            // A child moved elsewhere is still in the list of its old parent.
            if (ParentOf(child) != children.Parent)
                continue;
            if (child == node)
                return true;
            enter(*child);
        }
        return false;
    }

    // Null for the root and for nodes that were not put in place through Add.
    TAbstractGroupingNode* ParentOf(const TX3DNode* node) const
    {
        const auto found = FParents.find(node);
        return found == FParents.end() ? nullptr : found->second;
    }

    /// Moves each Transform of a relative placement into the Transform of the placement that it is relative to,
    /// unless it is below that already.
    void FixParents()
    {
        // The list grows while it is walked, as placements made here may be relative too.
        for (size_t i = 0; i < FRelative.size(); ++i)
            PlacementNode(*FRelative[i].RelativeTo);

        // Grouped by old parent, so that each list is gone through once however many children
        // leave it.
        std::unordered_map<TAbstractGroupingNode*, std::vector<TX3DNode*>> removals;
        // Each moved node is kept alive here while it is in no list.
        std::vector<std::pair<TTransformNode*, TNodeRef>> additions;
        for (const auto& [transform, relativeTo] : FRelative) {
            // The loop above gave every target a Transform, so this only looks one up. Making one
            // here could grow FRelative and break the walk over it.
            TTransformNode& target = PlacementNode(*relativeTo);
            TAbstractGroupingNode* parent = ParentOf(transform);
            TX3DNode* ancestor = parent;
            // Groups do not move anything, so the search passes over them to the nearest Transform
            // or the root. For a wall in a storey the parent is the relationship's Group and the
            // ancestor the storey's Transform; if the wall is placed relative to the storey,
            // nothing needs to move.
            while (ancestor && !NodeCast<TTransformNode>(ancestor) && ancestor != FRoot.Get())
                ancestor = ParentOf(ancestor);
            if (!parent || !ancestor) {
                WritelnWarning(Category,
                               "Cannot find parent of \"{}\". This means that transformation of some "
                               "objects may be incorrect due to unresolved placementRelTo. Please submit a bug.",
                               transform->NiceName());
                continue;
            }
            if (ancestor == &target)
                continue;
            // Moving a Transform into its own subtree would cut both off from the root as a cycle.
            // A placement relative to itself is caught here too, since a node counts as within
            // itself.
            if (IsWithin(&target, transform)) {
                WritelnWarning(Category,
                               "IfcObjectPlacement (GUID \"{}\") is placed relative to a placement below "
                               "it, ignoring its placementRelTo",
                               relativeTo->GlobalId);
                continue;
            }
            // The move is known at once, for the walks from later ones; the lists change all together below, as
            // taking children out one at a time would go through a long list once for each.
            FParents[transform] = &target;
            FMovedIn[&target].push_back(transform);
            // Each Transform is in FRelative at most once, so `parent` is still the node whose
            // list holds it.
            removals[parent].push_back(transform);
            additions.push_back({&target, transform});
        }
        // The order of this map is unspecified but does not show in the result; the additions are
        // a vector, so the moved children follow the order in which they were noted.
        for (const auto& [parent, children] : removals)
            parent->FdChildren.RemoveEach(children);
        for (const auto& [target, child] : additions)
            target->FdChildren.Add(child);
    }

    struct TRelativePlacement {
        TTransformNode* Transform;
        const TIfcEntity* RelativeTo;
    };

    /// Sets the product whose items are being built, and puts back the one before.
    class TScopedProduct {
    public:
        TScopedProduct(TIfcConversion& items, const TIfcEntity& product) : FItems(items), FPrevious(items.Product())
        {
            FItems.SetProduct(&product);
        }
        // Runs on an exception as well. Contained products are built while the outer one is set,
        // so the previous product has to come back, not null.
        ~TScopedProduct() { FItems.SetProduct(FPrevious); }
        TScopedProduct(const TScopedProduct&) = delete;
        TScopedProduct& operator=(const TScopedProduct&) = delete;

    private:
        TIfcConversion& FItems;
        const TIfcEntity* FPrevious;
    };

    TIfcFile& FFile;
    TTarnIfcMapping& FMapping;
    TIfcConversion FItems;
    std::string FBaseUrl;
    TNodePtr<TX3DRootNode> FRoot;
    // During FixParents this runs ahead of the lists of children: it tells where a node will be,
    // not where it still hangs.
    std::unordered_map<const TX3DNode*, TAbstractGroupingNode*> FParents;
    /// The Transforms that are to move into each, which its list of children does not hold yet.
    std::unordered_map<const TX3DNode*, std::vector<TX3DNode*>> FMovedIn;
    // Plain pointers, here and in the other maps; the graph under FRoot keeps the nodes alive.
    std::unordered_map<const TIfcEntity*, TTransformNode*> FPlacementNodes;
    std::vector<TRelativePlacement> FRelative;
};

} // namespace

// The builder serves a single call: its records point into the file and the graph and are dropped
// on return.
TNodePtr<TX3DRootNode> BuildIfcGraph(TIfcFile& file, const std::string& baseUrl, TTarnIfcMapping& mapping)
{
    return TStructureBuilder(file, baseUrl, mapping).Build();
}

} // namespace tarn
