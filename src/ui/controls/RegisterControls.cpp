/*
 * Registers the standard controls as serializable components, pairing a class with the name under
 * which it is known. The function keeps no state of its own and is a plain run of calls, none of
 * which uses a result of another. The strings are not derived from the class names:
 * TTarnRectangleControl goes by "Color Rectangle", for one.
 */
#include "ui/controls/RegisterControls.h"

#include "base/component/ComponentRegistry.h"
#include "ui/controls/Button.h"
#include "ui/controls/Checkbox.h"
#include "ui/controls/Crosshair.h"
#include "ui/controls/DesignControl.h"
#include "ui/controls/ImageControl.h"
#include "ui/controls/Mask.h"
#include "ui/controls/NumberEdits.h"
#include "ui/controls/PackedGroup.h"
#include "ui/controls/ScrollView.h"
#include "ui/controls/ShapeControl.h"
#include "ui/controls/Sliders.h"
#include "ui/controls/TimerControl.h"
#include "ui/menu/OnScreenMenu.h"

namespace tarn {

void RegisterControls()
{
    // The template argument picks the class and the string is only its label, so a new control
    // needs both its header above and a line here.
    RegisterSerializableComponent<TTarnButton>("Button");
    RegisterSerializableComponent<TTarnImageControl>("Image");
    RegisterSerializableComponent<TTarnRectangleControl>("Color Rectangle");
    RegisterSerializableComponent<TTarnLabel>("Label");
    RegisterSerializableComponent<TTarnShape>("Shape");
    RegisterSerializableComponent<TTarnIntegerSlider>("Integer Slider");
    RegisterSerializableComponent<TTarnFloatSlider>("Float Slider");
    RegisterSerializableComponent<TTarnTimer>("Timer");
    RegisterSerializableComponent<TTarnEdit>("Edit");
    RegisterSerializableComponent<TTarnFloatEdit>("Edit (Float)");
    RegisterSerializableComponent<TTarnIntegerEdit>("Edit (Integer)");
    RegisterSerializableComponent<TTarnVerticalGroup>("Vertical Group");
    RegisterSerializableComponent<TTarnHorizontalGroup>("Horizontal Group");
    RegisterSerializableComponent<TTarnCrosshair>("Crosshair");
    // TTarnScrollArea gets no entry, since its constructor needs a view and raises EError for one
    // that has its area. TTarnScrollViewCustom gets none either, being abstract.
    RegisterSerializableComponent<TTarnScrollView>("Scroll View");
    RegisterSerializableComponent<TTarnScrollViewManual>("Scroll View Manual");
    RegisterSerializableComponent<TTarnCheckbox>("Checkbox");
    RegisterSerializableComponent<TTarnDesign>("Design (Use Another tarn-user-interface File)");
    RegisterSerializableComponent<TTarnMask>("Mask");
    RegisterSerializableComponent<TTarnOnScreenMenu>("On-screen Menu");
    RegisterSerializableComponent<TTarnOnScreenMenuItem>("On-screen Menu Item");
}

} // namespace tarn
