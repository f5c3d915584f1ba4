#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Every image file, as an unlit rectangle of one unit for each pixel. The anchor of its URL can choose a part of it:
/// "sheet.png#left:64,bottom:0,width:32,height:32".
TModelFormat ImageModelFormat();

} // namespace tarn
