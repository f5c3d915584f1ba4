/*
 * The fixture sets up a 320 by 200 window with one full-size control and a main menu holding one
 * submenu. Handlers on the control and the window append what arrives to vectors, which a test
 * compares after sending input or clicking items. Opening the window is left to the test.
 */
#pragma once

#include "base/ApplicationProperties.h"
#include "glbase/Register.h"
#include "ui/Container.h"
#include "ui/Register.h"
#include "window/Application.h"
#include "window/Register.h"
#include "window/Window.h"
#include "window/menu/MenuItem.h"

#include <gmock/gmock.h>

namespace tarn {

/// A hidden window, not yet open, that records the input of its one control and the commands of its menu.
class TWindowTest : public testing::Test {
protected:
    TWindowTest()
    {
        RegisterGLBase();
        RegisterUI();
        RegisterWindow();
        Application().Initialize();

        Window.Visible = false;
        Window.SetWidth(320);
        Window.SetHeight(200);
        Window.OnMenuItemClick = [this](TMenuItem& item) { Commands.push_back(item.IntData); };

        Control.SetFullSize(true);
        Control.OnPress = [this](auto&, const TInputPressRelease& event, bool&) { Presses.push_back(event); };
        Control.OnRelease = [this](auto&, const TInputPressRelease& event, bool&) { Releases.push_back(event); };
        Window.Controls().InsertFront(Control);
    }

    // The vectors are declared before Window, so they outlive it and its handlers can still append
    // while it is destroyed. Control and Menu are made from Window and must follow it.
    std::vector<TInputPressRelease> Presses;
    std::vector<TInputPressRelease> Releases;
    std::vector<int> Commands;
    TTarnWindow Window;
    TTarnUserInterface& Control = Window.Create<TTarnUserInterface>();
    TMenu& Menu = Window.SetMainMenu(std::make_unique<TMenu>("")).Append<TMenu>("_File");
};

} // namespace tarn
