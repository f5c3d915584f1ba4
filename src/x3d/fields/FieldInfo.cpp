/*
 * Turns the constant description of a field into a live default field, and matches words against
 * word tables. `MakeDefault` creates a blank field of the described type, and `VisitField` hands
 * it to `SetFromInfo` as its concrete class. That in turn draws numbers from the table through
 * `TakeValue`, or takes the texts. The finished field is kept for good and remembered in
 * `DefaultField`, so later calls of `Default` do not build it again.
 */
#include "x3d/fields/FieldInfo.h"

#include "base/Immortal.h"
#include "x3d/fields/VisitField.h"

#include <algorithm>

namespace tarn {

namespace {

struct TDefaultFields : std::vector<std::unique_ptr<TX3DField>> {};

/// Takes one number, vector or matrix from the front.
template <class T>
T TakeValue(std::span<const double>& numbers)
{
    // The span is taken by reference and shrinks with each number read, so nested calls continue
    // where the last one stopped. As a list of two-component vectors, 1 2 3 4 becomes (1, 2) and
    // (3, 4). The caller must supply enough numbers for a whole value.
    T value{};
    if constexpr (std::is_arithmetic_v<T>) {
        value = static_cast<T>(numbers.front());
        numbers = numbers.subspan(1);
    } else if constexpr (requires { typename T::TColumn; }) {
        for (auto& column : value.Data)
            column = TakeValue<typename T::TColumn>(numbers);
    } else {
        for (int i = 0; i < T::Dimensions; ++i)
            value[i] = TakeValue<typename T::TScalar>(numbers);
    }
    return value;
}

template <class TField>
void SetFromInfo(TField& field, const TFieldInfo& info)
{
    std::span<const double> numbers = info.DefaultNumbers;
    if constexpr (std::is_same_v<TField, TSFString>) {
        field.SetValue(info.DefaultTexts.empty() ? "" : info.DefaultTexts.front());
    } else if constexpr (std::is_same_v<TField, TMFString>) {
        field.SetValue(std::vector<std::string>(info.DefaultTexts.begin(), info.DefaultTexts.end()));
    } else if constexpr (requires { typename TField::TItem; }) {
        while (!numbers.empty())
            field.EditItems().push_back(TakeValue<typename TField::TItem>(numbers));
    } else if constexpr (std::is_trivially_copyable_v<typename TField::TArgument>) {
        // Without numbers the field keeps the zero it was created with.
        if (!numbers.empty())
            field.SetValue(TakeValue<typename TField::TArgument>(numbers));
    }
}

} // namespace

std::optional<size_t> TWordTable::FindAnySpelling(std::string_view text) const
{
    // Maps to upper case and '_', so "soft-light" and "Soft_Light" both compare as "SOFT_LIGHT".
    const auto folded = [](char c) { return c == '-' ? '_' : c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    const auto names = [&](std::string_view word) { return std::ranges::equal(word, text, {}, folded, folded); };
    // Without standard words the loop does not run and nothing is found. Both lists are read with
    // one index, so `Words` must be at least as long as `StandardWords`.
    for (size_t i = 0; i < StandardWords.size(); ++i)
        if (names(Words[i]) || names(StandardWords[i]))
            return i;
    return std::nullopt;
}

bool TWordTable::operator==(const TWordTable& other) const
{
    return std::ranges::equal(Words, other.Words) && NoneWord == other.NoneWord && AllWord == other.AllWord &&
           std::ranges::equal(StandardWords, other.StandardWords);
}

const TX3DField& TFieldInfo::MakeDefault() const
{
    // The list holds pointers, so the field stays where it is when the list grows, and the
    // reference stays valid.
    TX3DField& field = *Immortal<TDefaultFields>().emplace_back(CreateField(Type));
    VisitField(field, [&](auto& typed) { SetFromInfo(typed, *this); });
    DefaultField = &field;
    return field;
}

} // namespace tarn
