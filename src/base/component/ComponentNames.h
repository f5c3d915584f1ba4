#pragma once

#include "base/text/StringMap.h"

namespace tarn {

class TComponentClass;
class TTarnComponent;

/// Components by name, ignoring case.
using TComponentMap = TCaselessMap<TTarnComponent*>;

/// Letters, digits and "_", with no digit first.
bool IsValidComponentName(std::string_view name);

/// The stem of names for a class: "TTarnTransform" gives "Transform", "TTarn2DScene" gives "Scene2D".
std::string CleanComponentName(std::string_view className);

/// The first of Stem1, Stem2 and so on that no component of `owner` has. The stem is `baseName`, unless that is empty.
std::string ProposeComponentName(const TComponentClass& componentClass, const TTarnComponent& owner,
                                 std::string_view baseName = {});

/// The first name that no component of `owner` has, counting on from the number that `name` ends in.
std::string RenameUniquely(const TTarnComponent& owner, std::string_view name);

} // namespace tarn
