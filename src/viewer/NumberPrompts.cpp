/*
 * Holds the wording in Turkish that number prompts copy and then narrow to their own limits.
 */
#include "viewer/NumberPrompts.h"

namespace tarn {

const TNumberRefusal TurkishNumbers{
    .Float = "Bir sayı yazın; örneğin 0.5 ya da 1/25.",
    .Cardinal = "0 ile 4294967295 arasında bir tam sayı yazın.",
    .TooLarge = "Daha küçük bir sayı yazın.",
};

} // namespace tarn
