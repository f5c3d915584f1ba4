/*
 * Keeps the touches in a plain list that is searched by finger, since a finger's number is not its
 * index.
 */
#include "ui/container/Touches.h"

namespace tarn {

std::optional<size_t> TTouchList::FindFingerIndex(TFingerIndex finger) const
{
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i].FingerIndex == finger)
            return i;
    return std::nullopt;
}

TVector2 TTouchList::GetFingerIndexPosition(TFingerIndex finger) const
{
    const std::optional<size_t> index = FindFingerIndex(finger);
    return index ? (*this)[*index].Position : TVector2();
}

void TTouchList::SetFingerIndexPosition(TFingerIndex finger, const TVector2& position)
{
    // A known finger is moved in place and an unknown one is added, which keeps one touch for each
    // finger.
    if (const std::optional<size_t> index = FindFingerIndex(finger))
        (*this)[*index].Position = position;
    else
        push_back({finger, position});
}

void TTouchList::RemoveFingerIndex(TFingerIndex finger)
{
    // Later touches move down by one, so indices found earlier no longer hold.
    if (const std::optional<size_t> index = FindFingerIndex(finger))
        erase(begin() + *index);
}

} // namespace tarn
