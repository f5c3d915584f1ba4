#include "x3d/write/TexturedMaterials.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "images/Image.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/shape/TextureInLighting.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/write/BodyItems.h"

#include <algorithm>
#include <unordered_set>

namespace tarn {
namespace {

/// The diffuse colour under which X3D 4 shows a texture of colour as it is.
const TVector3 ShownTextureDiffuse(1, 1, 1);

/// What a Material is to be written with for one of the appearances that hold it.
struct TChange {
    bool WhiteDiffuse = false;
    bool NoTransparency = false;

    bool Any() const { return WhiteDiffuse || NoTransparency; }
    friend bool operator==(const TChange&, const TChange&) = default;
};

/// An appearance whose material is to be written changed.
struct TChangedAppearance {
    TAppearanceNode* Appearance;
    TChange Change;
};

/// Where the material's colour comes from besides its file: the prototype's interface or a route.
bool IsGivenByInterface(const TX3DField& field)
{
    return !field.IsClauseNames().empty();
}

/// Whether routes, or the prototype's interface, send values to the field.
bool ReceivesValues(const TX3DField& field, std::span<const TX3DEvent* const> routed)
{
    const TX3DEvent* input = field.ExistingExposedEvent(true);
    return (input && !input->IsClauseNames().empty()) ||
           std::ranges::any_of(routed, [&](const TX3DEvent* event) { return event->ParentExposedField() == &field; });
}

/// The same of any of the node's fields.
bool ReceivesValues(const TX3DNode& node, std::span<const TX3DEvent* const> routed)
{
    if (!routed.empty())
        return true;
    for (const TX3DField& field : node.Fields())
        if (ReceivesValues(field, routed))
            return true;
    return false;
}

} // namespace

std::string VersionName(const TX3DVersion& version)
{
    return version.Major == 2 ? std::string("VRML 97") : FormatDot("X3D {}.{}", version.Major, version.Minor);
}

namespace {

/// The fields of a material that a texture of colour, or one with alpha, takes the place of: on both sides of a
/// two-sided one, as the older versions draw it.
struct TReplaceableFields {
    std::vector<TSFColor*> Colors;
    std::vector<TSFFloat*> Transparencies;

    bool AnyColored() const
    {
        return std::ranges::any_of(Colors, [](const TSFColor* field) { return field->Value() != ShownTextureDiffuse; });
    }
    bool AnyTransparent() const
    {
        return std::ranges::any_of(Transparencies, [](const TSFFloat* field) { return field->Value() != 0; });
    }
};

/// None for the materials that came with X3D 4, which multiply a texture in every version.
std::optional<TReplaceableFields> ReplaceableFields(TX3DNode& material)
{
    if (auto* one = NodeCast<TMaterialNode>(&material))
        return TReplaceableFields{{&one->FdDiffuseColor}, {&one->FdTransparency}};
    if (auto* two = NodeCast<TTwoSidedMaterialNode>(&material))
        return TReplaceableFields{{&two->FdDiffuseColor, &two->FdBackDiffuseColor},
                                  {&two->FdTransparency, &two->FdBackTransparency}};
    return std::nullopt;
}

bool MayBeReplaced(TX3DNode& node)
{
    return ReplaceableFields(node).has_value();
}

} // namespace

/// The written nodes, as the writers walk them.
class TTexturedMaterials {
public:
    TTexturedMaterials(const TX3DVersion& read, const TX3DVersion& written) : FRead(read), FWritten(written) {}

    void Gather(TX3DNode& given)
    {
        // The body of an external prototype is drawn as it is, and not written: its instances are walked as drawn.
        TX3DNode& node = FExternal ? given : NodeAsWritten(given);
        // Only a node with several holders can come again.
        if (node.UseCount() > 1 && !FVisited.insert(&node).second)
            return;
        const TWalkLevel level;

        const TNodeStatements& statements = node.Statements();
        for (const auto& route : statements.Routes)
            if (TX3DNode* target = route->DestinationNode(); target && MayBeReplaced(*target))
                FRouted[target].push_back(route->DestinationEvent());
        for (const auto& prototype : statements.Prototypes)
            if (const TX3DPrototype* definition = prototype->Definition(); definition && definition->Node) {
                const TScopedValue inside(FPrototype, std::string_view(prototype->X3DName));
                const TScopedValue external(
                    FExternal, FExternal || dynamic_cast<const TX3DExternalPrototype*>(prototype.get()) != nullptr);
                Gather(*definition->Node);
            }

        if (auto* appearance = NodeCast<TAppearanceNode>(&node))
            Consider(*appearance);
        if (auto* shape = NodeCast<TAbstractShapeNode>(&node))
            ConsiderColors(*shape);
        VisitWrittenChildren(node, [&](TX3DNode& child) {
            if (MayBeReplaced(child))
                ++FHoldings[&child];
            Gather(child);
        });
    }

    /// Why X3D 4 cannot show the textures as the version read did; empty where it can.
    const std::string& OlderVersionNeeded() const { return FOlderVersionNeeded; }

    void Apply(TUndoList& undo, TNodesInPlace& inPlace)
    {
        for (auto& changed : FChanged) {
            TX3DNode* const material = changed.first;
            const std::vector<TChangedAppearance>& appearances = changed.second;
            const std::span<const TX3DEvent* const> routed = FRouted[material];
            // Where every holder needs a change, the original takes the first one, so that it is still written,
            // with its name, where it first comes and routes and other references still find it; only holders that
            // need another change are given a copy, made before the original changes.
            const bool allChanged = appearances.size() == FHoldings[material];
            const auto keepsOriginal = [&](const TChangedAppearance& one) {
                return allChanged && one.Change == appearances[0].Change;
            };
            if (!std::ranges::all_of(appearances, keepsOriginal)) {
                if (ReceivesValues(*material, routed))
                    WritelnWarning("X3D",
                                   "{} is shared by {} given a copy that shows their texture as {} did, which what is "
                                   "sent to {} does not reach",
                                   material->NiceName(),
                                   allChanged ? "shapes whose textures differ: some are"
                                              : "textured shapes and others: the textured ones are",
                                   VersionName(FRead), material->NiceName());
                std::vector<std::pair<TChange, TNodeRef>> copies;
                for (const TChangedAppearance& one : appearances) {
                    if (keepsOriginal(one))
                        continue;
                    auto copy = std::ranges::find(copies, one.Change, &std::pair<TChange, TNodeRef>::first);
                    if (copy == copies.end())
                        copy = copies.insert(copies.end(), {one.Change, ChangedCopy(*material, one.Change)});
                    inPlace[&one.Appearance->FdMaterial] = copy->second;
                }
            }
            if (allChanged)
                ChangeInPlace(*material, appearances[0].Change, routed, undo);
        }
    }

private:
    void Consider(TAppearanceNode& appearance)
    {
        const bool materialByInterface = IsGivenByInterface(appearance.FdMaterial);
        const bool textureByInterface = IsGivenByInterface(appearance.FdTexture);
        TX3DNode* material = appearance.FdMaterial.Value();
        const std::optional<TReplaceableFields> fields = material ? ReplaceableFields(*material) : std::nullopt;
        if (material && !fields)
            return;
        TX3DNode* texture = appearance.FdTexture.Value();
        if ((!material && !materialByInterface) || (!texture && !textureByInterface) ||
            (texture && texture->Is<TMultiTextureNode>()))
            return;
        // Where the material holds textures of its own, those are what X3D 4 shows.
        if (const auto* own = NodeCast<TMaterialNode>(material); own && own->FdDiffuseTexture.Value())
            return;
        if (fields && !fields->AnyColored() && !fields->AnyTransparent())
            return;

        const std::optional<int> components = texture && !textureByInterface ? Components(*texture) : std::nullopt;
        const TTextureReplaces replaces = components ? TextureReplaces(FRead, *components) : TTextureReplaces();
        if (components && !replaces.Any())
            return;
        if (materialByInterface || textureByInterface) {
            CannotKeep(appearance, materialByInterface ? "material" : "texture");
            return;
        }
        if (!components) {
            if (TextureGivenByInterface(*texture))
                CannotKeep(appearance, "image of the texture");
            return;
        }

        const TChange change{replaces.DiffuseColor && fields->AnyColored(),
                             replaces.Transparency && fields->AnyTransparent()};
        const auto byInterface = [](const auto& changed) {
            return std::ranges::any_of(changed, [](const TX3DField* field) { return IsGivenByInterface(*field); });
        };
        if ((change.WhiteDiffuse && byInterface(fields->Colors)) ||
            (change.NoTransparency && byInterface(fields->Transparencies))) {
            CannotKeep(appearance, "colour of the material");
            return;
        }
        if (!change.Any())
            return;
        if (FExternal) {
            NeedOlderVersion(FormatDot("{}{} shows a texture of colour over the colour of its material, which {} "
                                       "multiplies where {} shows the texture alone, and the file of the prototype is "
                                       "not written",
                                       appearance.NiceName(), InPrototype(), VersionName(FWritten),
                                       VersionName(FRead)));
            return;
        }
        const auto [index, isNew] = FChangedIndex.try_emplace(material, FChanged.size());
        if (isNew)
            FChanged.emplace_back(material, std::vector<TChangedAppearance>());
        FChanged[index->second].second.push_back({&appearance, change});
    }

    void CannotKeep(const TAppearanceNode& appearance, std::string_view given)
    {
        NeedOlderVersion(FormatDot("the {} of {}{} comes from the prototype's interface, and {} multiplies its "
                                   "texture by the material where {} may show a texture of colour alone",
                                   given, appearance.NiceName(), InPrototype(), VersionName(FWritten),
                                   VersionName(FRead)));
    }

    void NeedOlderVersion(std::string reason)
    {
        if (FOlderVersionNeeded.empty())
            FOlderVersionNeeded = std::move(reason);
    }

    std::string InPrototype() const
    {
        return FPrototype.empty() ? std::string() : FormatDot(" in prototype \"{}\"", FPrototype);
    }

    /// Colours of vertices under a texture of colour, which the older versions leave out and X3D 4 multiplies by the
    /// texture. What the prototype's interface gives may be either.
    void ConsiderColors(const TAbstractShapeNode& shape)
    {
        if (!FOlderVersionNeeded.empty())
            return;
        // Whether the geometry holds colours, or may where the prototype's interface gives it or them.
        auto* geometry = NodeCast<TAbstractGeometryNode>(shape.FdGeometry.Value());
        const TSFNode* colors = geometry ? geometry->ColorField() : nullptr;
        const bool holdsColors = colors && colors->Value();
        if (!holdsColors && !IsGivenByInterface(shape.FdGeometry) && !(colors && IsGivenByInterface(*colors)))
            return;

        // Whether a texture of colour takes the place of the material, or may.
        const auto* appearance = NodeCast<TAppearanceNode>(shape.FdAppearance.Value());
        if (!appearance || IsGivenByInterface(shape.FdAppearance)) {
            if (IsGivenByInterface(shape.FdAppearance))
                NeedColorsShownAlone(shape, holdsColors, false);
            return;
        }
        // Unlit, a texture of colour takes the place of the colours of the vertices too.
        TX3DNode* material = appearance->FdMaterial.Value();
        bool replaces = true;
        if (IsGivenByInterface(appearance->FdMaterial))
            replaces = false;
        else if (material && !MayBeReplaced(*material))
            return;
        TX3DNode* texture = appearance->FdTexture.Value();
        if (IsGivenByInterface(appearance->FdTexture) || (texture && TextureGivenByInterface(*texture))) {
            replaces = false;
        } else if (!texture || texture->Is<TMultiTextureNode>()) {
            return;
        } else {
            const std::optional<int> components = Components(*texture);
            if (!components || !TextureReplaces(FRead, *components).DiffuseColor)
                return;
        }
        NeedColorsShownAlone(shape, holdsColors, replaces);
    }

    void NeedColorsShownAlone(const TAbstractShapeNode& shape, bool holdsColors, bool replaces)
    {
        NeedOlderVersion(FormatDot("{}{} {} colours of its vertices under {} texture of colour, which {} leaves out "
                                   "and {} would multiply by the texture",
                                   shape.NiceName(), InPrototype(), holdsColors ? "holds" : "may hold",
                                   replaces ? "a" : "what may be a", VersionName(FRead), VersionName(FWritten)));
    }

    static bool TextureGivenByInterface(TX3DNode& texture)
    {
        if (const auto* pixels = NodeCast<TPixelTextureNode>(&texture))
            return IsGivenByInterface(pixels->FdImage);
        const auto* image = NodeCast<TImageTextureNode>(&texture);
        return image && IsGivenByInterface(image->FdUrl);
    }

    /// Those of the image that the texture shows, or none where that cannot be told: movies and other kinds are not
    /// read, nor what the prototype's interface gives.
    std::optional<int> Components(TX3DNode& texture)
    {
        const auto [known, isNew] = FComponents.try_emplace(&texture);
        if (!isNew)
            return known->second;
        if (const auto* pixels = NodeCast<TPixelTextureNode>(&texture)) {
            const TTarnImage& image = pixels->FdImage.Value();
            if (!IsGivenByInterface(pixels->FdImage) && !image.IsEmpty())
                known->second = image.ColorComponentsCount();
        } else if (auto* image = NodeCast<TImageTextureNode>(&texture); image && !IsGivenByInterface(image->FdUrl)) {
            known->second = image->ImageComponents();
        }
        return known->second;
    }

    void ChangeInPlace(TX3DNode& material, const TChange& change, std::span<const TX3DEvent* const> routed,
                       TUndoList& undo)
    {
        const TReplaceableFields fields = *ReplaceableFields(material);
        const auto receive = [&](const auto& changed) {
            return std::ranges::any_of(changed, [&](const TX3DField* field) { return ReceivesValues(*field, routed); });
        };
        if ((change.WhiteDiffuse && receive(fields.Colors)) ||
            (change.NoTransparency && receive(fields.Transparencies)))
            WritelnWarning("X3D",
                           "{} is written with its texture shown as in {}, but what is sent to it later is "
                           "multiplied by the texture",
                           material.NiceName(), VersionName(FRead));
        if (change.WhiteDiffuse)
            for (TSFColor* field : fields.Colors) {
                undo.Add([field, was = field->Value()] { field->SetValue(was); });
                field->SetValue(ShownTextureDiffuse);
            }
        if (change.NoTransparency)
            for (TSFFloat* field : fields.Transparencies) {
                undo.Add([field, was = field->Value()] { field->SetValue(was); });
                field->SetValue(0);
            }
    }

    /// Without a name, so that routes and other references keep to the original.
    static TNodeRef ChangedCopy(const TX3DNode& material, const TChange& change)
    {
        TNodeRef copy = material.DeepCopyCreate();
        copy->SetX3DName({});
        const TMemberRange<TX3DField> fields = copy->Fields();
        const TMemberRange<const TX3DField> sources = material.Fields();
        for (size_t index = 0; index < fields.size(); ++index)
            fields[index].Assign(sources[index]);
        const TReplaceableFields changed = *ReplaceableFields(*copy);
        if (change.WhiteDiffuse)
            for (TSFColor* field : changed.Colors)
                field->SetValue(ShownTextureDiffuse);
        if (change.NoTransparency)
            for (TSFFloat* field : changed.Transparencies)
                field->SetValue(0);
        return copy;
    }

    TX3DVersion FRead;
    TX3DVersion FWritten;
    /// Whose body the walk is in.
    std::string_view FPrototype;
    /// Whether that body comes from the file of an external prototype, which the conversion leaves as it is.
    bool FExternal = false;
    std::unordered_set<const TX3DNode*> FVisited;
    /// How many written fields hold each material.
    std::unordered_map<const TX3DNode*, size_t> FHoldings;
    std::unordered_map<const TX3DNode*, std::vector<const TX3DEvent*>> FRouted;
    std::unordered_map<TX3DNode*, std::optional<int>> FComponents;
    /// In the order in which the walk met them, so that the warnings come in the order of the file.
    std::vector<std::pair<TX3DNode*, std::vector<TChangedAppearance>>> FChanged;
    std::unordered_map<const TX3DNode*, size_t> FChangedIndex;
    std::string FOlderVersionNeeded;
};

TTexturedMaterialsGuard::TTexturedMaterialsGuard(TX3DNode& graph, const TX3DVersion& read, const TX3DVersion& written)
{
    if (!TextureReplaces(read, 4).Any() || TextureReplaces(written, 4).Any())
        return;
    FMaterials = std::make_unique<TTexturedMaterials>(read, written);
    FMaterials->Gather(graph);
}

TTexturedMaterialsGuard::~TTexturedMaterialsGuard() = default;

const std::string& TTexturedMaterialsGuard::OlderVersionNeeded() const
{
    static const std::string none;
    return FMaterials ? FMaterials->OlderVersionNeeded() : none;
}

void TTexturedMaterialsGuard::Apply(TNodesInPlace& inPlace)
{
    if (FMaterials && FMaterials->OlderVersionNeeded().empty())
        FMaterials->Apply(FUndo, inPlace);
}

} // namespace tarn
