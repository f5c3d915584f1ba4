#pragma once

#include "scene/geometry/Binding.h"
#include "scene/geometry/LostItems.h"

namespace tarn {

class TAbstractIndexedNode_1;
class TElementWriter;
class TMaterialNode_1;

/// The colours of a mesh: from a colour node, from VRML 1.0 materials, or the one colour of an unlit shape.
class TVertexColors {
public:
    /// Adds the colour to the arrays, if the mesh has one for each vertex, and sets their unlit colour. The faces that
    /// name colours that are not there lose them, counted in `check`, and get the colour of a face without any.
    TVertexColors(const TArraysSource& source, const TMeshTopology& mesh, TGeometryArrays& arrays, TFaceCheck& check);

    bool FollowsPoints() const { return FBinding.FollowsPoints(); }
    void Fill(TElementWriter& writer) const;

private:
    void BindColorNode(const TArraysSource& source, const TMeshTopology& mesh, TFaceCheck& check);
    /// Of a colour node, where faces lost their colours.
    template <class TField>
    void FillLosing(TElementWriter& writer, const TField& field) const;
    void BindMaterials(const TAbstractIndexedNode_1& geometry, const TX3DGraphTraverseState& state);
    void FillFromMaterials(TElementWriter& writer) const;

    TGeometryArrays& FArrays;
    TBinding FBinding;
    /// At most one of these is set.
    const TMFVec3f* FColor = nullptr;
    const TMFVec4f* FColorRGBA = nullptr;
    TMaterialNode_1* FMaterials = nullptr;
    /// The faces that lost their colours, where some did, and what they get.
    std::optional<TLostItems> FLost;
    TVector4 FLostColor = {};
};

} // namespace tarn
