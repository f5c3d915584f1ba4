#include "x3d/xml/ContainerFields.h"

#include "base/Log.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/UnknownNode.h"

namespace tarn {
namespace {

/// `named` tells whether the element had a containerField attribute. Without one, `name` is only the default in this
/// context, and falling back to the node's usual field is no mistake of the file: X3D 4 leaves it out on a metadata
/// node of any other node than a MetadataSet.
TX3DField* FindContainer(TX3DNode& parent, const TX3DNode& child, std::string_view name, bool named)
{
    if (TX3DField* field = parent.FindField(name))
        return field;

    const TNodeClass& childClass = child.Class();
    if (name == childClass.ContainerField)
        return parent.FindField(childClass.ContainerFieldWhenReading);

    TX3DField* usual = parent.FindField(childClass.ContainerField);
    if (usual && named)
        WritelnWarning("X3D",
                       "X3D XML: containerField indicated unknown field name (\"{}\" by node \"{}\" inside node "
                       "\"{}\"), using the default containerField value \"{}\" succeeded",
                       name, child.X3DType(), parent.X3DType(), childClass.ContainerField);
    return usual;
}

void SetChild(TSFNode& field, const TNodeRef& child, int position, bool enclosing)
{
    if (field.Value())
        WritelnWarning("X3D", "X3D XML: More than one value specified for SFNode field {}", field.NiceName());
    field.SetPositionInParent(position);
    field.SetReadValue(child, enclosing);
}

void AddChild(TMFNode& field, const TNodeRef& child, int position, bool enclosing)
{
    const bool isFirstElement = field.Count() == 0 || field.ItemPosition(field.Count() - 1) == NoPosition;
    if (isFirstElement)
        field.SetPositionInParent(position);
    field.AddRead(child, enclosing, position);
}

} // namespace

void PlaceChild(TX3DNode& parent, const TNodeRef& child, std::optional<std::string_view> containerField, int position,
                const TX3DVersion& version, bool encloses)
{
    const std::string_view name =
        containerField ? *containerField : child->DefaultContainerFieldInContext(version, &parent);

    TX3DField* field = FindContainer(parent, *child, name, containerField.has_value());
    // A node of an unknown type has no field of its own to go to, and is warned of already as left out.
    if (!field && child->Is<TX3DUnknownNode>())
        return;
    if (!field)
        WritelnWarning("X3D",
                       "Unknown X3D field name (indicated by containerField value) \"{}\" by node \"{}\" inside node "
                       "\"{}\"",
                       name, child->NiceName(), parent.NiceName());
    else if (auto* single = field->As<TSFNode>())
        SetChild(*single, child, position, encloses);
    else if (auto* list = field->As<TMFNode>())
        AddChild(*list, child, position, encloses);
    else
        WritelnWarning("X3D", "X3D field \"{}\" is not SFNode or MFNode, but a node value (XML element) is specified",
                       name);
}

} // namespace tarn
