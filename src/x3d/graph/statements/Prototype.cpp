/*
 * Copies prototype declarations and resolves external ones. LoadReferenced drops any earlier
 * result, then tries the URLs until one leads to a built-in class or to a prototype in a file held
 * through the model cache; in the latter case the declared fields then take that prototype's
 * values. A URL that fails leaves a warning and nothing resolved. A deep copy of an external
 * prototype has to be resolved by itself.
 */
#include "x3d/graph/statements/Prototype.h"

#include "base/Log.h"
#include "base/text/Strings.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "x3d/cache/X3DCache.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/NodesManager.h"
#include "x3d/graph/RootNode.h"

namespace tarn {

const TX3DField* TX3DPrototypeBase::TryFindFieldName(std::string_view name) const
{
    // Events are passed over, so an event declared earlier under the same name does not hide the
    // field.
    for (const auto& member : InterfaceDeclarations)
        if (member->AsField() && member->X3DName() == name)
            return member->AsField();
    return nullptr;
}

bool TX3DPrototypeBase::IsLeftOut(std::string_view name) const
{
    return std::ranges::find(LeftOutNames, name) != LeftOutNames.end();
}

void TX3DPrototypeBase::CopyInterfaceTo(TX3DPrototypeBase& copy, TX3DNodeDeepCopyState& state) const
{
    copy.SetPositionInParent(PositionInParent());
    copy.X3DName = X3DName;
    copy.BaseUrl = BaseUrl;
    copy.LeftOutNames = LeftOutNames;

    for (const auto& member : InterfaceDeclarations) {
        TX3DFieldOrEvent& declared = *copy.InterfaceDeclarations.emplace_back(member->Clone());
        if (const TX3DField* field = member->AsField())
            state.CopyField(*field, *declared.AsField());
    }
}

std::shared_ptr<TX3DPrototypeBase> TX3DPrototype::DeepCopy(TX3DNodeDeepCopyState& state) const
{
    auto copy = std::make_shared<TX3DPrototype>();
    CopyInterfaceTo(*copy, state);
    copy->Node = state.DeepCopy(Node.Get());
    return copy;
}

std::shared_ptr<TX3DPrototypeBase> TX3DExternalPrototype::DeepCopy(TX3DNodeDeepCopyState& state) const
{
    auto copy = std::make_shared<TX3DExternalPrototype>();
    CopyInterfaceTo(*copy, state);
    // The loaded file stays with the original: its pointer counts as one reference in the cache,
    // and a copy holding it too would give that reference back twice.
    copy->UrlList.AssignValue(UrlList);
    return copy;
}

void TX3DExternalPrototype::UnloadReferenced()
{
    FReferencedClass = nullptr;
    FReferencedPrototype = nullptr;
    if (FReferencedFile)
        X3DCache().FreeNode(FReferencedFile);
}

void TX3DExternalPrototype::LoadReferenced(const TX3DVersion& version)
{
    UnloadReferenced();
    // A URL shorter than four characters is compared as it is, and goes to LoadFromFile.
    for (const std::string_view url : UrlList.Items())
        if (SameText(url.substr(0, 4), "urn:") ? LoadFromUrn(url, version) : LoadFromFile(url))
            break;

    if (FReferencedPrototype)
        TakeReferencedDefaults();
}

bool TX3DExternalPrototype::LoadFromUrn(std::string_view urn, const TX3DVersion& version)
{
    FReferencedClass = NodesManager().URNToClass(urn, version);
    if (!FReferencedClass)
        WritelnWarning("VRML/X3D", "Unknown node URN \"{}\"", urn);
    return FReferencedClass != nullptr;
}

bool TX3DExternalPrototype::LoadFromFile(std::string_view relativeUrl)
{
    std::string url = CombineUri(BaseUrl, relativeUrl);
    // The anchor names the prototype: "lib.wrl#Door" loads "lib.wrl" and looks for "Door" in it.
    const std::string anchor = UriExtractAnchor(url);
    std::string shownUrl(relativeUrl);
    UriExtractAnchor(shownUrl);
    try {
        FReferencedFile = X3DCache().LoadNode(url);
        FReferencedPrototype = FReferencedFile->PrototypeNames.FindDefinition(anchor);
        if (!FReferencedPrototype)
            throw anchor.empty() ? EX3DNotFound("No PROTO found") : EX3DNotFound("No PROTO named \"{}\" found", anchor);
        return true;
    } catch (const std::exception& error) {
        // The file may have loaded and merely lack the prototype, in which case its reference has
        // to go back to the cache.
        UnloadReferenced();
        WritelnWarning("VRML/X3D", LoadFailureText("external prototype", shownUrl, error));
        return false;
    }
}

void TX3DExternalPrototype::TakeReferencedDefaults()
{
    const std::string& referencedName = FReferencedPrototype->X3DName;
    // Goes by the external declaration: fields that only the referenced prototype has are neither
    // added nor reported.
    for (const auto& member : InterfaceDeclarations) {
        TX3DField* field = member->AsField();
        if (!field)
            continue;

        const TX3DField* referenced = FReferencedPrototype->TryFindFieldName(field->X3DName());
        if (!referenced) {
            WritelnWarning("VRML/X3D",
                           "Prototype \"{}\" referenced by external prototype \"{}\" doesn't have field \"{}\"",
                           referencedName, X3DName, field->X3DName());
            continue;
        }

        try {
            field->AssignValue(*referenced);
        } catch (const EX3DFieldAssign& error) {
            WritelnWarning("VRML/X3D", "Error when linking external prototype \"{}\" with prototype \"{}\": {}",
                           X3DName, referencedName, error.what());
        }
    }
}

} // namespace tarn
