#include "x3d/write/StandardForms.h"

#include "x3d/Version.h"
#include "x3d/fields/VisitField.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/interpolation/AbstractCommonInterpolatorNode.h"
#include "x3d/nodes/shape/Materials.h"

#include <unordered_set>

namespace tarn {
namespace {

/// A list field of plain items, whose array can be edited.
template <class TField>
concept EditableList = requires(TField& field)
{
    {
        field.EditItems()
        } -> std::same_as<std::vector<typename TField::TItem>&>;
};

/// Each key but the last is followed by the next key with the same values. False, with nothing changed, when the values
/// do not come in equal runs for the keys.
template <class TItem>
bool HoldEachValue(std::vector<float>& keys, std::vector<TItem>& values)
{
    const size_t count = keys.size();
    if (count < 2 || values.empty() || values.size() % count != 0)
        return false;

    const size_t run = values.size() / count;
    std::vector<float> heldKeys;
    std::vector<TItem> heldValues;
    heldKeys.reserve(2 * count - 1);
    heldValues.reserve(run * (2 * count - 1));
    for (size_t i = 0; i < count; ++i) {
        const auto valuesOfKey = values.begin() + static_cast<ptrdiff_t>(i * run);
        if (i > 0) {
            heldKeys.push_back(keys[i]);
            heldValues.insert(heldValues.end(), valuesOfKey - static_cast<ptrdiff_t>(run), valuesOfKey);
        }
        heldKeys.push_back(keys[i]);
        heldValues.insert(heldValues.end(), valuesOfKey, valuesOfKey + static_cast<ptrdiff_t>(run));
    }
    keys = std::move(heldKeys);
    values = std::move(heldValues);
    return true;
}

/// Calls `change` once for each node of `root`, however many places the graph holds it in, unless the engine's
/// extensions are written, which say all that these forms stand for.
template <class F>
void ChangeEachNodeForStandardX3D(TX3DNode& root, F&& change)
{
    if (X3DExtensions)
        return;
    std::unordered_set<const TX3DNode*> done;
    SearchNodes(root, [&](TX3DNode& node) {
        if (done.insert(&node).second)
            change(node);
        return false;
    });
}

} // namespace

void HoldStepKeys(TX3DNode& root, TUndoList& undo)
{
    ChangeEachNodeForStandardX3D(root, [&](TX3DNode& node) {
        auto* interpolator = NodeCast<TAbstractCommonInterpolatorNode>(&node);
        TX3DField* keyValue = interpolator ? interpolator->FindField("keyValue") : nullptr;
        if (!keyValue || interpolator->Interpolation() != TInterpolation::inStep)
            return;

        VisitField(*keyValue, [&]<class TField>(TField& values) {
            if constexpr (EditableList<TField>) {
                std::vector<float> keys = interpolator->FdKey.Items();
                std::vector<typename TField::TItem> items = values.Items();
                if (!HoldEachValue(keys, items))
                    return;
                auto steppedKeys = std::exchange(interpolator->FdKey.EditItems(), std::move(keys));
                auto steppedValues = std::exchange(values.EditItems(), std::move(items));
                undo.Add([interpolator, &values, steppedKeys = std::move(steppedKeys),
                          steppedValues = std::move(steppedValues)]() mutable {
                    interpolator->FdKey.EditItems() = std::move(steppedKeys);
                    values.EditItems() = std::move(steppedValues);
                });
            }
        });
    });
}

void HoldHalfWayHighlights(TX3DNode& root, TUndoList& undo)
{
    ChangeEachNodeForStandardX3D(root, [&](TX3DNode& node) {
        auto* material = NodeCast<TMaterialNode>(&node);
        if (!material || !material->ReflectedHighlight() || material->FdShininess.ValueFromIsClause())
            return;
        const float shininess = material->Shininess();
        material->FdShininess.SetValue(
            static_cast<const TPhongMaterialInfo&>(material->MaterialInfo()).HalfWayShininessExp() / 128);
        undo.Add([material, shininess] { material->FdShininess.SetValue(shininess); });
    });
}

} // namespace tarn
