/*
 * Reads the libraries of a Collada document into X3D nodes kept by id, and answers what the scene
 * then asks of them. The constructor does all the reading in a fixed order: images, effects, the
 * other libraries in the order of the file, and last the morphs, which need the geometries and
 * controllers in place. What it cannot keep is counted on the way and told in a few warnings at
 * the end. The const methods afterwards look up materials, geometries and texture coordinate sets,
 * and make variants of them on demand, which they keep in caches. A reference may lead to another
 * file, whose own libraries are reached through Of.
 */
#include "formats/collada/ColladaLibraries.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaCamerasAndLights.h"
#include "formats/collada/ColladaFiles.h"
#include "formats/collada/ColladaSource.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedLineSetNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/LinePropertiesNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

#include <algorithm>
#include <unordered_map>

namespace tarn {

namespace {

/// What the animations change: the ids at the start of the targets of their channels, as "weights(0)" or
/// "node/translate.X" name them.
std::unordered_set<std::string_view> AnimatedIds(TDOMElement collada)
{
    // A stack instead of recursion: an animation may hold further animations, so each one found is
    // put back to be searched in its turn, however deeply they nest.
    std::unordered_set<std::string_view> ids;
    std::vector<TDOMElement> ahead;
    for (const TDOMElement library : collada.ChildrenIterator("library_animations"))
        ahead.push_back(library);
    while (!ahead.empty()) {
        const TDOMElement element = ahead.back();
        ahead.pop_back();
        for (const TDOMElement child : element.ChildrenIterator()) {
            if (child.TagName() == "animation")
                ahead.push_back(child);
            else if (child.TagName() == "channel") {
                const std::string_view target = child.AttributeStringDef("target");
                // "weights(0)" gives "weights" and "node/translate.X" gives "node". A target with
                // none of these characters is kept whole, as find_first_of then returns npos.
                ids.insert(target.substr(0, target.find_first_of("/(.")));
            }
        }
    }
    return ids;
}

/// The <source> of the morph's <targets> input of `semantic`.
std::optional<TDOMElement> MorphInput(TDOMElement morph, std::string_view semantic, const TColladaDocument& document)
{
    // An input whose source does not resolve to a source element is passed over, so a later input
    // of the same semantic may still answer.
    if (const auto targets = morph.TryChild("targets"))
        for (const TDOMElement input : targets->ChildrenIterator("input"))
            if (input.AttributeStringDef("semantic") == semantic) {
                const auto id = TryReferencedId(input, "source", document);
                const TDOMElement* source = id ? document.Elements.Find(*id) : nullptr;
                if (source && source->TagName() == "source")
                    return *source;
            }
    return std::nullopt;
}

const TCoordinateNode* PointsOf(const TColladaGeometry& geometry)
{
    // The first coordinates found stand for the whole geometry. ReadFixedMorph relies on that: it
    // puts one weighed point list under every primitive of the base, whose indices must therefore
    // mean the same points.
    for (const TColladaPrimitive& primitive : geometry)
        if (const TSFNode* coord = primitive.X3DGeometry->CoordField())
            if (const auto* points = NodeCast<TCoordinateNode>(coord->Value()))
                return points;
    return nullptr;
}

/// A node of the same type and fields, that shares their nodes with the original.
template <class T>
TNodePtr<T> ShallowCopy(const T& original, std::string_view name)
{
    const TNodeRef copy = CreateWithMembers(original);
    const auto fields = original.Fields();
    auto from = fields.begin();
    // The two field lists are walked in step, which works because both nodes have the same type
    // and so list their fields in the same order.
    for (TX3DField& field : copy->Fields()) {
        field.Assign(*from);
        ++from;
    }
    // The name is set after the fields, on the copy alone, so the original keeps its own.
    copy->SetX3DName(name);
    return TNodePtr<T>(NodeCast<T>(copy.Get()));
}

/// Whether `shading` shows its surface opaque by a <transparency> of 1, in the default mode with an opaque colour.
bool OpaqueByFactorOne(TDOMElement shading)
{
    // Only a factor of exactly 1 counts. Any other value, or text that is no number, says nothing
    // about which way the file means the factor.
    const auto factor = TryDescendant(shading, {"transparency", "float"});
    if (!factor || TryStrToFloatDot(Trim(factor->TextData())) != 1.0)
        return false;
    const auto transparent = shading.TryChild("transparent");
    if (!transparent)
        return true;
    const auto color = transparent->TryChild("color");
    if (transparent->AttributeStringDef("opaque", "A_ONE") != "A_ONE" || !color)
        return false;
    // Four numbers are consumed in turn and each overwrites the one before, so that alpha ends as
    // the fourth: "0.5 0.5 0.5 1" gives 1. An alpha left empty compares unequal to 1 and the
    // answer is false.
    std::string_view text = color->TextData();
    std::optional<double> alpha;
    for (int i = 0; i < 4; ++i) {
        text = TrimLeft(text);
        alpha = ConsumeFloatDot(text);
    }
    return alpha == 1.0;
}

/// Whether an effect of the file writes a <transparency> of 1 for an opaque surface, as Collada means the factor.
bool WritesFactorOneForOpaque(TDOMElement collada)
{
    // One such effect is enough to settle the question for the whole file, so the search ends at
    // the first.
    for (const TDOMElement effects : collada.ChildrenIterator("library_effects"))
        for (const TDOMElement effect : effects.ChildrenIterator("effect"))
            if (const auto profile = effect.TryChild("profile_COMMON"))
                for (const TDOMElement technique : profile->ChildrenIterator("technique"))
                    for (const TDOMElement shading : technique.ChildrenIterator())
                        if (OpaqueByFactorOne(shading))
                            return true;
    return false;
}

} // namespace

// The members that later steps look into must be filled before those steps run, so the order of
// the blocks below matters. FFactorIsOpacity is settled even before the body, from all effects
// together, and so is known when the first effect is read.
TColladaLibraries::TColladaLibraries(TDOMElement collada, const TColladaDocument& document)
    : FDocument(document), FFactorIsOpacity(WritesFactorOneForOpaque(collada))
{
    // Materials need the effects, and those the images, wherever they stand in the file; a file may have several
    // libraries of each.
    for (const TDOMElement images : collada.ChildrenIterator("library_images"))
        ReadItems(images, "image", &TColladaLibraries::ReadImage);
    // The images of all effects are gathered in a pass of their own, so that an effect may name an
    // image which a later effect declares.
    for (const TDOMElement effects : collada.ChildrenIterator("library_effects"))
        ReadItems(effects, "effect", &TColladaLibraries::ReadEffectImages);
    for (const TDOMElement effects : collada.ChildrenIterator("library_effects"))
        ReadItems(effects, "effect", &TColladaLibraries::ReadEffect);

    // Gathered before any morph is weighed, as ReadFixedMorph refuses the morphs whose weights a
    // channel moves.
    FAnimated = AnimatedIds(collada);
    for (const TDOMElement child : collada.ChildrenIterator())
        ReadLibrary(child);
    // A morph may morph another, which may stand after it: each is read after the one that it morphs, in one walk
    // of each chain of them, so that a long chain costs its length.
    std::unordered_map<std::string_view, size_t> morphById;
    // From the id of a morph to its place in FMorphElements. ReadController queues an id once, so
    // no two entries compete for one.
    for (size_t i = 0; i < FMorphElements.size(); ++i)
        morphById.try_emplace(FMorphElements[i].first, i);
    enum class TMorphState : uint8_t { Unread, Walked, Read };
    std::vector<TMorphState> states(FMorphElements.size(), TMorphState::Unread);
    std::vector<size_t> chain;
    // If morph A is made of B and B of a geometry, the walk from A gives the chain A, B. Once it
    // is read, both states are no longer Unread, so the turn of B as a start finds nothing to do.
    for (size_t start = 0; start < FMorphElements.size(); ++start) {
        // From the morph down to a base that is no morph left to read; a ring stops where it meets itself.
        for (size_t at = start; states[at] == TMorphState::Unread;) {
            states[at] = TMorphState::Walked;
            chain.push_back(at);
            const auto base = morphById.find(ReferencedId(FMorphElements[at].second, "source", FDocument));
            if (base == morphById.end())
                break;
            at = base->second;
        }
        // Backwards, so that the morph nearest the geometry comes first and its shape is stored
        // when the one above it asks for it. In a ring of A and B, B is read first, finds that A
        // has no shape yet and fails; A then fails on B, and both are counted.
        for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
            states[*at] = TMorphState::Read;
            const auto& [id, element] = FMorphElements[*at];
            auto shape = ReadFixedMorph(element, id);
            if (!shape) {
                // The controller keeps an empty Morphed, so ControlledGeometry goes on to its
                // source and shows the base mesh, as the warning below says.
                ++FMorphs;
                continue;
            }
            // The controller is there to be found: ReadController adds one under each id that it
            // queues.
            TColladaController controller = *FControllers.Find(id);
            controller.Morphed = std::move(shape);
            FControllers.Replace(id, std::move(controller));
        }
        chain.clear();
    }

    // The counters have their final values only here, after all libraries and morphs, so each kind
    // of loss is told once per document and not once per mesh.
    WarnOfFacesLeftOut("Collada", FLeftOutFaces);
    WarnOfFacesLeftOut("Collada", FLeftOutLines, {.Face = "line", .Fewest = "two points"});
    if (FMorphs > 0)
        ColladaWarning("Morphing is not applied: {} morph controller{} (<morph>) show{} {} base mesh, as {} weights "
                       "move or cannot be applied",
                       FMorphs, FMorphs == 1 ? "" : "s", FMorphs == 1 ? "s" : "", FMorphs == 1 ? "its" : "their",
                       FMorphs == 1 ? "its" : "their");
    if (FBreps > 0)
        ColladaWarning("{} geometr{} given as a boundary representation (<brep>) {} not read", FBreps,
                       FBreps == 1 ? "y" : "ies", FBreps == 1 ? "is" : "are");
    if (FWithoutOutline > 0)
        ColladaWarning("Left out {} polygon{} with holes (<ph>) that {} no outline (<p>)", FWithoutOutline,
                       FWithoutOutline == 1 ? "" : "s", FWithoutOutline == 1 ? "has" : "have");
    if (FSmallHoles > 0)
        ColladaWarning("Left out {} hole{} (<h>) of fewer than three corners", FSmallHoles,
                       FSmallHoles == 1 ? "" : "s");
    if (FHolesOutside > 0)
        ColladaWarning("Left out {} hole{} (<h>) that {} out of {} outline (<p>)", FHolesOutside,
                       FHolesOutside == 1 ? "" : "s", FHolesOutside == 1 ? "reaches" : "reach",
                       FHolesOutside == 1 ? "its" : "their");
}

void TColladaLibraries::ReadLibrary(TDOMElement library)
{
    // A plain library element tells what it holds by its type attribute, the others by their tag.
    // The libraries of images, effects and animations match no branch, as the constructor has seen
    // to them before.
    const std::string_view tag = library.TagName();
    const std::string_view type = tag == "library" ? library.AttributeStringDef("type") : "";

    if (tag == "library_materials" || type == "MATERIAL")
        ReadItems(library, "material", &TColladaLibraries::ReadMaterial);
    else if (tag == "library_geometries" || type == "GEOMETRY")
        ReadItems(library, "geometry", &TColladaLibraries::ReadGeometry);
    else if (tag == "library_controllers")
        ReadItems(library, "controller", &TColladaLibraries::ReadController);
    else if (tag == "library_cameras")
        ReadItems(library, "camera", &TColladaLibraries::ReadCamera);
    else if (tag == "library_lights")
        ReadItems(library, "light", &TColladaLibraries::ReadLight);
}

void TColladaLibraries::ReadItems(TDOMElement library, std::string_view tagName, TItemReader read)
{
    // Any of the reading methods fits here, as they share one signature. The id is passed on even
    // where it is empty, and each reader decides what an item without one is worth.
    for (const TDOMElement item : library.ChildrenIterator(tagName))
        (this->*read)(item, item.AttributeStringDef("id"));
}

void TColladaLibraries::ReadImage(TDOMElement image, std::string_view id)
{
    // Nothing could refer to an image without an id, so it is not even read.
    if (id.empty())
        return;

    FImages.Add(id, ReadColladaImage(image, FDocument));
}

void TColladaLibraries::ReadEffectImages(TDOMElement effect, std::string_view)
{
    // Collada 1.4 lets an effect, its profile and its technique declare images of their own, which are named by
    // their ids as those of the library are.
    ReadItems(effect, "image", &TColladaLibraries::ReadImage);
    if (const auto profile = effect.TryChild("profile_COMMON")) {
        ReadItems(*profile, "image", &TColladaLibraries::ReadImage);
        for (const TDOMElement technique : profile->ChildrenIterator("technique"))
            ReadItems(technique, "image", &TColladaLibraries::ReadImage);
    }
}

void TColladaLibraries::ReadEffect(TDOMElement effect, std::string_view id)
{
    // The effect is handed these libraries while they are still being built, so all images must
    // already be in them.
    FEffects.Add(id, TColladaEffect(effect, id, *this, FDocument));
}

void TColladaLibraries::ReadMaterial(TDOMElement material, std::string_view id)
{
    // Before Collada 1.4 a material is read by itself, with no effect to look up, and the rest of
    // the method does not apply.
    if (!FDocument.Is14())
        return FMaterials.Replace(id, ReadCollada13Material(material, FDocument, FAmbientSurfaces));

    const auto instance = material.TryChild("instance_effect");
    if (id.empty() || !instance)
        return;
    const auto effect = ReadReference(*instance, "url", FDocument);
    if (!effect)
        return;

    // The effect may stand in another file, in which case it is sought in the libraries of that
    // file. For one in this file the constructor has read all effects before the first material,
    // so a miss means that there is none of that id.
    const TColladaEffect* found = Of(effect->File).FEffects.Find(effect->Id);
    if (!found)
        ColladaWarning("Material \"{}\" references non-existing effect \"{}\"", id, effect->Id);
    else
        FMaterials.Replace(id, found->AppearanceFor(*instance, id));
}

void TColladaLibraries::ReadGeometry(TDOMElement geometry, std::string_view id)
{
    // The boundary representation is only counted. The geometry is still read and added below,
    // perhaps with no primitives, so that a reference to it finds an entry and is not reported as
    // broken.
    if (geometry.TryChild("brep"))
        ++FBreps;
    TColladaGeometry primitives = ReadColladaGeometry(geometry, FDocument);
    // The counts are added up here alone. PrimitiveFor may read the same geometry again for
    // another texture coordinate set and leaves them as they are, so that nothing is told twice.
    for (const TColladaPrimitive& primitive : primitives) {
        FLeftOutFaces += primitive.LeftOutFaces;
        FLeftOutLines += primitive.LeftOutLines;
        FWithoutOutline += primitive.WithoutOutline;
        FSmallHoles += primitive.SmallHoles;
        FHolesOutside += primitive.HolesOutside;
    }
    FGeometries.Add(id, std::move(primitives));
}

void TColladaLibraries::ReadController(TDOMElement controller, std::string_view id)
{
    TColladaController result;
    const auto readSource = [&](TDOMElement element) {
        // With no readable reference the source stays empty, and the controller is stored all the
        // same. SourceLibraries stays null for a source in this file, which ControlledGeometry
        // takes as staying in the libraries where it is.
        if (const auto source = ReadReferenceOrId(element, "source", FDocument)) {
            result.Source = source->Id;
            result.SourceLibraries = source->File ? &Of(source->File) : nullptr;
        }
    };
    // A controller that has both is read as a skin, and its morph is neither queued nor counted.
    if (const auto skin = controller.TryChild("skin")) {
        readSource(*skin);
        if (const auto matrix = skin->TryChild("bind_shape_matrix"))
            result.BoundShapeMatrix = ReadColladaMatrix(*matrix, FDocument);
    } else if (const auto morph = controller.TryChild("morph")) {
        readSource(*morph);
        // What the morph holds is read below or left out with a warning of its own.
        morph->MarkAllRead();
        // A morph that cannot be stored under an id of its own, for want of one or because the id
        // is taken, could not be given a shape later, so it is counted at once as not applied.
        if (!id.empty() && !FControllers.Find(id))
            FMorphElements.emplace_back(id, *morph);
        else
            ++FMorphs;
    }
    // Added only after the test above: a morph that was added first would find itself and be taken
    // for a duplicate.
    FControllers.Add(id, result);
}

// Gives the base geometry with its points moved to where the fixed weights put them, or nothing
// where that cannot be done. The result is a geometry like any other, so that a further morph or a
// skin may build on it.
std::optional<TColladaGeometry> TColladaLibraries::ReadFixedMorph(TDOMElement morph, std::string_view id) const
{
    const auto weightsSource = MorphInput(morph, "MORPH_WEIGHT", FDocument);
    const auto targetsSource = MorphInput(morph, "MORPH_TARGET", FDocument);
    const auto weightsArray = weightsSource ? weightsSource->TryChild("float_array") : std::nullopt;
    const auto targetsArray = targetsSource ? targetsSource->TryChild("IDREF_array") : std::nullopt;
    // A channel may name the controller, the source of the weights or the array in it. If one
    // moves any of the three, the weights are not fixed and no single shape would be right.
    if (!weightsArray || !targetsArray || FAnimated.contains(id) ||
        FAnimated.contains(weightsSource->AttributeStringDef("id")) ||
        FAnimated.contains(weightsArray->AttributeStringDef("id")))
        return std::nullopt;

    // The base is a geometry, or a morph of one whose weights are fixed too.
    const std::string_view baseId = ReferencedId(morph, "source", FDocument);
    // Geometries are sought first, then controllers. A controller helps only if its own shape is
    // made already, which is why the constructor reads chains from the base up; a skin or a failed
    // morph has none and ends the attempt.
    const TColladaGeometry* base = FGeometries.Find(baseId);
    if (const TColladaController* controller = base ? nullptr : FControllers.Find(baseId))
        base = controller->Morphed ? &*controller->Morphed : nullptr;
    const TCoordinateNode* basePoints = base ? PointsOf(*base) : nullptr;
    if (!basePoints)
        return std::nullopt;

    struct TTarget {
        std::vector<TVector3> Points;
        std::vector<TVector3> Colors;
        std::vector<TVector3> Normals;
        std::vector<TVector2> TexCoords;
        float Weight;
    };
    std::vector<TTarget> targets;
    std::string_view weightsText = weightsArray->TextData();
    std::string_view targetsText = targetsArray->TextData();
    size_t& nonFinite = FDocument.NonFiniteCount(*weightsArray);
    // Targets and weights are two lists read in parallel: the first weight belongs to the first
    // target. Weights beyond the last target are never looked at.
    for (std::string_view target = NextToken(targetsText); !target.empty(); target = NextToken(targetsText)) {
        const std::string_view weightText = NextToken(weightsText);
        TTarget read{.Weight = weightText.empty() ? 0 : ReadColladaFloat(*weightsArray, weightText, nonFinite)};
        // A target may have points and no faces, which the geometry read does not keep.
        const TColladaGeometry* geometry = FGeometries.Find(target);
        if (const TCoordinateNode* points = geometry ? PointsOf(*geometry) : nullptr)
            read.Points = points->FdPoint.Items();
        else if (const auto source = VerticesSource(target, "POSITION"))
            read.Points = source->VectorsXYZ().Items;
        // Points are weighed index by index, so each target needs a weight and exactly as many
        // points as the base. One that fails gives up the whole morph, as leaving it out would
        // show a shape that the file does not describe. A target that is not a geometry has no
        // points here and normally fails too.
        if (weightText.empty() || read.Points.size() != basePoints->FdPoint.Count())
            return std::nullopt;
        if (const auto source = VerticesSource(target, "COLOR"))
            read.Colors = source->VectorsRGB().Items;
        if (const auto source = VerticesSource(target, "TEXCOORD"))
            read.TexCoords = source->VectorsST().Items;
        if (const auto source = VerticesSource(target, "NORMAL"))
            read.Normals = source->VectorsXYZ().Items;
        targets.push_back(std::move(read));
    }

    // A normalized morph weighs the base by what the targets leave; a relative one adds the targets to it. What the
    // points of the base and the targets hold, they hold alike: their colours, normals and texture coordinates are
    // weighed as their positions, where each target has as many.
    const bool relative = morph.AttributeStringDef("method", "NORMALIZED") == "RELATIVE";
    // With target weights 0.25 and 0.5 the base keeps 0.25. A coordinate of 2 in the base, and of
    // 4 and 6 in the targets, becomes 0.5 + 1 + 3 = 4.5 when normalized, and 2 + 1 + 3 = 6 when
    // relative, where this value is not used.
    float baseWeight = 1;
    for (const TTarget& target : targets)
        baseWeight -= target.Weight;
    // One function for points, colours, normals and texture coordinates: the pointer to member
    // picks the list of each target that goes with the items of the base.
    const auto weigh = [&]<class T>(const std::vector<T>& items, std::vector<T> TTarget::*targetItems) {
        std::vector<T> result = items;
        for (T& item : result)
            item *= relative ? 1 : baseWeight;
        for (const TTarget& target : targets) {
            const std::vector<T>& other = target.*targetItems;
            // One target of another size makes all of it come back unweighed, never half summed.
            // Points cannot end here, as their counts were compared above.
            if (other.size() != items.size())
                return items;
            for (size_t i = 0; i < result.size(); ++i)
                result[i] += other[i] * target.Weight;
        }
        return result;
    };

    // Only what the points hold is weighed: what the faces of the base give their corners stays, as does what the
    // points of a target hold beyond those of the base.
    const auto weighed = [&](std::string_view semantic) {
        if (!VerticesHold(baseId, semantic))
            return false;
        // The loop over the targets has used up targetsText, so the list is read again from its
        // start.
        std::string_view text = targetsArray->TextData();
        for (std::string_view target = NextToken(text); !target.empty(); target = NextToken(text))
            if (!VerticesHold(target, semantic))
                return false;
        return true;
    };

    // The faces of the base, on the weighed points. Normals that the points do not all hold fit only the base's own
    // shape: those of this one are made.
    const auto coord = FDocument.Make<TCoordinateNode>(id);
    // One node for all primitives, so that they go on sharing their points as one mesh.
    coord->FdPoint.SetValue(weigh(basePoints->FdPoint.Items(), &TTarget::Points));
    TColladaGeometry shape;
    for (const TColladaPrimitive& primitive : *base) {
        // Only these two members are taken over from the base; the geometry is filled in next and
        // the rest have their defaults.
        TColladaPrimitive copy{.Material = primitive.Material, .EachWayRound = primitive.EachWayRound};
        copy.X3DGeometry =
            ShallowCopy(*primitive.X3DGeometry, FormatDot("{}_{}", id, primitive.X3DGeometry->X3DName()));
        // The copy still shares its child nodes with the base, which may be shown by itself or
        // serve another morph. From here on, weighed values go into new nodes that replace the
        // shared ones; changing a shared node in place would change the base too.
        copy.X3DGeometry->CoordField()->SetValue(coord);
        // Which faces point against their normals is asked again of the weighed ones.
        JoinFacesEachWayRound(copy);
        auto* faces = NodeCast<TIndexedFaceSetNode>(copy.X3DGeometry.Get());
        if (TSFNode* field = copy.X3DGeometry->NormalField()) {
            const auto* normals = NodeCast<TNormalNode>(field->Value());
            // Normals of a target that holds more or fewer than the base are not weighed: the base's would be left on
            // the weighed shape.
            const auto eachHolds = [&](size_t count) {
                return std::ranges::all_of(targets,
                                           [&](const TTarget& target) { return target.Normals.size() == count; });
            };
            std::vector<TVector3> weighedNormals;
            // An empty normal index means that the normals are picked by the indices of the
            // points, one for each point. With an index of their own they belong to corners, which
            // the targets do not describe, and they are dropped below like any that cannot be
            // weighed.
            if (faces && normals && faces->FdNormalIndex.Items().empty() && weighed("NORMAL") &&
                eachHolds(normals->FdVector.Count()))
                weighedNormals = weigh(normals->FdVector.Items(), &TTarget::Normals);
            // Where the weights cancel a normal out, it points nowhere: the shape's own are made instead.
            if (!weighedNormals.empty() &&
                std::ranges::none_of(weighedNormals, [](const TVector3& normal) { return normal.IsZero(); })) {
                auto morphed = FDocument.Make<TNormalNode>(FormatDot("{}_{}", id, normals->X3DName()));
                morphed->FdVector.SetValue(std::move(weighedNormals));
                field->SetValue(morphed);
            } else {
                // The index goes together with the normals, as it would otherwise point into a
                // list that is gone.
                field->SetValue(nullptr);
                if (faces)
                    faces->FdNormalIndex.SetValue({});
            }
        }

        // Colours that are not weighed stay those of the base, shared with it. Unlike normals they
        // do not depend on the shape, so they still fit.
        if (TSFNode* field = copy.X3DGeometry->ColorField(); field && weighed("COLOR"))
            if (const auto* colors = NodeCast<TColorNode>(field->Value())) {
                auto morphed = FDocument.Make<TColorNode>(FormatDot("{}_{}", id, colors->X3DName()));
                morphed->FdColor.SetValue(weigh(colors->FdColor.Items(), &TTarget::Colors));
                morphed->FdMode.SetValue(colors->FdMode.Value());
                field->SetValue(morphed);
            }
        if (TSFNode* field = copy.X3DGeometry->TexCoordField(); field && weighed("TEXCOORD"))
            if (const auto* points = NodeCast<TTextureCoordinateNode>(field->Value())) {
                auto morphed = FDocument.Make<TTextureCoordinateNode>(FormatDot("{}_{}", id, points->X3DName()));
                morphed->FdPoint.SetValue(weigh(points->FdPoint.Items(), &TTarget::TexCoords));
                field->SetValue(morphed);
            }
        // Comes after the normals have been settled, as it compares the faces with them. It may
        // part the primitive in two, and the second one then follows directly after the first.
        auto eachWay = SplitFacesAgainstTheirNormals(copy, FDocument);
        shape.push_back(std::move(copy));
        if (eachWay)
            shape.push_back(std::move(*eachWay));
    }
    return shape;
}

// Whether the points themselves hold `semantic`, for a geometry or for the one at the bottom of a
// chain of morphs. Only the input is looked for; whether its source can be read is not asked.
bool TColladaLibraries::VerticesHold(std::string_view id, std::string_view semantic) const
{
    // The base of a morph may be a morph, of a morph, and so on.
    constexpr int MaxMorphs = 64;
    // The limit also ends a chain that leads back to itself, which counts as not holding it.
    for (int i = 0; i < MaxMorphs; ++i) {
        const TDOMElement* element = FDocument.Elements.Find(id);
        if (!element)
            return false;
        // A morph has no vertices of its own, so the question passes to its base. A skin ends it
        // with no.
        if (element->TagName() == "controller") {
            const auto morph = element->TryChild("morph");
            if (!morph)
                return false;
            id = ReferencedId(*morph, "source", FDocument);
            continue;
        }
        const auto vertices =
            element->TagName() == "geometry" ? TryDescendant(*element, {"mesh", "vertices"}) : std::nullopt;
        if (!vertices)
            return false;
        for (const TDOMElement input : vertices->ChildrenIterator("input"))
            if (input.AttributeStringDef("semantic") == semantic)
                return true;
        return false;
    }
    return false;
}

std::optional<TColladaSource> TColladaLibraries::VerticesSource(std::string_view id, std::string_view semantic) const
{
    // Unlike VerticesHold this does not follow controllers, so an id of a morph gives nothing.
    const TDOMElement* element = FDocument.Elements.Find(id);
    const auto vertices =
        element && element->TagName() == "geometry" ? TryDescendant(*element, {"mesh", "vertices"}) : std::nullopt;
    if (!vertices)
        return std::nullopt;
    for (const TDOMElement input : vertices->ChildrenIterator("input"))
        if (input.AttributeStringDef("semantic") == semantic) {
            // The first input of the semantic decides: if its source is missing, later ones are
            // not tried.
            const auto sourceId = TryReferencedId(input, "source", FDocument);
            const TDOMElement* source = sourceId ? FDocument.Elements.Find(*sourceId) : nullptr;
            if (!source || source->TagName() != "source")
                return std::nullopt;
            return TColladaSource(*source, FDocument);
        }
    return std::nullopt;
}

const TColladaGeometry* TColladaLibraries::ControlledGeometry(const TColladaController& controller) const
{
    // A skin may be made of a morph, which is made of a geometry; a file may also make a controller of itself.
    constexpr int MaxControllers = 64;
    const TColladaController* current = &controller;
    const TColladaLibraries* libraries = this;
    for (int i = 0; i < MaxControllers && current; ++i) {
        // Without libraries of its own the source is sought where the last step ended. If a skin
        // here names a morph in another file, and that morph a geometry beside it, the second step
        // has null and rightly stays in the other file.
        if (current->SourceLibraries)
            libraries = current->SourceLibraries;
        // A morph with a finished shape ends the walk before its source is looked up; otherwise
        // the unmorphed base would be returned.
        if (current->Morphed)
            return &*current->Morphed;
        if (const TColladaGeometry* geometry = libraries->FGeometries.Find(current->Source))
            return geometry;
        current = libraries->FControllers.Find(current->Source);
    }
    // Reached when a source is found nowhere, and also when 64 steps have led to no geometry, as
    // in a ring. The warning names the source of the controller that was asked for, not the one
    // where the walk stopped.
    ColladaWarning("<controller> references non-existing <geometry> element \"{}\"", controller.Source);
    return nullptr;
}

void TColladaLibraries::ReadCamera(TDOMElement camera, std::string_view id)
{
    // The element itself is kept, not a node made from it, so the camera is turned into one only
    // later.
    if (!id.empty())
        FCameras.Add(id, camera);
}

void TColladaLibraries::ReadLight(TDOMElement light, std::string_view id)
{
    // A light without an id is not read at all, and one that gives no node is not added.
    if (const TNodeRef node = id.empty() ? nullptr : ReadColladaLight(light, FDocument))
        FLights.Add(id, node);
}

const TColladaLibraries& TColladaLibraries::Of(const TColladaFile* file) const
{
    // A null file means the document of these libraries. For another file, its libraries must
    // exist by now, as the pointer is followed without a test.
    return file ? *file->Libraries : *this;
}

TNodePtr<TAppearanceNode> TColladaLibraries::LinesAppearance(const TNodePtr<TAppearanceNode>& appearance,
                                                             bool lit) const
{
    // Kept by the identity of the appearance and by whether it is lit, so that all lines of one
    // material share a node. A null appearance is a key as well and gets one plain appearance for
    // each value of `lit`.
    auto& lines = FLinesAppearances[{appearance.Get(), lit}];
    if (lines)
        return lines;
    lines = appearance ? MakeColladaLinesAppearance(appearance, lit, FDocument) : FDocument.Make<TAppearanceNode>();
    // That of faces too, which the lines must not change.
    if (lines == appearance) {
        // The values go over field by field into a new node before the line properties are set.
        // Setting them on the original would reach the faces that use the same appearance.
        lines = FDocument.Make<TAppearanceNode>();
        const auto copies = lines->Fields();
        const auto originals = appearance->Fields();
        for (size_t i = 0; i < copies.size(); ++i)
            copies[i].AssignValue(originals[i]);
    }
    // A Collada line has no width: it is drawn as thin as lines can be, which a LineProperties of no scale asks for,
    // also of a viewer that reads the conversion.
    lines->SetLineProperties(FDocument.Make<TLinePropertiesNode>());
    return lines;
}

TNodePtr<TAbstractGeometryNode> TColladaLibraries::GeometryIn(const TColladaPrimitive& primitive,
                                                              const TNodePtr<TAppearanceNode>& appearance) const
{
    // Only line sets with an appearance need a variant; everything else is shown by the geometry
    // as it was read.
    if (!appearance || !primitive.X3DGeometry || !primitive.X3DGeometry->Is<TIndexedLineSetNode>())
        return primitive.X3DGeometry;
    // The result depends on both the lines and the material, so the same lines under two materials
    // have two entries, and a second use of one pair returns the first node.
    auto& lines = FTexturedLines[{primitive.X3DGeometry.Get(), appearance.Get()}];
    if (lines)
        return lines;
    // Lines are lit by their normals in a lit material.
    TNodePtr<TAbstractGeometryNode> lit;
    // This needs both a line normal and a material of this node type. Otherwise the plain geometry
    // goes on to the texturing step.
    if (primitive.LineNormal && NodeCast<TMaterialNode>(appearance->Material()))
        lit = MakeColladaLitLines(primitive, FDocument);
    lines = MakeColladaTexturedLines(primitive, lit ? *lit : *primitive.X3DGeometry, *appearance, FOpacityTextures,
                                     FDocument);
    return lines;
}

namespace {

using TTexCoordNames = std::unordered_map<const TAppearanceNode*, std::string_view>;

/// The name that `names`, of these libraries or else of `unbound`, give the texture coordinates of `appearance`.
const std::string_view* TexCoordName(const TAppearanceNode* appearance, const TTexCoordNames& names,
                                     const TTexCoordNames& unbound)
{
    // Looked up by the identity of the node, not by its name, so the appearance must be the very
    // one that the material gave. The pointer returned leads into the map and lasts as long as its
    // entry.
    if (const auto found = names.find(appearance); found != names.end())
        return &found->second;
    if (const auto found = unbound.find(appearance); found != unbound.end())
        return &found->second;
    return nullptr;
}

/// The set that the <instance_material> of `symbol` binds to the texture coordinates named `texCoord`.
std::optional<int32_t> BoundSet(TDOMElement bindings, std::string_view symbol, std::string_view texCoord)
{
    for (const TDOMElement binding : bindings.ChildrenIterator("instance_material")) {
        if (binding.TryAttributeString("symbol") != symbol)
            continue;
        // An input named "UV" of the semantic TEXCOORD with an input_set of 1 answers 1 when the
        // material calls its coordinates "UV". Without an input_set there is no answer, and the
        // set that was read first is used.
        for (const TDOMElement input : binding.ChildrenIterator("bind_vertex_input"))
            if (input.TryAttributeString("semantic") == texCoord &&
                input.AttributeStringDef("input_semantic") == "TEXCOORD")
                return input.TryAttributeInteger("input_set");
        // The first binding of the symbol decides. Another one of the same symbol further on is
        // not asked.
        return std::nullopt;
    }
    return std::nullopt;
}

/// The index that names the texture coordinates of each corner of `faces`: their own, or else that of the points.
const std::vector<int32_t>& CornerTexCoordIndex(const TIndexedFaceSetNode& faces)
{
    // X3D lets an empty texture coordinate index stand for the one of the points. The reference
    // leads into the node, so it holds only while the node and that field do.
    return faces.FdTexCoordIndex.Count() != 0 ? faces.FdTexCoordIndex.Items() : faces.FdCoordIndex.Items();
}

/// The faces of `color` with the texture coordinates of `opacity` after their own, where both read the same faces
/// with texture coordinates; null where they do not. Each corner names its pair of coordinates by one index.
TNodePtr<TIndexedFaceSetNode> WithTwoTexCoords(const TAbstractGeometryNode* color, const TAbstractGeometryNode* opacity,
                                               const TColladaDocument& document)
{
    const auto* first = NodeCast<TIndexedFaceSetNode>(color);
    const auto* second = NodeCast<TIndexedFaceSetNode>(opacity);
    // The two readings must list the same corners in the same order, as the indices are paired by
    // position below.
    if (!first || !second || first->FdCoordIndex.Items() != second->FdCoordIndex.Items())
        return nullptr;
    const auto* firstPoints = NodeCast<TTextureCoordinateNode>(first->FdTexCoord.Value());
    const auto* secondPoints = NodeCast<TTextureCoordinateNode>(second->FdTexCoord.Value());
    if (!firstPoints || !secondPoints)
        return nullptr;

    const std::vector<int32_t>& firstIndex = CornerTexCoordIndex(*first);
    const std::vector<int32_t>& secondIndex = CornerTexCoordIndex(*second);
    const std::vector<int32_t>& coordIndex = first->FdCoordIndex.Items();
    // Each position of the point index is used to read both others, so a shorter one would be read
    // past its end.
    if (firstIndex.size() < coordIndex.size() || secondIndex.size() < coordIndex.size())
        return nullptr;
    // One index serves both as they are, where they name the same corners alike.
    TNodeRef firstMade = first->FdTexCoord.Value();
    TNodeRef secondMade = second->FdTexCoord.Value();
    std::vector<int32_t> index = first->FdTexCoordIndex.Items();
    if (firstIndex != secondIndex) {
        index.clear();
        // X3D has one texture coordinate index for all lists of a multi-texture coordinate, so
        // each distinct pair gets a number. Indices 0 1 2 -1 0 2 3 -1 and 4 5 6 -1 4 6 6 -1 give
        // the pairs (0,4), (1,5), (2,6) and (3,6), hence 0 1 2 -1 0 2 3 -1, and coordinate 6 of
        // the second list is written twice.
        std::map<std::pair<int32_t, int32_t>, int32_t> made;
        std::vector<TVector2> firstItems;
        std::vector<TVector2> secondItems;
        const size_t firstCount = firstPoints->FdPoint.Count();
        const size_t secondCount = secondPoints->FdPoint.Count();
        index.reserve(coordIndex.size());
        for (size_t i = 0; i < coordIndex.size(); ++i) {
            // The ends of the faces are taken from the point index, so the new index breaks
            // exactly where it does.
            if (coordIndex[i] < 0) {
                index.push_back(-1);
                continue;
            }
            const auto key = std::pair(firstIndex[i], secondIndex[i]);
            // An index outside its list leaves no coordinate to copy. The whole join is given up,
            // and the caller stays with the faces of the colour.
            if (key.first < 0 || key.second < 0 || size_t(key.first) >= firstCount || size_t(key.second) >= secondCount)
                return nullptr;
            // The number of items so far is the index that a new pair will have; a known pair
            // keeps its old one. Both lists grow together, so one number is right for both.
            const auto [found, added] = made.try_emplace(key, int32_t(firstItems.size()));
            if (added) {
                firstItems.push_back(firstPoints->FdPoint.Items()[size_t(key.first)]);
                secondItems.push_back(secondPoints->FdPoint.Items()[size_t(key.second)]);
            }
            index.push_back(found->second);
        }
        auto firstPairs = document.Make<TTextureCoordinateNode>();
        firstPairs->FdPoint.SetValue(std::move(firstItems));
        auto secondPairs = document.Make<TTextureCoordinateNode>();
        secondPairs->FdPoint.SetValue(std::move(secondItems));
        firstMade = firstPairs;
        secondMade = secondPairs;
    }

    // A new node, as the faces of the colour may also be shown under another material. Points,
    // normals and colours are shared with it, and only the texture coordinates differ.
    auto faces = document.Make<TIndexedFaceSetNode>(FormatDot("{}_opacity", first->X3DName()));
    faces->SetSolid(first->FdSolid.Value());
    faces->SetCreaseAngle(first->CreaseAngle());
    faces->FdCoord.SetValue(first->FdCoord.Value());
    faces->FdNormal.SetValue(first->FdNormal.Value());
    faces->FdColor.SetValue(first->FdColor.Value());
    faces->FdCoordIndex.SetValue(coordIndex);
    faces->FdNormalIndex.SetValue(first->FdNormalIndex.Items());
    faces->FdColorIndex.SetValue(first->FdColorIndex.Items());
    auto both = document.Make<TMultiTextureCoordinateNode>();
    both->FdTexCoord.Add(firstMade);
    both->FdTexCoord.Add(secondMade);
    faces->FdTexCoord.SetValue(both);
    faces->FdTexCoordIndex.SetValue(std::move(index));
    return faces;
}

} // namespace

TColladaTexCoordSets TColladaLibraries::TexCoordSetsFor(std::string_view name, TDOMElement instance,
                                                        const TNodePtr<TAppearanceNode>& appearance,
                                                        const TColladaLibraries& unbound) const
{
    TColladaTexCoordSets sets;
    if (!appearance)
        return sets;
    const std::string_view* color = TexCoordName(appearance.Get(), FTexCoordNames, unbound.FTexCoordNames);
    const std::string_view* opacity =
        TexCoordName(appearance.Get(), FOpacityTexCoordNames, unbound.FOpacityTexCoordNames);
    // Set before the bindings are looked at: an opacity texture with coordinates of its own stays
    // known as such even where the instance binds none, and then uses the set that was read first.
    sets.OwnOpacity = opacity != nullptr;
    const auto bindings = TryDescendant(instance, {"bind_material", "technique_common"});
    if (!bindings)
        return sets;
    if (color)
        sets.Color = BoundSet(*bindings, name, *color);
    if (opacity)
        sets.Opacity = BoundSet(*bindings, name, *opacity);
    return sets;
}

const TColladaPrimitive& TColladaLibraries::PrimitiveFor(std::string_view id, const TColladaGeometry& geometry,
                                                         size_t index, const TColladaTexCoordSets& sets) const
{
    // Each texture gets the reading that has its set. The second is asked for only if opacity has
    // coordinates of its own, as otherwise both textures use those of the colour.
    const TColladaPrimitive& color = PrimitiveFor(id, geometry, index, sets.Color);
    if (!sets.OwnOpacity)
        return color;
    const TColladaPrimitive& opacity = PrimitiveFor(id, geometry, index, sets.Opacity);
    // The sets that the two readings hold, which an unbound or missing set leaves the first.
    if (&color == &opacity || color.TexCoordSet == opacity.TexCoordSet)
        return color;

    // The entry starts as a copy of the colour's primitive and stays so if the two cannot be
    // joined, so a failed join is not tried again. The key has the sets that the readings really
    // hold, not those asked for, so different requests with the same outcome share it.
    auto [found, added] = FTwoTexCoords.try_emplace({id, index, color.TexCoordSet, opacity.TexCoordSet}, color);
    if (added) {
        if (auto faces = WithTwoTexCoords(color.X3DGeometry.Get(), opacity.X3DGeometry.Get(), FDocument))
            found->second.X3DGeometry = std::move(faces);
    }
    return found->second;
}

const TColladaPrimitive& TColladaLibraries::PrimitiveFor(std::string_view id, const TColladaGeometry& geometry,
                                                         size_t index, std::optional<int32_t> set) const
{
    const TColladaPrimitive& read = geometry[index];
    // No set asked for, the one already read, or one that the primitive does not have: each keeps
    // the first reading. If the primitive holds sets 0 and 1 and was read with 0, only a request
    // for 1 goes further.
    if (!set || set == read.TexCoordSet || std::ranges::find(read.TexCoordSets, *set) == read.TexCoordSets.end())
        return read;
    // The id may also be that of a controller, whose shape is not what a geometry element says, so
    // there is nothing to read again.
    const TDOMElement* element = FDocument.Elements.Find(id);
    if (!element || element->TagName() != "geometry")
        return read;

    // The whole geometry is read once for each set, and its other primitives then find their
    // reading here. If the new reading has another number of primitives, `index` could mean a
    // different one or none, and the first reading is returned.
    auto [found, added] = FOtherTexCoords.try_emplace({id, *set});
    if (added)
        found->second = ReadColladaGeometry(*element, FDocument, set);
    // Each reading parts the faces alike, unless the sets leave out different faces.
    return found->second.size() == geometry.size() ? found->second[index] : read;
}

TNodePtr<TAppearanceNode> TColladaLibraries::MaterialToX3D(std::string_view name, TDOMElement instance,
                                                           const TColladaLibraries& unbound) const
{
    // Faces without a material name are no error, so they get no appearance and no warning.
    if (name.empty())
        return nullptr;

    // Without a binding, the name is itself taken for the id of a material, sought in `unbound`. A
    // bound target is instead resolved from this file, or from the one that it names.
    const TColladaLibraries* libraries = &unbound;
    if (const auto bindings = TryDescendant(instance, {"bind_material", "technique_common"}))
        for (const TDOMElement binding : bindings->ChildrenIterator("instance_material"))
            if (binding.TryAttributeString("symbol") == name && binding.HasAttribute("target")) {
                // A binding whose target cannot be resolved gives no appearance, rather than
                // falling back to a material that happens to have the name of the symbol.
                const auto target = ReadReferenceOrId(binding, "target", FDocument);
                if (!target)
                    return nullptr;
                name = target->Id;
                libraries = &Of(target->File);
            }

    if (const auto* appearance = libraries->FMaterials.Find(name))
        return *appearance;
    ColladaWarning("Referencing non-existing material name \"{}\"", name);
    return nullptr;
}

} // namespace tarn
