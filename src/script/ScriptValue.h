#pragma once

#include "script/ScriptExpression.h"

namespace tarn {

/// No value is of the kind Any: it stands for "whichever" in the signatures of functions.
enum class TTarScriptKind { Integer, Float, Boolean, String, Any };

/// The kind whose values are of the type T.
template <class T>
constexpr TTarScriptKind ScriptKindOf()
{
    if constexpr (std::is_same_v<T, int64_t>) {
        return TTarScriptKind::Integer;
    } else if constexpr (std::is_same_v<T, double>) {
        return TTarScriptKind::Float;
    } else if constexpr (std::is_same_v<T, bool>) {
        return TTarScriptKind::Boolean;
    } else {
        static_assert(std::is_same_v<T, std::string>, "Scripts have no values of this type");
        return TTarScriptKind::String;
    }
}

/// For messages: "TTarScriptInteger" and so on.
std::string_view ScriptKindName(TTarScriptKind kind);

template <class T>
class TTarScriptScalar;

using TTarScriptInteger = TTarScriptScalar<int64_t>;
using TTarScriptFloat = TTarScriptScalar<double>;
using TTarScriptBoolean = TTarScriptScalar<bool>;
using TTarScriptString = TTarScriptScalar<std::string>;

/// A variable, a literal or a result. It evaluates to itself, and never changes its kind.
class TTarScriptValue : public TTarScriptExpression {
public:
    TTarScriptKind Kind() const { return FKind; }

    /// This value as one of its kind; null when its content is not of the type T.
    template <class T>
    TTarScriptScalar<T>* As()
    {
        return FKind == ScriptKindOf<T>() ? static_cast<TTarScriptScalar<T>*>(this) : nullptr;
    }

    template <class T>
    const TTarScriptScalar<T>* As() const
    {
        return const_cast<TTarScriptValue*>(this)->As<T>();
    }

    /// Copies a value of the same kind, or an integer into a float. Raises ETarScriptAssignError for any other.
    void AssignValue(const TTarScriptValue& source);

    TTarScriptValue& CoreExecute() final { return *this; }
    bool IsWriteable() const final { return Writeable; }

    /// By which scripts know a variable, ignoring case.
    std::string Name;
    /// Looked at when a script is parsed.
    bool Writeable;
    /// Set by every store. A host clears it to learn what a script assigns.
    bool ValueAssigned = false;

protected:
    TTarScriptValue(TTarScriptKind kind, bool writeable) : Writeable(writeable), FKind(kind) {}

private:
    TTarScriptKind FKind;
};

template <class T>
class TTarScriptScalar final : public TTarScriptValue {
public:
    explicit TTarScriptScalar(bool writeable) : TTarScriptValue(ScriptKindOf<T>(), writeable) {}
    TTarScriptScalar(bool writeable, T value) : TTarScriptScalar(writeable) { SetValue(std::move(value)); }

    const T& Value() const { return FValue; }

    void SetValue(T value)
    {
        FValue = std::move(value);
        ValueAssigned = true;
    }

private:
    T FValue{};
};

/// Values that a host lends to a script, and keeps alive for as long as the script uses them.
using TTarScriptValueList = std::vector<TTarScriptValue*>;

} // namespace tarn
