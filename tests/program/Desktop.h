#pragma once

#include "support/Program.h"

#include <string_view>

namespace tarn {

/// Whether an X server can be started for a test, with a window manager and the tools that drive and look at it.
inline bool DesktopAvailable()
{
    return RunShell("command -v xvfb-run && command -v openbox && command -v xdotool && command -v import && command "
                    "-v convert")
               .ExitCode == 0;
}

/// Shell lines that close the program's window `$window` as a user does and wait for the program `$viewer` to end.
/// The window manager may miss an activation or a key while it is busy, so both are bounded and tried again while the
/// window is there; a window that never closes is written to `failures` rather than left to hang the test. A program
/// that is slow to end once its window is gone, as under the sanitizers, is waited for.
constexpr std::string_view CloseTheWindow = R"sh(
shown() { xdotool getwindowname "$window" >/dev/null 2>&1; }
for attempt in 1 2 3; do
    timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+F4
    for i in $(seq 50); do shown || break 2; sleep 0.1; done
done
if shown; then echo "the window did not close" >> failures; kill $viewer; fi
wait $viewer
)sh";

} // namespace tarn
