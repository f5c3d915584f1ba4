/*
 * Presents the parallel lists of a VRML 1.0 material as single Phong materials. MaterialInfo hands
 * out one small view per index, made on first demand and owned by the node. A view stores no
 * colours: it reads the node's fields at each call, so later changes to the fields show through
 * it. Lists may differ in length, as each is clamped to its own end.
 */
#include "x3d/nodes/vrml1/MaterialNode_1.h"

#include "x3d/graph/traverse/VRML1State.h"
#include "x3d/nodes/vrml1/Texture2Node_1.h"

#include <algorithm>
#include <deque>

namespace tarn {

namespace {

// Refers to the node without owning it, so it must not outlive the node.
class TMaterialInfo_1 final : public TPhongMaterialInfo {
public:
    TMaterialInfo_1(TMaterialNode_1& node, size_t index) : FNode(node), FIndex(index) {}

    // The second argument stands in only for an empty field. These defaults also apply to a pure
    // emissive material, so code that sets up lighting has to ask PureEmissive first.
    TTarnColorRGB AmbientColor() const override { return Item(FNode.AmbientColor(), {0.2f, 0.2f, 0.2f}); }
    TTarnColorRGB DiffuseColor() const override { return Item(FNode.DiffuseColor(), {0.8f, 0.8f, 0.8f}); }
    TTarnColorRGB SpecularColor() const override { return Item(FNode.SpecularColor(), {}); }
    TTarnColorRGB EmissiveColor() const override { return Item(FNode.EmissiveColor(), {}); }
    float Shininess() const override { return Item(FNode.Shininess(), 0.2f); }
    float Transparency() const override { return Item(FNode.Transparency(), 0.0f); }

    // The braces make a list of one item, so the new value shows at all indexes, not just this
    // one.
    void SetDiffuseColor(const TTarnColorRGB& color) override { FNode.SetDiffuseColor({color}); }
    void SetSpecularColor(const TTarnColorRGB& color) override { FNode.SetSpecularColor({color}); }
    void SetEmissiveColor(const TTarnColorRGB& color) override { FNode.SetEmissiveColor({color}); }
    void SetTransparency(float transparency) override { FNode.SetTransparency({transparency}); }

    TMainTexture MainTexture(const TAppearanceNode*, const TVRML1State& state, TAbstractGeometryNode*) const override
    {
        // The texture comes from the traverse state; the appearance and geometry are not
        // consulted.
        return {&state.Texture2()};
    }

    TTarnColorRGB ReflectionColor() const override
    {
        // One number becomes a grey: 0.5 gives (0.5, 0.5, 0.5).
        const float mirror = Item(FNode.Mirror(), 0.0f);
        return {mirror, mirror, mirror};
    }

    TTarnColorRGB ReflSpecular() const override { return Item(FNode.ReflSpecular(), TBase::ReflSpecular()); }
    TTarnColorRGB ReflDiffuse() const override { return Item(FNode.ReflDiffuse(), TBase::ReflDiffuse()); }
    TTarnColorRGB TransSpecular() const override { return Item(FNode.TransSpecular(), TBase::TransSpecular()); }
    TTarnColorRGB TransDiffuse() const override { return Item(FNode.TransDiffuse(), TBase::TransDiffuse()); }
    float ReflSpecularExp() const override { return Item(FNode.ReflSpecularExp(), TBase::ReflSpecularExp()); }
    float TransSpecularExp() const override { return Item(FNode.TransSpecularExp(), TBase::TransSpecularExp()); }

private:
    using TBase = TPhongMaterialInfo;

    template <class T>
    T Item(const std::vector<T>& items, const T& whenEmpty) const
    {
        // With 2 items, index 5 reads item 1. The empty test comes first because size() - 1 would
        // wrap around on an empty list.
        return items.empty() ? whenEmpty : items[std::min(FIndex, items.size() - 1)];
    }

    TMaterialNode_1& FNode;
    size_t FIndex;
};

} // namespace

/// A deque, so that growing moves none of those that were handed out.
struct TMaterialNode_1::TInfos : std::deque<TMaterialInfo_1> {};

// Defined here, after TInfos is complete, as the unique_ptr cannot delete an incomplete type.
TMaterialNode_1::TMaterialNode_1() = default;
TMaterialNode_1::~TMaterialNode_1() = default;

TPhongMaterialInfo& TMaterialNode_1::MaterialInfo(int64_t index)
{
    if (!FInfos)
        FInfos = std::make_unique<TInfos>();

    // With 3 materials, -2 gives 0 and 7 gives 2. Negative indexes are caught before the cast to
    // an unsigned type, and the count is at least 1, so the subtraction cannot wrap.
    const size_t nearest = index <= 0 ? 0 : std::min(size_t(index), MaterialCount() - 1);
    // Fills the gap up to the wanted place, so that each view's index equals its position.
    while (FInfos->size() <= nearest)
        FInfos->emplace_back(*this, FInfos->size());
    return (*FInfos)[nearest];
}

size_t TMaterialNode_1::MaterialCount() const
{
    return std::max({size_t{1}, FdAmbientColor.Count(), FdDiffuseColor.Count(), FdSpecularColor.Count(),
                     FdEmissiveColor.Count(), FdShininess.Count(), FdTransparency.Count(), FdMirror.Count(),
                     FdReflSpecular.Count(), FdReflDiffuse.Count(), FdTransSpecular.Count(), FdTransDiffuse.Count(),
                     FdReflSpecularExp.Count(), FdTransSpecularExp.Count()});
}

bool TMaterialNode_1::PureEmissive() const
{
    return AmbientColor().empty() && DiffuseColor().empty() && SpecularColor().empty();
}

void TMaterialNode_1::ForcePureEmissive()
{
    // Emptying these three lists is what makes PureEmissive true; each change is announced once
    // its list is empty.
    for (TMFColor* field : {&FdAmbientColor, &FdDiffuseColor, &FdSpecularColor}) {
        field->Clear();
        field->Changed();
    }
}

} // namespace tarn
