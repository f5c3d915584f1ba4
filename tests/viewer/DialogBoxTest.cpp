#include "viewer/DialogBox.h"

#include "input/InputEvents.h"
#include "renderer/Register.h"
#include "support/TestContainer.h"
#include "ui/Register.h"
#include "ui/text/Clipboard.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

TEST(DialogBox, KeysCloseItAndCopyTheWholeMessage)
{
    RegisterUI();
    // The program's own clipboard: a window made by an earlier test of this process leaves the system's registered.
    RegisterClipboard(std::make_unique<TTarnClipboard>());
    TTestContainer container(400, 300);
    // Far more than the window shows.
    std::string message;
    for (int i = 0; i < 200; ++i)
        message += "Satır " + std::to_string(i) + "\n";
    message += "Son";

    for (const TKey closing : {TKey::keyEscape, TKey::keyEnter}) {
        TViewDialogBox dialog;
        dialog.Message = message;
        container.SetView(&dialog);
        container.DrawFrame();

        Clipboard().SetAsText("");
        EXPECT_TRUE(container.EventPress(InputKey({}, TKey::keyC, "\x03", TModifierKey::mkCtrl)));
        EXPECT_EQ(Clipboard().GetAsText(), message);
        EXPECT_FALSE(dialog.ButtonClicked());

        EXPECT_TRUE(container.EventPress(InputKey({}, closing, "")));
        EXPECT_TRUE(dialog.ButtonClicked());
        container.SetView(nullptr);
    }
}

} // namespace
} // namespace tarn
