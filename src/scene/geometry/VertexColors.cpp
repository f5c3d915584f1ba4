/*
 * Chooses where the colours of a mesh come from and writes one for each vertex. The constructor
 * sets the unlit colour, then binds either VRML 1.0 materials or a colour node, and adds a colour
 * attribute only if there is something to fill it with. FBinding then says which item a vertex
 * takes, and the pointers that were set tell Fill which source to read. They point to data of the
 * scene that this class does not own, so it must stay in place until Fill is done.
 */
#include "scene/geometry/VertexColors.h"

#include "base/Log.h"
#include "scene/geometry/ElementWriter.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/AbstractColorNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/vrml1/AbstractIndexedNode_1.h"
#include "x3d/nodes/vrml1/MaterialBindingNode_1.h"
#include "x3d/nodes/vrml1/MaterialNode_1.h"
#include "x3d/nodes/vrml1/PointSetNode_1.h"

namespace tarn {
namespace {

using TFamily = TArraysGenerator::TFamily;

std::optional<TVector4> UnlitColorOf(const TArraysSource& source, const TMeshTopology& mesh)
{
    // A VRML 1.0 point set shows the diffuse colour of its first material, whatever the lighting.
    if (source.Geometry.Is<TPointSetNode_1>()) {
        const TPhongMaterialInfo& material = source.State.VRML1State.Material().MaterialInfo(0);
        return Vector4(material.DiffuseColor(), material.Opacity());
    }

    // VRML 1.0 indexed lines are left out, so they get an unlit colour only as a wireframe.
    const bool unlitLines = mesh.Family == TFamily::Lines && !source.Geometry.Is<TAbstractIndexedNode_1>();
    if (!mesh.Wireframe && mesh.Family != TFamily::Points && !unlitLines)
        return std::nullopt;
    // Lines and points given normals take the light as faces do, and are not drawn in their emission alone.
    if (!mesh.Wireframe && source.Geometry.Lit(source.State))
        return std::nullopt;

    // A shape without a material is drawn in white.
    const TMaterialInfo* material = source.State.MaterialInfo();
    return material ? Vector4(material->EmissiveColor(), material->Opacity()) : White;
}

TBinding ColorBindingOf(const TAbstractGeometryNode& geometry)
{
    if (const auto* faces = NodeCast<TIndexedFaceSetNode>(&geometry))
        return TBinding::Of(faces->ColorPerVertex(), &faces->FdColorIndex);
    if (const auto* lines = NodeCast<TIndexedLineSetNode>(&geometry))
        return TBinding::Of(lines->ColorPerVertex(), &lines->FdColorIndex);
    // Other geometry has no index or flag for its colours, so they follow the points.
    return TBinding::PerPoint();
}

TBinding MaterialBindingOf(TVRML1Binding binding, const TMFLong& index)
{
    using enum TVRML1Binding;

    // A single -1 is the field's default.
    const bool indexed = index.Count() > 1 || (index.Count() == 1 && index.Items()[0] != -1);
    // The indexed kinds need a real index and fall back to one material for the whole shape
    // without it: both an empty field and a lone -1 count as none, while a lone 0 is an index.
    switch (binding) {
    case vbPerPart:
    case vbPerFace: return TBinding::PerRange();
    case vbPerPartIndexed:
    case vbPerFaceIndexed: return indexed ? TBinding::PerRange(&index) : TBinding::Overall();
    case vbPerVertex: return TBinding::PerPoint();
    case vbPerVertexIndexed: return indexed ? TBinding::PerPosition(&index) : TBinding::Overall();
    default: return TBinding::Overall();
    }
}

} // namespace

TVertexColors::TVertexColors(const TArraysSource& source, const TMeshTopology& mesh, TGeometryArrays& arrays,
                             TFaceCheck& check)
    : FArrays(arrays)
{
    // Set on both paths, even when colours for each vertex follow.
    arrays.ForcedUnlitColor = UnlitColorOf(source, mesh);
    if (const auto* indexed = NodeCast<TAbstractIndexedNode_1>(&source.Geometry))
        BindMaterials(*indexed, source.State);
    else
        BindColorNode(source, mesh, check);
}

void TVertexColors::BindColorNode(const TArraysSource& source, const TMeshTopology& mesh, TFaceCheck& check)
{
    TAbstractGeometryNode& geometry = source.Geometry;
    const TMFVec3f* color = geometry.InternalColor();
    const TMFVec4f* colorRGBA = geometry.InternalColorRGBA();
    if (!color && !colorRGBA)
        return;

    // For points, too few colours means none at all: 2 colours for 3 points warn and leave FColor
    // and FColorRGBA null, so Fill writes nothing. Other families go on, and their faces are
    // checked one by one below.
    if (mesh.Family == TFamily::Points && (color ? color->Count() : colorRGBA->Count()) < mesh.Points.size())
        return WritelnWarning("VRML/X3D", "Not enough colors specified for PointSet");

    FColor = color;
    FColorRGBA = colorRGBA;
    FBinding = ColorBindingOf(geometry);
    const TColorMode mode = geometry.InternalColorNode()->Mode();
    // The flag asks for four components rather than three. Fill must read the attribute as
    // TVector4 in just the case where FColorRGBA is set.
    FArrays.AddColor(mode, colorRGBA != nullptr);

    FLost.emplace(mesh, FBinding, color ? color->Count() : colorRGBA->Count(), TCornerItem::Color, check);
    // Without lost faces the optional is emptied again, which lets Fill take the plain copy
    // instead of testing the face of each vertex.
    if (!FLost->Any())
        return FLost.reset();
    // Where the colours take the place of the material's, such a face shows that; where they tint it, no tint.
    const TMaterialInfo* material = source.State.MaterialInfo();
    FLostColor = mode == TColorMode::cmReplace && material ? Vector4(material->MainColor(), material->Opacity())
                                                           : TVector4(1, 1, 1, 1);
}

template <class TField>
void TVertexColors::FillLosing(TElementWriter& writer, const TField& field) const
{
    using TItem = typename TField::TItem;
    // The type of the field's items gives that of the attribute, so one body serves colours with
    // and without opacity.
    const auto target = FArrays.Attributes<TItem>(FArrays.ColorOffset());
    writer.ForEachVertex([&](size_t element, uint32_t position, const TCoordRange& range) {
        // A face loses its colours as a whole: all its vertices get the same replacement, even
        // those whose own colour exists.
        if (FLost->Of(range)) {
            if constexpr (std::is_same_v<TItem, TVector4>)
                target[element] = FLostColor;
            else
                target[element] = FLostColor.XYZ();
        } else {
            target[element] = SafeItem(field, FBinding.ItemNumber(writer.Mesh(), position, range));
        }
    });
}

void TVertexColors::BindMaterials(const TAbstractIndexedNode_1& geometry, const TX3DGraphTraverseState& state)
{
    FBinding = MaterialBindingOf(state.VRML1State.MaterialBinding().Value(), geometry.FdMaterialIndex);
    // One material for the whole shape needs no colour for each vertex, so FMaterials stays null
    // and no attribute is added.
    if (FBinding.Kind == TBinding::TKind::Overall)
        return;

    FMaterials = &state.VRML1State.Material();
    // Materials carry an opacity, so four components are asked for, and FillFromMaterials writes
    // TVector4.
    FArrays.AddColor(TColorMode::cmReplace, true);
}

void TVertexColors::Fill(TElementWriter& writer) const
{
    // The cases with lost faces must come first, since FColor or FColorRGBA is set in them too and
    // would match the plain copies below.
    if (FLost && FColor)
        FillLosing(writer, *FColor);
    else if (FLost && FColorRGBA)
        FillLosing(writer, *FColorRGBA);
    else if (FColor)
        writer.Assign("colors", FArrays.Attributes<TVector3>(FArrays.ColorOffset()), *FColor, FBinding);
    else if (FColorRGBA)
        writer.Assign("RGB colors", FArrays.Attributes<TVector4>(FArrays.ColorOffset()), *FColorRGBA, FBinding);
    else if (FMaterials)
        FillFromMaterials(writer);
}

void TVertexColors::FillFromMaterials(TElementWriter& writer) const
{
    // Many small shapes may share one long list, so a colour is worked out only when a vertex asks for it.
    std::vector<std::optional<TVector4>> colors(FMaterials->MaterialCount());

    writer.Gather(FArrays.Attributes<TVector4>(FArrays.ColorOffset()), FBinding, [&](int64_t number) {
        // A number outside the list takes the nearest material: with 3 materials, -1 gives the
        // first and 7 the last.
        number = std::clamp<int64_t>(number, 0, std::ssize(colors) - 1);
        if (!colors[number]) {
            const TPhongMaterialInfo& material = FMaterials->MaterialInfo(number);
            // A purely emissive material shows its emission, and any other its diffuse colour. The
            // result is kept, so later vertices with the same number reuse it.
            const TVector3 color = material.PureEmissive() ? material.EmissiveColor() : material.DiffuseColor();
            colors[number] = Vector4(color, material.Opacity());
        }
        return *colors[number];
    });
}

} // namespace tarn
