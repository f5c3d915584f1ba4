#pragma once

#include "base/component/PropInfo.h"
#include "base/json/JsonItem.h"

// How designs spell the values of published properties, other than components.

namespace tarn {

TJsonItem PropertyValueToJson(const TPropInfo& property, const TPropertyValue& value);

/// Nothing when the property is to stay as it is. Raises EJsonError for an item of the wrong type, and
/// EInvalidComponentFile for a value that the property cannot have.
std::optional<TPropertyValue> PropertyValueFromJson(const TPropInfo& property, const TJsonItem& item);

} // namespace tarn
