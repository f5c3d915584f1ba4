#pragma once

#include "math/NonFinite.h"
#include "x3d/fields/Event.h"

namespace tarn {

/// A value of a node, or a free-standing value on its way through events.
///
/// There are two ways to change one. `Send` lets routes and the scene know. `AssignValue` and the setters of the typed
/// classes are silent, for graphs that are being built.
class TX3DField : public TX3DFieldOrEvent {
public:
    /// The field as an instance of `TField`, or null when it is of another base type.
    template <class TField>
    TField* As()
    {
        return Is<TField>() ? static_cast<TField*>(this) : nullptr;
    }

    template <class TField>
    const TField* As() const
    {
        return Is<TField>() ? static_cast<const TField*>(this) : nullptr;
    }

    template <class TField>
    bool Is() const
    {
        return Type() == TField::StaticType || BaseType(Type()) == TField::StaticType;
    }

    /// The number of items of a multiple-value field; 1 for any other.
    size_t ValueCount() const;

    /// Copies the value; arrays and strings are shared, not duplicated. Takes part in animation blending when `source`
    /// is being sent partially. Throws `EX3DFieldAssignInvalidClass` when the base types differ.
    void AssignValue(const TX3DField& source);
    /// Copies the value, the default, and what `AssignMarks` does.
    void Assign(const TX3DField& source);
    /// Copies what a file says of a field besides its value: the position, `ValueFromIsClause`, and the IS clauses of
    /// the field and of its events.
    void AssignMarks(const TX3DField& source);

    bool CanAssignLerp() const;
    /// Becomes `from` at 0 and `to` at 1; does nothing unless `CanAssignLerp`. Throws `EListsDifferentCount` for lists
    /// of two lengths.
    void AssignLerp(double amount, const TX3DField& from, const TX3DField& to);

    /// The same name and base type, and values that differ by no more than rounding. Pixels are not compared.
    bool Equals(const TX3DField& other) const;
    /// A cheap exact test; false means only that the values may differ.
    bool FastEqualsValue(const TX3DField& other) const;

    /// Whether no number of the value is infinite or NaN, as none of a file may be.
    bool HoldsFiniteNumbers() const;
    /// Replaces each number that is infinite or NaN, and counts them by what became of them: in a list of numbers,
    /// vectors or matrices it is 0; in a single value it is the same number of the default, or 0 without one, so that
    /// a scale or a size that 0 would hide keeps its 1. Of any other field, changes nothing.
    TNonFiniteCount ReplaceNonFiniteNumbers();

    /// Null for a field without a default.
    const TX3DField* DefaultValue() const;
    /// Whether a writer can leave the field out. Never true of an image, a bit mask, or a list of values whose default
    /// has several items.
    bool EqualsDefaultValue() const;
    void AssignDefaultValueFromValue();
    void UnassignDefaultValue();

    /// Whether the value came from a prototype's interface, and so is not written. `AssignValue` clears it.
    bool ValueFromIsClause() const { return FValueFromIsClause; }
    void SetValueFromIsClause(bool value) { FValueFromIsClause = value; }

    /// Sets the value: through the input event when `SendsByEvent`, else directly, reporting a change to the scene.
    void Send(const TX3DField& value);
    bool SendsByEvent() const { return Exposed() && Scene(); }

    /// Tells the scene, if there is one, that the value changed.
    void Changed();
    TX3DChange ChangeAlways() const { return Info().Change; }
    void SetChangeAlways(TX3DChange change);

    bool Exposed() const { return AccessType() == TX3DAccessType::atInputOutput; }
    /// The "set_" and "_changed" events of an exposed field, made on first use.
    TX3DEvent& EventIn() { return ExposedEvent(true); }
    TX3DEvent& EventOut() { return ExposedEvent(false); }
    TX3DEvent& ExposedEvent(bool inEvent);
    /// Null while nobody has asked for the event; it then has no listeners, routes or IS clauses.
    TX3DEvent* ExistingExposedEvent(bool inEvent) const;

    /// Whether a value on the input event is assigned and passed on to the output event. True at first.
    bool ExposedEventsLinked() const;
    void SetExposedEventsLinked(bool linked);

    /// Listen to the output event.
    void AddNotification(const TX3DEventReceive& receiver) { EventOut().AddNotification(receiver); }
    void RemoveNotification(const TX3DEventReceive& receiver) { EventOut().RemoveNotification(receiver); }

    /// The blending weight that this value is being sent with, or null. A receiver passes it on with its own outputs.
    TPartialSend* InternalPartialSend() const;
    /// Ends a frame of blending: mixes the partial values received with the reset value, and reports the change.
    void InternalAffectedPartial();
    /// Ends the blending without applying anything.
    void InternalRemovePartial();
    /// Remembers the value that blending starts from.
    void InternalSaveResetValue();
    void InternalRestoreSaveValue();

    /// Public for the same reason as the base's.
    ~TX3DField() = default;

protected:
    explicit TX3DField(const TFieldInfo& info) : TX3DFieldOrEvent(info) {}
    /// A free-standing field with no name and no default.
    explicit TX3DField(TFieldType type);

    /// `Send` of a free-standing field, which meanwhile bears this field's name and parent, and the partial send.
    void SendTemporary(TX3DField& value, TPartialSend* partialSend = nullptr);

private:
    friend class TX3DEvent;
    friend class TX3DFieldOrEvent;

    void CopyValue(const TX3DField& source);
    void CheckAssignable(const TX3DField& source) const;
    std::unique_ptr<TX3DField> ValueCopy() const;
    void SetOwnDefault(const TX3DField* value);

    void Receive(const TX3DField& value, const TX3DTime& time);
    bool AbortAssignValue(const TX3DField& value) const;
    void AddPartial(const TX3DField& value, TPartialSend& partialSend);
    bool PartialToBeApplied() const;
};

/// A free-standing field that is zero or empty and has no default.
std::unique_ptr<TX3DField> CreateField(TFieldType type, std::string_view name = {}, bool exposed = false);

/// A named field of a known class, to be declared on a node: `CreateField<TSFFloat>("time", true, 0.5f)`.
template <class TField>
std::unique_ptr<TField> CreateField(std::string_view name, bool exposed, typename TField::TArgument value)
{
    auto field = CreateField(TField::StaticType, name, exposed);
    field->AssignValue(TField(std::move(value)));
    field->AssignDefaultValueFromValue();
    return std::unique_ptr<TField>(static_cast<TField*>(field.release()));
}

/// The class of a type that is another name for the type of `TBase`.
template <class TBase, TFieldType FieldType>
class TRenamedField : public TBase {
public:
    static constexpr TFieldType StaticType = FieldType;

    TRenamedField() : TBase(FieldType) {}
    explicit TRenamedField(const TFieldInfo& info) : TBase(info) {}
    explicit TRenamedField(typename TBase::TArgument value) : TBase(FieldType) { this->SetValue(std::move(value)); }
};

inline TX3DField* TX3DFieldOrEvent::AsField()
{
    return FInfo->IsEvent() ? nullptr : static_cast<TX3DField*>(this);
}

inline const TX3DField* TX3DFieldOrEvent::AsField() const
{
    return FInfo->IsEvent() ? nullptr : static_cast<const TX3DField*>(this);
}

} // namespace tarn
