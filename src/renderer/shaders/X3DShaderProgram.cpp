/*
 * Keeps the uniforms of a GLSL program in step with the fields declared on shader nodes.
 * BindUniforms sorts the declarations of a node: fields that hold nodes are listed for a later
 * texture setup, and the others set their uniform at once and are observed if they can change.
 * Later events come back through EventReceive and end in the same SetUniformFromField. The program
 * has to be linked before anything is bound, because uniforms are looked up by name in the linked
 * program.
 */
#include "renderer/shaders/X3DShaderProgram.h"

#include "base/Log.h"
#include "renderer/shaders/FeatureUniforms.h"
#include "transform/Transform.h"
#include "x3d/fields/VisitField.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/nodes/shaders/ComposedShaderNode.h"
#include "x3d/nodes/tarnengine/EffectNode.h"

namespace tarn {
namespace {

/// Uniforms are of single precision.
template <class T>
auto UniformValue(const T& value)
{
    if constexpr (std::is_same_v<T, double>)
        return static_cast<float>(value);
    else if constexpr (std::is_arithmetic_v<T>)
        return value;
    else
        return value.template As<float>();
}

template <class T, TFieldType FieldType>
void SetFromField(const TGLSLUniform& uniform, const TSimpleSingleField<T, FieldType>& field)
{
    uniform.SetValue(UniformValue(field.Value()));
}

// Lists of strings are shut out in the signature, so that UniformField is false for them and the
// caller can warn instead of failing to compile.
template <class T, TFieldType FieldType>
requires(FieldType != TFieldType::MFString) void SetFromField(const TGLSLUniform& uniform,
                                                              const TSimpleMultField<T, FieldType>& field)
{
    using TItem = decltype(UniformValue(std::declval<T>()));
    // Items that are already of a uniform type are passed on without a copy. Others, such as
    // doubles, are converted into a list that lives only for this call.
    if constexpr (std::is_same_v<TItem, T>) {
        uniform.SetValue(std::span(field.Items()));
    } else {
        std::vector<TItem> items;
        items.reserve(field.Count());
        for (const T& item : field.Items())
            items.push_back(UniformValue(item));
        uniform.SetValue(std::span<const TItem>(items));
    }
}

// Tells at compile time whether some SetFromField takes the field type.
template <class TField>
concept UniformField = requires(const TGLSLUniform& uniform, const TField& field)
{
    SetFromField(uniform, field);
};

} // namespace

void TX3DShaderProgramBase::Link()
{
    // Locations exist only once the program is linked, and another link may move them, so all
    // handles are fetched after this call.
    TGLSLProgram::Link();

    // A program need not contain all of these, and a GLSL linker may drop variables that nothing
    // reads. A missing one is therefore no reason to warn.
    const auto uniform = [this](std::string_view name) { return Uniform(name, TUniformMissing::umIgnore); };
    UniformTarn_ModelViewMatrix = uniform("tarn_ModelViewMatrix");
    UniformTarn_ProjectionMatrix = uniform("tarn_ProjectionMatrix");
    UniformTarn_NormalMatrix = uniform("tarn_NormalMatrix");
    UniformTarn_MaterialDiffuseAlpha = uniform("tarn_MaterialDiffuseAlpha");
    UniformTarn_MaterialBaseAlpha = uniform("tarn_MaterialBaseAlpha");
    UniformTarn_MaterialEmissiveAlpha = uniform("tarn_MaterialEmissiveAlpha");
    UniformTarn_MaterialShininess = uniform("tarn_MaterialShininess");
    UniformTarn_MaterialReflectedHighlight = uniform("tarn_MaterialReflectedHighlight");
    UniformTarn_MaterialEmissive = uniform("tarn_MaterialEmissive");
    UniformTarn_MaterialAmbient = uniform("tarn_MaterialAmbient");
    UniformTarn_MaterialSpecular = uniform("tarn_MaterialSpecular");
    UniformTarn_MaterialMetallic = uniform("tarn_MaterialMetallic");
    UniformTarn_MaterialRoughness = uniform("tarn_MaterialRoughness");
    UniformTarn_MaterialOcclusionStrength = uniform("tarn_MaterialOcclusionStrength");
    UniformTarn_GlobalAmbient = uniform("tarn_GlobalAmbient");
    UniformTarn_UnlitColor = uniform("tarn_UnlitColor");

    AttributeTarn_Vertex = AttributeOptional("tarn_Vertex");
    AttributeTarn_Normal = AttributeOptional("tarn_Normal");
    AttributeTarn_Tangent = AttributeOptional("tarn_Tangent");
    AttributeTarn_ColorPerVertex = AttributeOptional("tarn_ColorPerVertex");
    AttributeTarn_FogCoord = AttributeOptional("tarn_FogCoord");
    AttributeTarn_SkinWeights0 = AttributeOptional("tarn_SkinWeights0");
    AttributeTarn_SkinJoints0 = AttributeOptional("tarn_SkinJoints0");
}

TX3DShaderProgram::TX3DShaderProgram() = default;

TX3DShaderProgram::~TX3DShaderProgram()
{
    // FNodes is released only after this body has run, so the nodes it holds still keep their
    // events alive here.
    for (TX3DEvent* event : FEventsObserved)
        event->RemoveNotification(Bind<&TX3DShaderProgram::EventReceive>(this));
}

void TX3DShaderProgram::BindUniforms(TX3DNode& node)
{
    // The lists below hold plain pointers into the node, so the node has to be held for as long as
    // the program lives.
    FNodes.emplace_back(&node);
    for (const auto& member : node.AddedMembers()) {
        if (!member->IsInterfaceDeclaration())
            continue;

        // A texture has to be bound to a unit when drawing, so such a field is no plain value that
        // could be sent now.
        if (TX3DField* field = member->AsField(); field && (field->Is<TSFNode>() || field->Is<TMFNode>()))
            FUniformsTextures.push_back(field);
        else
            BindNonTextureUniform(*member, UniformMissingFromNode(&node));
    }
}

void TX3DShaderProgram::BindTextureField(TX3DField& field)
{
    FNodes.emplace_back(field.ParentNode());
    FUniformsTextures.push_back(&field);
}

// A field sets its uniform now, and is observed only if it is exposed. An input event has no value
// yet and is just observed. An output event does neither.
void TX3DShaderProgram::BindNonTextureUniform(TX3DFieldOrEvent& declaration, TUniformMissing missing)
{
    TX3DEvent* observed = nullptr;
    if (TX3DField* field = declaration.AsField()) {
        SetUniformFromField(field->X3DName(), *field, missing);
        if (field->Exposed())
            observed = &field->EventOut();
    } else if (declaration.AsEvent()->InEvent()) {
        observed = declaration.AsEvent();
    }

    if (observed) {
        observed->AddNotification(Bind<&TX3DShaderProgram::EventReceive>(this));
        FEventsObserved.push_back(observed);
    }
}

void TX3DShaderProgram::EventReceive(TX3DEvent& event, const TX3DField& value, const TX3DTime&)
{
    // The nodes may live on after the context has closed.
    if (ProgramId() == 0)
        return;

    // The uniform carries the name of the field, not of its event: a change reported by
    // "shift_changed" sets "shift".
    const TX3DField* field = event.ParentExposedField();
    SetUniformFromField(field ? field->X3DName() : event.X3DName(), value, UniformMissingFromNode(event.ParentNode()));
    // Setting a uniform may leave this program current, and an event can arrive between other
    // drawing.
    Disable();

    // A uniform may move vertices as well as change colours, so both kinds of change are reported.
    // An event outside of a scene has nobody to tell.
    if (TTarnTransform* scene = event.Scene() ? event.Scene()->InternalSceneTransform() : nullptr)
        scene->VisibleChangeHere({TVisibleChange::vcVisibleGeometry, TVisibleChange::vcVisibleNonGeometry});
}

void TX3DShaderProgram::SetUniformFromField(std::string_view name, const TX3DField& field, TUniformMissing missing)
{
    // The visitor is compiled for each concrete field type, and the concept picks the branch. An
    // unsupported type costs a warning and leaves the uniform as it was.
    VisitField(field, [&]<class TField>(const TField& typed) {
        if constexpr (UniformField<TField>)
            SetFromField(Uniform(name, missing), typed);
        else
            WritelnWarning("Shader", "Setting uniform GLSL variable from X3D field type \"{}\" not supported",
                           field.X3DType());
    });
}

TUniformMissing UniformMissingFromNode(const TX3DNode* node)
{
    if (const auto* effect = NodeCast<TEffectNode>(node))
        return effect->UniformMissing();
    if (const auto* shader = NodeCast<TComposedShaderNode>(node))
        return shader->UniformMissing();
    return TUniformMissing::umWarning;
}

} // namespace tarn
