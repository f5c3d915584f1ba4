#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Cocos2d sprite sheets: XML property lists of formats 2 and 3. The URL's anchor may set "fps".
TModelFormat Cocos2dFormat();

} // namespace tarn
