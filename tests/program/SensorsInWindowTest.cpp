#include "program/Desktop.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <optional>

namespace tarn {
namespace {

// A user drives the program's own window with the mouse and the keys, and each scene shows by the colour of its parts
// that the sensors heard. The positions are in the window, menu bar included, as the window manager opens it.

/// Shell functions for the steps. `expect` waits for a colour, 8 seconds or as many as it is told at most, and writes
/// what it saw otherwise; `covered` waits so for a colour to go, `titled` for the start of the window's title, and
/// `menu` for a menu to open. `start` runs the program on the model, with the options that follow it, and waits for
/// its window. The program keeps its
/// settings in the session's folder.
constexpr std::string_view SessionStart = R"sh(
export XDG_CONFIG_HOME="$PWD/config"
openbox >/dev/null 2>&1 &
start() {
    LP_NUM_THREADS=4 marlo3d "$@" &
    viewer=$!
    # A search ends with an X error when a window that it reads goes away meanwhile, as other windows open and close.
    until window=$(xdotool search --sync --name "^$(basename "$1") - Marlo3D" 2>/dev/null); do sleep 0.2; done
}
start "$1"
at() { xdotool mousemove --window "$window" "$1" "$2"; }
colour() { import -window "$window" shot.png && convert shot.png -format "%[pixel:p{$1,$2}]" info:; }
expect() {
    until=$(( $(date +%s) + ${5:-8} ))
    # Looks at least once, also when no time is given to wait.
    while :; do
        [ "$(colour $2 $3)" = "$4" ] && return
        [ "$(date +%s)" -ge $until ] && break
        sleep 0.1
    done
    echo "$1: $(colour $2 $3) at $2,$3" >> failures
}
covered() {
    until=$(( $(date +%s) + 8 ))
    while [ "$(colour $2 $3)" = "$4" ]; do
        [ "$(date +%s)" -ge $until ] && { echo "$1: not shown" >> failures; return; }
        sleep 0.1
    done
}
titled() {
    until=$(( $(date +%s) + 8 ))
    while [ "$(date +%s)" -le $until ]; do
        case "$(xdotool getwindowname "$window")" in "$2"*) return ;; esac
        sleep 0.1
    done
    echo "$1: $(xdotool getwindowname "$window")" >> failures
}
red=srgb\(255,0,0\) green=srgb\(0,255,0\) blue=srgb\(0,0,255\) yellow=srgb\(255,255,0\) dark=srgb\(26,26,26\)
other() { if [ "$(colour $1 $2)" = $green ]; then echo $red; else echo $green; fi; }
click() { at "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
# Presses and goes there in two steps, holding the button.
hold() {
    at "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.1
    at $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )); sleep 0.1; at "$3" "$4"; sleep 0.2
}
drag() { hold "$@"; xdotool mouseup 1; }
# Opens a menu of the menu bar by its key and waits for it to show, so that the keys that follow go to it.
menu() {
    shown=$(xdotool search --onlyvisible --pid $viewer 2>/dev/null | wc -l)
    xdotool key "$1"
    until=$(( $(date +%s) + 8 ))
    until [ "$(xdotool search --onlyvisible --pid $viewer 2>/dev/null | wc -l)" -gt $shown ]; do
        [ "$(date +%s)" -ge $until ] && { echo "the menu of $1 did not show" >> failures; return; }
        sleep 0.1
    done
}
# Makes a movie by the first item of the movies under Alt+E: frames from the start $1, $2 seconds apart, $3 of them,
# into frame1.png and on. An empty start or step takes the one offered. Waits for the last frame.
movie() {
    menu alt+e
    xdotool key Down Down Down Down Down Down Return
    sleep 1
    for answer in "$1" "$2" "$3"; do
        [ -n "$answer" ] && { xdotool key ctrl+a; xdotool type "$answer"; }
        xdotool key Return
        sleep 0.5
    done
    until xdotool search --onlyvisible --name "Kaydedilecek" >/dev/null 2>&1; do sleep 0.2; done
    sleep 0.5
    xdotool key ctrl+a
    xdotool type "$PWD/frame@counter(1).png"
    xdotool key Return
    until=$(( $(date +%s) + 8 ))
    until [ -s frame$3.png ] || [ "$(date +%s)" -ge $until ]; do sleep 0.2; done
    sleep 0.5
}
# The colour in the middle of a picture.
middle() { convert "$1" -gravity center -crop 1x1+0+0 -format '%[pixel:p{0,0}]' info: 2>&1; }
)sh";

/// Runs the steps on the model, and those of `afterwards` once the program has ended; gives what they found amiss.
/// `serverOptions` are given to the X server.
std::string Drive(const std::string& model, std::string_view steps, std::string_view afterwards = {},
                  std::string_view serverOptions = {})
{
    const TTemporaryFolder folder;
    const std::string session = folder.Write("session.sh", std::string(SessionStart) + std::string(steps) +
                                                               std::string(CloseTheWindow) + std::string(afterwards));
    folder.Write("failures", "");
    const TRunResult result =
        RunShell("cd '" + folder.Path() + "' && timeout 60 xvfb-run -a -s '-screen 0 1280x900x24 " +
                 std::string(serverOptions) + "' sh '" + session + "' '" + FixturePath("program/data/" + model) + "'");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    return folder.Read("failures");
}

/// As Drive, in a folder that holds `full`, a filesystem of 64 kB of its own that is full already, mounted without
/// being root in a namespace of the user; nothing when a filesystem cannot be mounted so here.
std::optional<std::string> DriveOnAFullDisk(const std::string& model, std::string_view steps,
                                            std::string_view afterwards = {})
{
    const TTemporaryFolder folder;
    folder.Write("session.sh", std::string(SessionStart) + std::string(steps) + std::string(CloseTheWindow) +
                                   std::string(afterwards));
    folder.Write("failures", "");
    folder.Write("full.sh", "mount -t tmpfs -o size=64k none full || exit 99\n"
                            "head -c 100000 /dev/zero >full/fill 2>/dev/null\n"
                            "[ \"$1\" ] || exit 0\n"
                            "exec timeout 60 xvfb-run -a -s '-screen 0 1280x900x24' sh session.sh \"$1\"\n");
    const std::string run =
        "cd '" + folder.Path() + "' && mkdir -p full && unshare --user --map-root-user --mount sh full.sh";
    if (RunShell(run).ExitCode != 0)
        return std::nullopt;
    const TRunResult result = RunShell(run + " '" + FixturePath("program/data/" + model) + "'");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    return folder.Read("failures");
}

class SensorsInWindow : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DesktopAvailable())
            GTEST_SKIP() << "needs xvfb-run, openbox, xdotool and ImageMagick";
    }
};

TEST_F(SensorsInWindow, PointerSensorsAnswerAfterPressesThatNothingTook)
{
    // Lamps: the touch sensors at (262, 193) and (760, 193). Anchors at (262, 380) to nowhere, at (760, 380) to a
    // viewpoint from which a visibility sensor is seen. Bars: the plane sensor's at (262, 566), the cylinder
    // sensor's ending at (580, 566), the sphere sensor's at (835, 566). A plain blue box from (437, 149) to
    // (586, 236).
    EXPECT_EQ(Drive("pointer-sensors.x3dv", R"sh(
expect loaded 262 193 $red
click 512 193
click 262 193
expect "touch after a press on a plain shape" 262 193 $green

drag 512 193 600 220
expect "the examine drag" 440 193 $dark
xdotool key Home
expect "back at the start" 440 193 $blue
click 262 380
click 760 193
expect "touch after a drag and an Anchor to nowhere" 760 193 $green

drag 262 566 362 566
expect "plane sensor" 400 566 $yellow
expect "plane sensor, not the navigation" 230 566 $dark
drag 560 566 520 566
expect "cylinder sensor" 580 566 $dark
drag 820 566 780 566
expect "sphere sensor" 835 566 $dark

click 760 380
expect "anchor, and the visibility sensor at its viewpoint" 512 380 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, ADraggedBoxStaysUnderThePointerUnderAScale)
{
    // A box 124 pixels wide centred at (324, 380), moved by a plane sensor inside a Transform that scales by 2. Moved
    // by world units, it would land 200 pixels further right.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
drag 324 380 524 380
expect "under the pointer" 524 380 $yellow
expect "not beyond it" 700 380 $dark
expect "not behind it" 380 380 $dark
)sh"),
              "");
}

TEST_F(SensorsInWindow, AHiddenShapeLeavesNoHighlightAndCannotBePicked)
{
    // A green square from (388, 255) to (636, 502). Control and the right button select its lower right triangle,
    // which the highlight tints, with a white mark where it was picked; the first item of Düzenle hides the shape,
    // which stays selected. Once nothing is selected that item is disabled, and the menu starts at the next, which
    // shows every shape again.
    EXPECT_EQ(Drive("hide-selected.x3dv", R"sh(
expect loaded 512 400 $green
at 560 450
xdotool keydown ctrl click 3 keyup ctrl
expect "selected" 560 450 srgb\(255,255,255\)
menu alt+z
xdotool key Return
expect "hidden, with its highlight" 560 450 $dark
xdotool keydown ctrl click 3 keyup ctrl
sleep 0.5
menu alt+z
xdotool key Return
expect "shown again, with nothing picked while it was hidden" 560 450 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, KeysAndClicksReachTheSceneWithEachNavigationType)
{
    // Lamps: the key sensor's at (220, 380) shows which function key came last, the touch sensor's at (512, 380)
    // flips at each click, and the string sensor's at (803, 380) lights when Enter ends a line. Control+N goes on to
    // the next navigation type: examine, fly, walk, 2D and none.
    EXPECT_EQ(Drive("by-navigation.x3dv", R"sh(
expect loaded 220 380 $red
at 512 600
for step in examine:F2:$green fly:F3:$red walk:F4:$green 2D:F6:$red none:F7:$green; do
    navigation=${step%%:*} key=${step#*:} key=${key%%:*}
    xdotool key $key
    expect "key sensor with $navigation" 220 380 ${step##*:}
    flipped=$(other 512 380)
    click 512 380
    expect "touch sensor with $navigation" 512 380 $flipped
    at 512 600
    xdotool key ctrl+n
done
xdotool type hi
xdotool key Return
expect "string sensor" 803 380 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, AWalkerStepsDownAndKeepsItsAvatarFromTheWall)
{
    // Ahead, a wall whose lower half proximity sensors colour: green once the walker is on the lower floor, white
    // within half a metre of the wall, magenta within 0.15 metres. At the upper floor's eye height the wall is blue.
    EXPECT_EQ(Drive("walk.x3dv", R"sh(
expect loaded 512 430 $red
at 512 400
xdotool keydown Up
expect "down the step and at the wall" 512 400 srgb\(255,255,255\) 20
sleep 1
xdotool keyup Up
expect "kept away from the wall" 512 400 srgb\(255,255,255\)
)sh"),
              "");
}

TEST_F(SensorsInWindow, APointerPicksWhatIsDrawnWhateverACollisionSays)
{
    // Lamps: one that does not collide at (262, 193), one whose proxy lies elsewhere at (760, 193), at (760, 566)
    // one that this proxy stands in front of, and at (262, 566) one before which stands the box of a frame of lines.
    EXPECT_EQ(Drive("collision-pick.x3dv", R"sh(
expect loaded 262 193 $red
click 262 566
expect "a lamp behind the box of what collides as a box" 262 566 $green
click 760 566
expect "a lamp behind a proxy" 760 566 $green
expect "the lamp whose proxy lies there" 760 193 $red 0
click 262 193
expect "a lamp that does not collide" 262 193 $green
click 760 193
expect "a lamp whose proxy lies elsewhere" 760 193 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, APointerPicksAModelOpenedWhileCollisionsAreOff)
{
    // The lamp at (262, 193) of the model above. The toolbar's button at (488, 43) switches collisions off; Alt+D then
    // Y is Dosya, then Yeniden Aç.
    EXPECT_EQ(Drive("collision-pick.x3dv", R"sh(
expect loaded 262 193 $red
click 488 43
sleep 0.5
at 512 380
menu alt+d
xdotool key y
sleep 1
expect "read again" 262 193 $red
click 262 193
expect "a lamp of the model read again" 262 193 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, AScriptOfTheModelRunsFromItsLoad)
{
    // Lamps that the script turns green: at (262, 380) as it is initialized, at (512, 380) when clicked, at (760, 380)
    // from a clock.
    EXPECT_EQ(Drive("scripts.x3dv", R"sh(
expect "initialize" 262 380 $green
expect "the clock" 760 380 $green
expect "before the click" 512 380 $red 0
click 512 380
expect "the click" 512 380 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, AKeySensorHearsAltAsLongAsItIsHeld)
{
    // Lamps that are green while Alt is held, at (262, 380), and while Shift is, at (760, 380).
    EXPECT_EQ(Drive("modifier-keys.x3dv", R"sh(
expect loaded 262 380 $red
at 512 600
xdotool keydown shift
expect "Shift held" 760 380 $green
xdotool keyup shift
expect "Shift released" 760 380 $red
xdotool keydown alt
expect "Alt held" 262 380 $green
xdotool keyup alt
expect "Alt released" 262 380 $red
)sh"),
              "");
}

TEST_F(SensorsInWindow, ALetterWithAltIsTheScenesUnlessItOpensAMenu)
{
    // Lamps at (262, 380) for Q and (760, 380) for D, green once the letter is pressed with Alt, which D does to open
    // Dosya instead.
    EXPECT_EQ(Drive("alt-letters.x3dv", R"sh(
expect loaded 262 380 $red
at 512 600
xdotool key alt+q
expect "Alt+Q" 262 380 $green
menu alt+d
xdotool key Escape
sleep 0.3
xdotool key Escape
expect "Alt+D opens the menu" 760 380 $red
)sh"),
              "");
}

TEST_F(SensorsInWindow, AnInlineTurnedIntoAGroupKeepsItsAnimation)
{
    // The inlined lamp in the middle turns green and red each second. The third item from the end of Düzenle, which
    // Up reaches from the end, turns the Inline into a group.
    EXPECT_EQ(Drive("inline-animation.x3dv", R"sh(
expect "inlined, green" 512 380 $green
expect "inlined, red" 512 380 $red
menu alt+z
xdotool key Up Up Up Return
sleep 1
for turn in 1 2; do
    expect "a group, green" 512 380 $green 3
    expect "a group, red" 512 380 $red 3
done
# Saved in either encoding, the group reads back whole: the prototype before its instance, and no import from it.
for out in "$PWD/group.x3dv" "$PWD/group.x3d"; do
    timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key ctrl+s
    until=$(( $(date +%s) + 8 ))
    until xdotool search --onlyvisible --name 'Farklı Kaydet' >/dev/null 2>&1 || [ "$(date +%s)" -ge $until ]; do
        sleep 0.2
    done
    sleep 0.5
    xdotool key ctrl+a
    xdotool type "$out"
    xdotool key Return
    until=$(( $(date +%s) + 8 ))
    until [ -s "$out" ] || [ "$(date +%s)" -ge $until ]; do sleep 0.2; done
done
)sh",
                    R"sh(
for out in group.x3dv group.x3d; do
    marlo3d $out --write >/dev/null 2>read.txt || echo "$out does not read back" >> failures
    if [ -s read.txt ]; then echo "$out: $(cat read.txt)" >> failures; fi
done
)sh"),
              "");
}

TEST_F(SensorsInWindow, TheWindowNamesAndReopensWhatAnAnchorOpened)
{
    // The Anchor's box in the middle opens a model whose lamp there a click turns green. Alt+D then Y is Dosya, then
    // Yeniden Aç.
    EXPECT_EQ(Drive("anchor-from.x3dv", R"sh(
expect loaded 512 380 srgb\(255,0,255\)
click 512 380
titled "the title after the Anchor" "anchor-to.x3dv - Marlo3D"
expect "the model that the Anchor opened" 512 380 $red
click 512 380
expect "a click in it" 512 380 $green
menu alt+d
xdotool key y
expect "read again" 512 380 $red
titled "the title after reading it again" "anchor-to.x3dv - Marlo3D"
)sh",
                    R"sh(
grep -q 'anchor-to[.]x3dv' config/marlo3d/marlo3d.conf || echo "recent files: $(cat config/marlo3d/marlo3d.conf)" >> failures
)sh"),
              "");
}

TEST_F(SensorsInWindow, AModelThatAnAnchorOpenedIsShownAsIfItWereOpened)
{
    // The Anchor at (262, 193) opens a model whose box, four millimetres wide, fills the middle of the window.
    EXPECT_EQ(Drive("anchor-from.x3dv", R"sh(
expect loaded 262 193 $blue
click 262 193
titled "the title after the Anchor" "anchor-to-tiny.x3dv - Marlo3D"
expect "the small model, not cut away by the near plane of the one before" 512 380 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, AnAnimationThatThePanelStoppedStartsFromTheModel)
{
    // The lamp at (760, 193) is green while the animation runs, three seconds unless the panel, which loops, plays it;
    // a click at (760, 566) starts it. In the panel, which Ctrl+A shows, the animation's button is at (92, 301) and
    // the one that stops it at (130, 358).
    EXPECT_EQ(Drive("animation-and-touch.x3dv", R"sh(
expect loaded 760 193 $red
at 512 600
xdotool key ctrl+a
expect "the panel" 150 290 srgb\(250,250,250\)
click 92 301
expect "played from the panel" 760 193 $green
click 130 358
expect "stopped from the panel" 760 193 $red
click 760 566
expect "started by a click" 760 193 $green
expect "ended as the model says" 760 193 $red
)sh"),
              "");
}

TEST_F(SensorsInWindow, TheSensorThatAPressActivatedKeepsThePointerUntilTheRelease)
{
    // Above, the lamp at (220, 197) is yellow while its sensor is held, green after a click and red after a release
    // elsewhere; the one at (512, 197) is blue while the pointer is over it. The model asks for no navigation; Ctrl+N
    // goes on to Examine, where the press stays the sensor's just as well: the model does not turn, and the box below
    // stays at (265, 605).
    EXPECT_EQ(Drive("held-pointer.x3dv", R"sh(
expect loaded 220 197 $red
for navigation in none examine; do
    drag 220 197 228 197
    expect "a click that slipped, with $navigation" 220 197 $green
    hold 220 197 512 197
    expect "the pressed sensor, held, with $navigation" 220 197 $yellow
    sleep 0.3
    expect "the other sensor, while the first is held, with $navigation" 512 197 $red 0
    xdotool mouseup 1
    expect "released elsewhere, with $navigation" 220 197 $red
    expect "the other sensor, once released, with $navigation" 512 197 $blue
    expect "the model in its place, with $navigation" 265 605 $yellow 0
    at 512 600
    xdotool key ctrl+n
    sleep 0.5
done
)sh"),
              "");
}

TEST_F(SensorsInWindow, ASensorThatGoesWhileHeldEndsItsPressAndTheOthersWaitForTheRelease)
{
    // On the left, a box of an Inline whose sensor lights the lamp at (803, 197): yellow while held, green once that
    // ends. The key U unloads the Inline. The lamp at (512, 197) is blue while the pointer is over it.
    EXPECT_EQ(Drive("gone-sensor.x3dv", R"sh(
expect loaded 803 197 $red
hold 220 197 222 197
expect "the sensor, held" 803 197 $yellow
xdotool key u
expect "the sensor, gone while held" 803 197 $green
at 400 197; sleep 0.1; at 512 197
sleep 0.3
expect "the other sensor, while the button is down" 512 197 $red 0
xdotool mouseup 1
expect "the other sensor, once released" 512 197 $blue
)sh"),
              "");
}

TEST_F(SensorsInWindow, ATouchSensorSwitchedOffWhileHeldEndsItsPressThenAndTouchesNothingAtTheRelease)
{
    // The lamps at (220, 197) and (512, 197) are yellow while their touch sensors are active, green once they are not,
    // and blue at a touch. Any key switches the left sensor off through a Script; the middle one's Script switches it
    // off as it becomes active.
    EXPECT_EQ(Drive("held-touch-and-keys.x3dv", R"sh(
expect loaded 220 197 $red
hold 220 197 222 197
expect "held" 220 197 $yellow
xdotool key o
expect "switched off while held" 220 197 $green
xdotool mouseup 1
sleep 0.5
expect "no touch at the release" 220 197 $green 0
hold 512 197 514 197
expect "switched off as it starts, while held" 512 197 $green
xdotool mouseup 1
sleep 0.5
expect "switched off as it starts, no touch at the release" 512 197 $green 0
)sh"),
              "");
}

TEST_F(SensorsInWindow, AKeySensorHearsTheReleaseOfAKeyBeyondAscii)
{
    // The lamp at (803, 197) is green after a key's press and blue after its release. With a Turkish layout ğ has a
    // key of its own; else xdotool lends it a key for each of its two runs, which a loaded machine may see apart.
    EXPECT_EQ(Drive("held-touch-and-keys.x3dv", R"sh(
setxkbmap tr 2>/dev/null || true
expect loaded 803 197 $red
at 512 600
xdotool keydown gbreve
expect "ğ pressed" 803 197 $green
xdotool keyup gbreve
expect "ğ released" 803 197 $blue
xdotool key a
expect "a key of ASCII, pressed and released" 803 197 $blue
)sh"),
              "");
}

TEST_F(SensorsInWindow, AKeySensorHearsEachReleaseWithItsPress)
{
    // A lamp for each key: red while the sensor has said nothing of it, blue after its press and release, magenta
    // after a release without its press. Above at (220, 234), (417, 234), (607, 234) and (803, 234): é, ü and ñ,
    // composed of keys that type nothing alone, and a plain a. Below at the same places: F5, F8, Home and End, which
    // the viewer takes for itself, so that the sensor hears neither their presses nor their releases. F5 asks where
    // to save the picture, F8 opens the inspector and closes it again.
    EXPECT_EQ(Drive("key-pairs.x3dv", R"sh(
expect loaded 220 234 $red
at 512 380
# A plain key first, so that the keys that compose come once the window takes keys, however loaded the machine.
xdotool key a
expect "the character at 803" 803 234 $blue
# xdotool binds a key that the keymap lacks only for the moment it types it, and a loaded viewer may read the keymap
# after the key is gone again and so type the plain letter alone: a character that did not come is typed again.
composed() {
    place=$1
    shift
    for try in 1 2 3; do
        xdotool key "$@"
        until=$(( $(date +%s) + 4 ))
        while [ "$(colour $place 234)" = $red ] && [ "$(date +%s)" -lt $until ]; do sleep 0.1; done
        [ "$(colour $place 234)" = $red ] || break
    done
    expect "the character at $place" $place 234 $blue 0
}
composed 220 dead_acute e
composed 417 dead_diaeresis u
composed 607 Multi_key asciitilde n
xdotool key F5
until xdotool search --onlyvisible --name "Ekran" >/dev/null 2>&1; do sleep 0.2; done
sleep 0.5
xdotool key Escape
while xdotool search --onlyvisible --name "Ekran" >/dev/null 2>&1; do sleep 0.2; done
xdotool key F8 F8 Home End
sleep 1
for place in 220 417 607 803; do expect "the key at $place" $place 526 $red 0; done
)sh"),
              "");
}

TEST_F(SensorsInWindow, AKeyHeldAsAPromptOpensIsReleasedOnceWhateverTheKey)
{
    // Lamps as above, at (220, 234), (417, 234), (607, 234) and (803, 234): ş, ğ and ö, which have keys of no name of
    // their own on a Turkish layout, and ı on the key of the Latin i. Each is held as Ctrl+L opens the address prompt,
    // and let go in it: the scene hears its release as the prompt takes the keys, and not again.
    EXPECT_EQ(Drive("held-keys-and-digits.x3dv", R"sh(
setxkbmap tr || echo "no Turkish layout" >> failures
expect loaded 220 234 $red
at 512 380
for key in scedilla:220 gbreve:417 odiaeresis:607 idotless:803; do
    xdotool keydown ${key%:*}
    expect "${key%:*} pressed" ${key#*:} 234 $green
    xdotool key ctrl+l
    sleep 0.8
    xdotool keyup ${key%:*}
    sleep 0.3
    xdotool key Escape
    expect "${key%:*} released once" ${key#*:} 234 $blue
done
)sh"),
              "");
}

TEST_F(SensorsInWindow, ACharacterThatTwoKeysTypeIsReleasedWithTheLastOfThem)
{
    // Lamps as above: ş at (220, 234), of no key name of its own, and 5 at (803, 526). Each is given a second key,
    // keycode 94 and 91, and both keys are held: letting go of one keeps the character held, letting go of the other
    // releases it. Then both are held as Ctrl+L opens the address prompt, and let go in it: the scene hears one
    // release. A held key does not repeat here, as a repeat would press it again.
    EXPECT_EQ(Drive("held-keys-and-digits.x3dv", R"sh(
setxkbmap tr || echo "no Turkish layout" >> failures
xkbcomp -xkb "$DISPLAY" keymap.xkb 2>/dev/null
sed -i -e '/key <LSGT> {/,/};/c\    key <LSGT> { [ scedilla, Scedilla ] };' \
    -e '/key <KPDL> {/,/};/c\    key <KPDL> { [ 5, percent ] };' keymap.xkb
xkbcomp keymap.xkb "$DISPLAY" 2>/dev/null || echo "the keymap was not taken" >> failures
expect loaded 220 234 $red
at 512 380
for keys in "47 94 220 234" "14 91 803 526"; do
    set -- $keys
    for first in $1 $2; do
        xdotool keydown $1
        expect "$keys: pressed" $3 $4 $green
        xdotool keydown $2
        sleep 0.3
        xdotool keyup $first
        sleep 0.8
        expect "$keys: $first let go, the other held" $3 $4 $green 0
        xdotool keyup $(( $1 + $2 - first ))
        expect "$keys: both let go" $3 $4 $blue
    done
    xdotool keydown $1 keydown $2
    expect "$keys: held as the prompt opens" $3 $4 $green
    xdotool key ctrl+l
    sleep 0.8
    xdotool keyup $1 keyup $2
    sleep 0.3
    xdotool key Escape
    sleep 0.5
    expect "$keys: released once as the prompt took the keys" $3 $4 $blue
done
)sh",
                    {}, "-r"),
              "");
}

TEST_F(SensorsInWindow, AKeyThatRepeatsAfterShiftChangedTypesWhatItsPressTyped)
{
    // Lamps as above: ğ at (220, 234) and Ğ at (417, 234), a at (220, 526) and A at (417, 526). Each key is held with
    // Shift, which is let go while the key repeats; then held alone, as Shift is pressed while it repeats. The scene
    // hears the capital of the first pressed and released, and the small letter of the second: never a character
    // that is not released.
    EXPECT_EQ(Drive("shifted-repeats.x3dv", R"sh(
setxkbmap tr || echo "no Turkish layout" >> failures
expect loaded 220 234 $red
at 512 380
for keys in "gbreve 220 417 234" "a 220 417 526"; do
    set -- $keys
    # Shift first, and taken by the window, so that the key's press is of its capital.
    xdotool keydown shift
    sleep 0.3
    xdotool keydown $1
    expect "$1 with Shift: pressed" $3 $4 $green
    sleep 0.2
    xdotool keyup shift
    sleep 1.5
    xdotool keyup $1
    expect "$1 with Shift: released" $3 $4 $blue
    # A window too slow to tell a repeat from a new press hears the small letter as one of its own, released as well.
    [ "$(colour $2 $4)" = "$green" ] && echo "$1 with Shift: the small letter is held" >> failures
    xdotool keydown $1
    expect "$1: pressed" $2 $4 $green
    sleep 0.2
    xdotool keydown shift
    sleep 1.5
    xdotool keyup $1 keyup shift
    expect "$1: released" $2 $4 $blue
    expect "$1: the capital" $3 $4 $blue 0
done
)sh"),
              "");
}

TEST_F(SensorsInWindow, TheDigitsThatTurnTheViewReachTheSceneAsWell)
{
    // Below, at (220, 526), (417, 526), (607, 526) and (803, 526): 1, 3 and 7, at which the view turns to the front,
    // the side and the top, and 5. Seen from the top, the lamps are a line across the middle; Home goes back to the
    // model's viewpoint to look at them.
    EXPECT_EQ(Drive("held-keys-and-digits.x3dv", R"sh(
expect loaded 220 526 $red
at 512 380
for key in 5 1 3 7; do xdotool key $key; sleep 0.8; done
expect "the view from the top" 220 234 $dark
xdotool key Home
for place in 220 417 607 803; do expect "the digit at $place" $place 526 $blue; done
)sh"),
              "");
}

TEST_F(SensorsInWindow, ACylinderSensorKeepsItsDragWhileADigitTurnsTheView)
{
    // The bar at (512, 380) is turned, and 3 pressed while it is; the lamp at (803, 197) tells that the sensor turned
    // after the key, and ended at the release only.
    EXPECT_EQ(Drive("drag-and-a-view-key.x3dv", R"sh(
expect loaded 803 197 $red
hold 560 380 590 380
expect "active" 803 197 $yellow 0
xdotool key 3
sleep 1
at 530 380; sleep 0.2; at 500 380; sleep 0.2
xdotool mouseup 1
sleep 0.3
xdotool key Home
expect "turned after the key, ended at the release" 803 197 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, ShiftHeldForACapitalAfterADeadKeyIsHeardAsForAPlainCapital)
{
    // The lamp at (262, 380) is green while the key sensor says that Shift is held, the one at (760, 380) turns green
    // at É: a dead acute, then Shift held over e. As above, xdotool lends the dead key a key only for the moment it
    // types it, so that the steps are tried again until É comes.
    EXPECT_EQ(Drive("shift-after-dead-key.x3dv", R"sh(
expect loaded 262 380 $red
at 512 600
xdotool key a
for try in 1 2 3; do
    xdotool key dead_acute
    xdotool keydown shift
    sleep 0.5
    during=$(colour 262 380)
    xdotool key e
    sleep 0.5
    xdotool keyup shift
    until=$(( $(date +%s) + 4 ))
    while [ "$(colour 760 380)" = $red ] && [ "$(date +%s)" -lt $until ]; do sleep 0.1; done
    [ "$(colour 760 380)" = $red ] || break
done
expect "É" 760 380 $green 0
[ "$during" = $green ] || echo "Shift held after the dead key: $during" >> failures
expect "Shift released" 262 380 $red
)sh"),
              "");
}

TEST_F(SensorsInWindow, TheSensorsOfAGroupAreHeldTogether)
{
    // Below, a box at (220, 562) that a plane sensor moves, beside a touch sensor whose lamp at (803, 562) is green
    // while it is held. The model asks for no navigation; Ctrl+N goes on to Examine.
    EXPECT_EQ(Drive("held-pointer.x3dv", R"sh(
expect loaded 220 562 $yellow
for navigation in none examine; do
    hold 220 562 320 562
    expect "the touch sensor held beside the drag, with $navigation" 803 562 $green
    xdotool mouseup 1
    expect "the box dragged, with $navigation" 320 562 $yellow
    expect "the touch sensor released, with $navigation" 803 562 $red
    drag 320 562 220 562
    expect "the box dragged back, with $navigation" 220 562 $yellow
    at 512 600
    xdotool key ctrl+n
done
)sh"),
              "");
}

TEST_F(SensorsInWindow, ATouchSensorReportsWhereInItsOwnCoordinates)
{
    // Above, from left to right: a box that its own Transform doubles, a box, a rectangle and faces whose texture
    // coordinates run from right to left, each with a TouchSensor. Below each: a yellow marker moved to the hit point
    // of the first, then lamps that are red while the texture coordinate of the shape above is below a half across,
    // green past it.
    EXPECT_EQ(Drive("touch-reports.x3dv", R"sh(
expect loaded 185 487 $yellow
at 258 234
expect "the hit point where the pointer is" 258 487 $yellow
expect "not half way to it" 222 487 $dark
for shape in box:402:50 rectangle:621:50 faces:838:-50; do
    name=${shape%%:*} x=${shape#*:} x=${x%%:*} d=${shape##*:}
    at $(( x + d )) 234
    expect "the texture coordinate of the $name, past a half" $x 487 $green
    at $(( x - d )) 234
    expect "the texture coordinate of the $name, below a half" $x 487 $red
done
)sh"),
              "");
}

TEST_F(SensorsInWindow, ANavigationInfoHearsOfTheEndOfEveryGlide)
{
    // The lamp in the middle counts the NavigationInfo's transitionComplete: red, green, blue. Page Down glides to
    // the next viewpoint for a second; the box at (760, 380) binds the first again.
    EXPECT_EQ(Drive("transitions.x3dv", R"sh(
expect loaded 512 380 $red
at 512 600
xdotool key Next
expect "the end of a glide to the next viewpoint" 512 380 $green
click 760 380
expect "the end of a glide to a viewpoint that the model bound" 512 380 $blue
)sh"),
              "");
}

TEST_F(SensorsInWindow, BoundViewpointsKeepTheViewAsTheyAsk)
{
    // The lamp in the middle is green while the viewpoint that does not jump is bound; the box at (760, 380) binds it
    // and starts a clip of five seconds, which the lamp at (264, 380) shows while it plays, with no sound device. The
    // wheel zooms towards the middle, so that the lamp covers (512, 240); Home, Page Down and Page Up choose the front
    // viewpoint, the far one and the front one again.
    EXPECT_EQ(Drive("bound-views.x3dv", R"sh(
expect loaded 512 380 $red
click 760 380
expect "the viewpoint that does not jump, bound" 512 380 $green
expect "the view where it was" 760 380 srgb\(255,0,255\) 0
expect "the clip, playing" 264 380 $green
expect "the clip, ended" 264 380 $red 15
xdotool key Home
expect "the front viewpoint, chosen" 512 380 $red
expect "not zoomed yet" 512 240 $dark 0
at 512 380
xdotool click --repeat 30 --delay 30 4
expect "zoomed with the wheel" 512 240 $red
xdotool key Next
expect "the far viewpoint" 512 240 $dark
xdotool key Prior
expect "the front viewpoint, as the user left it" 512 240 $red
)sh"),
              "");
}

TEST_F(SensorsInWindow, TwoSkinsOfOneMeshKeepTheirPoseWhenTheShadersLeaveSkinningToTheProcessor)
{
    // A triangle that each skin moves to one side, where (300, 440) is, from the middle, where (512, 440) is. The
    // last item of Animasyon turns skinning in shaders off.
    EXPECT_EQ(Drive("two-skins.gltf", R"sh(
drawn() { [ "$(colour $2 $3)" != $dark ] || echo "$1: nothing at $2,$3" >> failures; }
until=$(( $(date +%s) + 8 ))
while [ "$(colour 300 440)" = $dark ] && [ "$(date +%s)" -lt $until ]; do sleep 0.1; done
drawn "a skin at the start" 300 440
expect "the middle at the start" 512 440 $dark 0
menu alt+a
xdotool key Up Return
sleep 1
expect "the middle once the processor skins" 512 440 $dark
drawn "a skin once the processor skins" 300 440
)sh"),
              "");
}

TEST_F(SensorsInWindow, AModelRewrittenWithAnotherNavigationTakesItWhenReadAgain)
{
    // The lamp in the middle turns green once the viewer has walked ahead. The model, copied here and opened by its
    // address (Ctrl+L), asks to be examined; it is rewritten to ask for walking, then read again with Alt+D then Y,
    // Dosya, then Yeniden Aç.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
cp "$(dirname "$1")/reopened.x3dv" "$PWD/reopened.x3dv"
xdotool key ctrl+l
sleep 0.5
xdotool key ctrl+a
xdotool type "$PWD/reopened.x3dv"
xdotool key Return
titled "the copy" "reopened.x3dv - Marlo3D"
expect "the copy, shown" 512 380 $red
sed -i 's/"EXAMINE"/"WALK"/' reopened.x3dv
menu alt+d
xdotool key y
sleep 1
at 512 600
xdotool keydown Up
expect "walked ahead" 512 380 $green 10
xdotool keyup Up
)sh"),
              "");
}

TEST_F(SensorsInWindow, AClipToldItsDurationWhetherOrNotItIsHeard)
{
    // The lamp in the middle turns green once the clip has told the duration of its file, five seconds.
    EXPECT_EQ(Drive("clip-duration.x3dv", R"sh(
expect "with sound" 512 380 $green
)sh" + std::string(CloseTheWindow) + R"sh(
start "$1" --no-sound
expect "with --no-sound" 512 380 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, AModelReadAgainIsSeenFromWhereTheCameraWas)
{
    // The lamp in the middle turns green once the viewer stands a metre or more ahead, which Yürü walks to by Up; read
    // again by Alt+D then Y, the model starts with a red lamp, which the camera, still there, turns green again.
    EXPECT_EQ(Drive("reopened.x3dv", R"sh(
expect loaded 512 380 $red
at 512 600
menu alt+n
xdotool key Down Down Down Return
sleep 0.5
xdotool keydown Up
expect "walked ahead" 512 380 $green 10
xdotool keyup Up
menu alt+d
xdotool key y
sleep 1
expect "read again where the camera was" 512 380 $green
)sh"),
              "");
}

TEST_F(SensorsInWindow, TheLogNamesTheFileOfEachWarningAsFilesAreOpenedInTurn)
{
    // The first model warns of a node of its own and of one of the file that it inlines; that file is then opened by
    // its address (Ctrl+L) and read again (Alt+D then Y). The red box in the middle is the inlined file's.
    EXPECT_EQ(Drive("warns-a.x3dv", R"sh(
expect loaded 512 380 $red
at 512 600
xdotool key ctrl+l
sleep 0.5
xdotool key ctrl+a
xdotool type "$(dirname "$1")/warns-b.x3dv"
xdotool key Return
titled "the second model" "warns-b.x3dv - Marlo3D"
menu alt+d
xdotool key y
sleep 1
)sh",
                    R"sh(
log=config/marlo3d/marlo3d.log
[ "$(grep -c 'warns-b[.]x3dv: Warning: .*NoNodeOfTheSecondFile' $log)" -ge 3 ] || echo "the inlined file, opened and read again: $(grep NoNode $log)" >> failures
[ "$(grep -c 'warns-a[.]x3dv: Warning: .*NoNodeOfTheFirstFile' $log)" -ge 1 ] || echo "the first model: $(grep NoNode $log)" >> failures
)sh"),
              "");
}

TEST_F(SensorsInWindow, PreferencesAreKeptAsChosenAndTheCommandLinesAreNot)
{
    // Alt+D, then T, opens Dosya, then Tercihler, where Ses comes after the anti-aliasing and two checks, and the
    // devices after it. Ses is unticked in a run that a signal ends, as Ctrl+C in its terminal does, and ticked again
    // in the next. A device chosen in a run without sound and with anti-aliasing, by the command line, keeps neither
    // for later runs.
    const std::string preferences = R"sh(
at 512 600
menu alt+d
menu t
)sh";
    const std::string toggleSound = preferences + "xdotool key Down Down Down Return\nsleep 0.5\n";
    EXPECT_EQ(Drive("scaled-drag.x3dv", toggleSound + "kill -TERM $viewer\nwait $viewer\n", std::string(R"sh(
grep -q '<sound enabled="False"' config/marlo3d/marlo3d.conf || echo "unticked, then stopped: $(cat config/marlo3d/marlo3d.conf)" >> failures
start "$1"
)sh") + toggleSound + std::string(CloseTheWindow) + R"sh(
! grep -q 'enabled="False"' config/marlo3d/marlo3d.conf || echo "ticked again: $(cat config/marlo3d/marlo3d.conf)" >> failures
start "$1" --no-sound --anti-alias 2
)sh" + preferences + R"sh(
xdotool key Down Down Down Down Right
sleep 0.5
xdotool key Return
sleep 0.5
)sh" + std::string(CloseTheWindow) + R"sh(
! grep -q 'enabled="False"\|anti_aliasing' config/marlo3d/marlo3d.conf || echo "a device chosen without sound: $(cat config/marlo3d/marlo3d.conf)" >> failures
)sh"),
              "");
}

TEST_F(SensorsInWindow, GezinmeOpensByAKeyOfItsOwnAndGivesTheKeysBackToTheView)
{
    // The lamp in the middle turns green once the viewer has walked ahead. Alt+N opens Gezinme, whose first item is
    // the viewpoints, then İncele, Uç and Yürü; Alt+G opens Görünüm, which Escape closes. Chosen by the keys, Yürü
    // leaves them to the view, which walks by the arrows without a click.
    EXPECT_EQ(Drive("reopened.x3dv", R"sh(
expect loaded 512 380 $red
at 512 600
menu alt+g
xdotool key Escape
sleep 0.5
menu alt+n
xdotool key Down Down Down Return
sleep 0.5
xdotool keydown Up
expect "walked ahead" 512 380 $green 10
xdotool keyup Up
)sh"),
              "");
}

TEST_F(SensorsInWindow, AMenuClosedByEscapeGivesTheKeysBackToTheView)
{
    // The lamp at (803, 197) is green after a key's press and blue after its release. Dosya, opened by Alt+D or by a
    // click on its name at (20, 12) and closed by Escape, leaves the keys to the view at once: the sensor hears the
    // next key, though G and A would open menus of the menu bar that held them.
    EXPECT_EQ(Drive("held-touch-and-keys.x3dv", R"sh(
expect loaded 803 197 $red
at 512 600
for opened in "click 20 12" "menu alt+d"; do
    shown=$(xdotool search --onlyvisible --pid $viewer 2>/dev/null | wc -l)
    eval "$opened"
    until=$(( $(date +%s) + 8 ))
    until [ "$(xdotool search --onlyvisible --pid $viewer 2>/dev/null | wc -l)" -gt $shown ] ||
        [ "$(date +%s)" -ge $until ]; do sleep 0.1; done
    xdotool key Escape
    sleep 0.5
    key=$(if [ "$opened" = "click 20 12" ]; then echo a; else echo g; fi)
    xdotool keydown $key
    expect "$key pressed after $opened and Escape" 803 197 $green
    xdotool keyup $key
    expect "$key released after $opened and Escape" 803 197 $blue
done
)sh"),
              "");
}

// The program's own boxes and prompts, over the keys that its menus take.
using PromptsInWindow = SensorsInWindow;

TEST_F(PromptsInWindow, BoxesCloseWithEscapeAndAnAddressIsEditedWithTheKeys)
{
    // The box at (324, 380) is yellow while no box or prompt covers it. Alt+F4 closes a box or a prompt as Escape
    // does, and leaves the window. Ctrl+A shows the animations and Home goes to the first viewpoint; in a prompt, both
    // edit. The address typed there gets a letter before it and four after,
    // which Home with Delete and a selection made with Shift take away again.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
xdotool key alt+y
sleep 0.5
xdotool key Return
covered "the scene information" 324 380 $yellow
xdotool key Escape
expect "the scene information, closed by Escape" 324 380 $yellow
xdotool key alt+y
sleep 0.5
xdotool key Return
covered "the scene information, again" 324 380 $yellow
xdotool key alt+F4
expect "the scene information, closed by Alt+F4" 324 380 $yellow
xdotool key ctrl+l
covered "the address prompt, before Alt+F4" 324 380 $yellow
xdotool key alt+F4
expect "the address prompt, closed by Alt+F4" 324 380 $yellow
titled "the window, after a box and a prompt that Alt+F4 closed" "scaled-drag.x3dv - Marlo3D"
xdotool key ctrl+r
sleep 0.5
xdotool key c
sleep 0.5
covered "the depth prompt" 324 380 $yellow
xdotool key Escape
expect "the depth prompt, closed by Escape" 324 380 $yellow
sleep 0.5
titled "no ray tracing after Escape" "scaled-drag.x3dv - Marlo3D"
xdotool key ctrl+l
covered "the address prompt" 324 380 $yellow
xdotool key ctrl+a
xdotool type "X$(dirname "$1")/held-pointer.x3dvjunk"
xdotool key shift+Left shift+Left shift+Left shift+Left BackSpace Home Delete Return
titled "the typed address" "held-pointer.x3dv - Marlo3D"
)sh"),
              "");
}

TEST_F(PromptsInWindow, AltWithALetterLeavesThePromptItsKeys)
{
    // The box at (324, 380) is yellow while no box or prompt covers it. While the address prompt (Ctrl+L) waits, the
    // keys of the menus of the bar (Alt+D, Alt+G) and Alt alone open nothing, and what is typed after them reaches the
    // prompt, whose address then opens the model.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
at 512 600
xdotool key ctrl+l
covered "the address prompt" 324 380 $yellow
address="$(dirname "$1")/held-pointer.x3dv"
xdotool key ctrl+a
xdotool type "${address%/*}"
xdotool key alt+d
sleep 0.5
xdotool type /held
xdotool key alt+g
sleep 0.5
xdotool type -- -pointer
xdotool key alt
sleep 0.5
xdotool type .x3dv
xdotool key Return
titled "the address typed around Alt" "held-pointer.x3dv - Marlo3D"
)sh"),
              "");
}

TEST_F(PromptsInWindow, AltWithALetterTypesNothingInADialog)
{
    // Alt+D, which opens Dosya in the window, types no "d" into the fields of a dialog: the picture that F5 saves is
    // named as typed around it, and saved by the dialog's own Alt+S; the background colour of Dosya, Tercihler is the
    // one typed into the field that its Alt+H goes to; the model that Ctrl+O opens is found by its name.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
at 512 600
menu alt+d
xdotool key t
sleep 0.5
xdotool key Down Down Down Down Down Down Down Return
until xdotool search --onlyvisible --name "Select Color" >/dev/null 2>&1; do sleep 0.2; done
sleep 0.5
xdotool key alt+h ctrl+a
xdotool type "#00ff"
xdotool key alt+d
xdotool type 00
xdotool key Return
expect "the background typed" 700 600 $green
xdotool key F5
until xdotool search --onlyvisible --name "Ekran" >/dev/null 2>&1; do sleep 0.2; done
sleep 0.5
xdotool key ctrl+a
xdotool type "$PWD/a"
xdotool key alt+d
xdotool type b.png
xdotool key alt+s
until=$(( $(date +%s) + 8 ))
until [ -s ab.png ] || [ "$(date +%s)" -ge $until ]; do sleep 0.2; done
[ -s ab.png ] || echo "the picture saved: $(ls *.png)" >> failures
xdotool key ctrl+o
until xdotool search --onlyvisible --name "Dosya Aç" >/dev/null 2>&1; do sleep 0.2; done
sleep 0.5
xdotool key ctrl+a
xdotool type "$(dirname "$1")/held-"
xdotool key alt+d
xdotool type pointer.x3dv
xdotool key Return
titled "the model opened" "held-pointer.x3dv - Marlo3D"
)sh"),
              "");
}

TEST_F(PromptsInWindow, AnAddressIsEditedByWordsAndCannotBeEmpty)
{
    // The box at (324, 380) is yellow while no box or prompt covers it. The address prompt (Ctrl+L), emptied, stays
    // at Enter; an address typed there loses its last two words, "x3dv" and "junk.", to Ctrl+Backspace. Another,
    // with "junk" and "more" in the middle, has its last word selected by Shift+Ctrl+Left and typed over, then the
    // caret goes back by four words to "more", which Ctrl+Delete takes, and by one to "junk", past which Ctrl+Right
    // goes for Ctrl+Backspace to take it.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
xdotool key ctrl+l
covered "the address prompt" 324 380 $yellow
xdotool key ctrl+a BackSpace Return
sleep 0.5
covered "the address prompt, after an empty address" 324 380 $yellow
xdotool type "$(dirname "$1")/held-pointer.x3dv/junk.x3dv"
xdotool key ctrl+BackSpace ctrl+BackSpace BackSpace Return
titled "the address edited by words" "held-pointer.x3dv - Marlo3D"
xdotool key ctrl+l
sleep 0.5
xdotool key ctrl+a
xdotool type "$(dirname "$1")/junk/more/scaled-drag.x3dv"
xdotool key shift+ctrl+Left
xdotool type x3dv
xdotool key ctrl+Left ctrl+Left ctrl+Left ctrl+Left ctrl+Delete ctrl+Left ctrl+Right ctrl+BackSpace Delete Delete Return
titled "the address edited by the other word keys" "scaled-drag.x3dv - Marlo3D"
)sh"),
              "");
}

TEST_F(PromptsInWindow, AnswersThatAreNoNumberOrAddressAreRefusedInThePromptWhichKeepsThem)
{
    // The box at (324, 380) is yellow while no box or prompt covers it. Each prompt is emptied and confirmed, then
    // given what turns it into an answer: the FPS limit of Tercihler (Alt+D, then T, its ninth item) "1/" and
    // "0.02", which the settings keep; the line width (its seventh item, whose prompt covers (600, 420) alone) "-3",
    // then "0.01", which is offered again as it was typed, so that a "5" typed after it makes 0.015; the start of a
    // movie (Alt+E, then the first item of the movies) "0", after which the movie goes on to its file; an address
    // (Ctrl+L) that is a protocol alone, a file URL of a host and no path, or three spaces, then a model's between
    // spaces. Numbers that a prompt cannot use stay in it too, until
    // Escape: the FPS limit below 0, a shadow map's size (Alt+G, the ninth item, its seventh) that is no power of two
    // or 0, a baked animation's smoothness (Alt+A, the fourth item) below 0, and a path tracer's samples (Ctrl+R, P,
    // after the depth) 0.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
at 512 600
menu alt+d
menu t
xdotool key Down Down Down Down Down Down Down Down Return
covered "the FPS limit" 324 380 $yellow
xdotool key ctrl+a BackSpace Return
sleep 0.5
xdotool type "1/"
xdotool key Return
sleep 0.5
xdotool type "0.02"
xdotool key Return
expect "the FPS limit, answered" 324 380 $yellow

menu alt+d
menu t
xdotool key Down Down Down Down Down Down Return
covered "the line width" 600 420 $dark
xdotool key ctrl+a
xdotool type -- -3
xdotool key Return
sleep 0.5
covered "the line width, after -3" 600 420 $dark
xdotool key ctrl+a
xdotool type "0.01"
xdotool key Return
expect "the line width, answered" 600 420 $dark
menu alt+d
menu t
xdotool key Down Down Down Down Down Down Return
covered "the line width, again" 600 420 $dark
xdotool key End
xdotool type 5
xdotool key Return
expect "the line width, answered again" 600 420 $dark

menu alt+e
xdotool key Down Down Down Down Down Down Return
covered "the start of the movie" 324 380 $yellow
xdotool key ctrl+a BackSpace Return
sleep 0.5
xdotool type 0
xdotool key Return
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key ctrl+a
xdotool type 1
xdotool key Return
until=$(( $(date +%s) + 8 ))
until xdotool search --onlyvisible --name "Kaydedilecek" >/dev/null 2>&1 || [ "$(date +%s)" -ge $until ]; do
    sleep 0.2
done
sleep 0.5
xdotool key ctrl+a
xdotool type "$PWD/frame@counter(1).png"
xdotool key Return
until [ -s frame1.png ] || [ "$(date +%s)" -ge $until ]; do sleep 0.2; done
[ -s frame1.png ] || echo "the movie after a start that was refused: no frame" >> failures
expect "the movie, made" 324 380 $yellow

while IFS='|' read -r what opened answer; do
    eval "$opened"
    covered "$what" 324 380 $yellow
    xdotool key ctrl+a
    xdotool type -- "$answer"
    xdotool key Return
    sleep 0.5
    covered "$what, after $answer" 324 380 $yellow
    xdotool key Escape
    expect "$what, closed" 324 380 $yellow
done <<prompts
the FPS limit|menu alt+d; menu t; xdotool key Down Down Down Down Down Down Down Down Return|-3
the shadow map size|menu alt+g; xdotool key Down Down Down Down Down Down Down Down Right Down Down Down Down Down Down Return|100
the shadow map size|menu alt+g; xdotool key Down Down Down Down Down Down Down Down Right Down Down Down Down Down Down Return|0
the smoothness|menu alt+a; xdotool key Down Down Down Return|-1
the samples|xdotool key ctrl+r; sleep 0.5; xdotool key p; sleep 0.5; xdotool key Return|0
prompts

xdotool key ctrl+l
covered "the address prompt" 324 380 $yellow
for nothing in "file://" " http:// " "file://localhost" "   "; do
    xdotool key ctrl+a
    xdotool type -- "$nothing"
    xdotool key Return
    sleep 0.5
done
xdotool type "$(dirname "$1")/held-pointer.x3dv  "
xdotool key Return
titled "an address between spaces" "held-pointer.x3dv - Marlo3D"
)sh",
                    R"sh(
grep -q 'limit_fps.*50' config/marlo3d/marlo3d.conf || echo "the FPS limit: $(cat config/marlo3d/marlo3d.conf)" >> failures
grep -q 'line_width="0.01[45]' config/marlo3d/marlo3d.conf || echo "the line width: $(cat config/marlo3d/marlo3d.conf)" >> failures
)sh"),
              "");
}

TEST_F(PromptsInWindow, NumbersThatASettingCannotUseStayInThePromptAndTheOthersAreTaken)
{
    // The box at (324, 380) is yellow while no box or prompt covers it; a small prompt covers (600, 420) alone. Each
    // prompt is given an answer that stays in it until Escape, or one that it takes: a walking speed (Alt+N, the
    // walking settings, their last item) below 0, or 0, both taken, and one beyond a float; no lights for a shape
    // (Alt+G, the fifteenth item); a size of joints (Alt+Z, its last item) of 0; the start of a movie (Alt+E, the
    // first item of the movies) so late that a step of 1/25 is lost, its time step of 0, or one too short to be kept
    // at a start of a billion seconds, or no frames (after the step); a playing speed (Alt+A, the
    // third item) below 0, taken; a point size
    // (Alt+D, then T, its sixth item) or a line width (its seventh) of 0, a line width beyond a float, or one written
    // with an exponent.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
at 512 600
walking='menu alt+n; xdotool key Up Up Up Up Right Up Return'
movie='menu alt+e; xdotool key Down Down Down Down Down Down Return; sleep 1; xdotool key Return; sleep 0.5'
points='menu alt+d; menu t; xdotool key Down Down Down Down Down Return'
lines='menu alt+d; menu t; xdotool key Down Down Down Down Down Down Return'
while IFS='|' read -r what opened answer taken place; do
    place=${place:-324 380 $yellow}
    eval "$opened"
    covered "$what" $place
    xdotool key ctrl+a
    xdotool type -- "$answer"
    xdotool key Return
    sleep 0.5
    if [ "$taken" ]; then
        expect "$what, $answer taken" $place
    else
        covered "$what, after $answer" $place
        xdotool key Escape
        expect "$what, closed" $place
    fi
done <<prompts
the walking speed|$walking|-1|taken
the walking speed|$walking|0|taken
the walking speed|$walking|-1e40|
the lights of a shape|menu alt+g; xdotool key Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return|0|
the size of joints|menu alt+z; xdotool key Up Return|0|
the time step of a movie|${movie%%xdotool key Return; *}xdotool key ctrl+a; xdotool type 1e40; xdotool key Return; sleep 0.5|0.04|
the time step of a movie|$movie|0|
the time step of a movie|${movie%%xdotool key Return; *}xdotool key ctrl+a; xdotool type 1e9; xdotool key Return; sleep 0.5|1e-9|
the frames of a movie|$movie; xdotool key Return; sleep 0.5|0|
the frames of a movie|${movie%%xdotool key Return; *}xdotool key Return; sleep 0.5; xdotool key ctrl+a; xdotool type 1e308; xdotool key Return; sleep 0.5|3|
the playing speed|menu alt+a; xdotool key Down Down Return|-0.5|taken
the point size|$points|0||600 420 $dark
the line width|$lines|0||600 420 $dark
the line width|$lines|1e40||600 420 $dark
the line width|$lines|2e-2|taken|600 420 $dark
prompts
)sh"),
              "");
}

TEST_F(PromptsInWindow, WhatCannotBeWrittenOntoAFullDiskIsSaidInABoxOfTheViewerWhichGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Under the address sanitizer a movie takes longer to fail than a user's waits allow";
#endif
    // The box at (324, 380) is yellow while no box or prompt covers it. A movie and a sequence of frames (Alt+E, then
    // the first item of the movies), a screenshot (F5), the model (Ctrl+S), the six sides of a cube map (Alt+E, K, in
    // the orientation of OpenGL), a cube map in one DDS file and the depth (the two items of Alt+E after it) are
    // written onto the full disk; each failure is said in a box that Escape closes, where the box of an unexpected
    // error would end the program.
    const std::optional<std::string> failures = DriveOnAFullDisk("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
at 512 600
# Opens the dialog that $1 opens and waits for the file dialog titled $2, then answers it with $3 and waits for it
# to go, so that what covers the view next is the answer's.
answer() {
    eval "$1"
    until=$(( $(date +%s) + 8 ))
    until dialog=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1) && [ -n "$dialog" ] ||
        [ "$(date +%s)" -ge $until ]; do sleep 0.2; done
    sleep 0.5
    xdotool key ctrl+a
    xdotool type "$3"
    xdotool key Return
    until=$(( $(date +%s) + 8 ))
    while xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -qx "$dialog" &&
        [ "$(date +%s)" -lt $until ]; do sleep 0.2; done
}
movies='menu alt+e; xdotool key Down Down Down Down Down Down Return; sleep 1'
moviedialog="$movies; for question in 1 2 3; do xdotool key Return; sleep 0.5; done"
# The size that the cube maps ask for after their file.
size='sleep 1; xdotool key Return'
# The save that opens its file dialog, the dialog's title, the file, and what is asked after the file.
while IFS='|' read -r opened title file after; do
    answer "$opened" "$title" "$PWD/full/$file"
    eval "$after"
    covered "the failure of $file" 324 380 $yellow
    xdotool key Escape
    expect "the failure of $file, closed" 324 380 $yellow
done <<saves
$moviedialog|Kaydedilecek|w.avi|
$moviedialog|Kaydedilecek|f@counter(4).png|
xdotool key F5|Ekran|s.png|
xdotool key ctrl+s|Farklı|out.x3dv|
menu alt+e; xdotool key k; sleep 1; xdotool key o|şablonu|c_@side.png|$size
menu alt+e; xdotool key Down Down Down Down Down Down Down Down Down Return|Görüntüyü|c.dds|$size
menu alt+e; xdotool key Down Down Down Down Down Down Down Down Down Down Return|Derinliği|d.png|
saves
)sh",
                                                                 R"sh(
! grep -i exception config/marlo3d/marlo3d.log >> failures
[ "$(ls -A full)" = fill ] || echo "left on the disk: $(ls -A full)" >> failures
)sh");
    if (!failures)
        GTEST_SKIP() << "A filesystem cannot be mounted in a namespace of the user here";
    EXPECT_EQ(*failures, "");
}

TEST_F(PromptsInWindow, PreferencesThatCannotBeWrittenOntoAFullDiskAreSaidOnceWithTheirFile)
{
    // The program is run again with its settings and its log on the full disk; closing its window, it says once on
    // standard error which of the two files could not be written, and why, and ends with 1.
    const std::optional<std::string> failures = DriveOnAFullDisk("scaled-drag.x3dv", std::string(CloseTheWindow) + R"sh(
export XDG_CONFIG_HOME="$PWD/full/config"
start "$1" 2>errors
)sh",
                                                                 R"sh(
code=$?; [ $code = 1 ] || echo "ended with $code" >> failures
full=$(grep -c 'No space left on device' errors)
grep -q 'full/config/marlo3d/marlo3d\.conf.*No space left on device' errors && grep -q 'marlo3d\.log.*No space left on device' errors &&
    [ "$full" = 2 ] || echo "said: $(cat errors)" >> failures
)sh");
    if (!failures)
        GTEST_SKIP() << "A filesystem cannot be mounted in a namespace of the user here";
    EXPECT_EQ(*failures, "");
}

TEST_F(PromptsInWindow, AMovieStartsAtATimeAfterLoadingAsTheStatusLineTellsIt)
{
    // The lamp is green from ten to eleven seconds after loading. Alt+E, then the first item of the movies, asks for
    // the start, the step and the count of frames, then for the file; one frame ten and a half seconds after loading
    // is asked for, before that time comes.
    EXPECT_EQ(Drive("movie-time.x3dv", R"sh(
expect loaded 512 380 $red
at 512 600
movie 10.5 "" 1
[ "$(middle frame1.png)" = $green ] || echo "the frame ten and a half seconds after loading: $(middle frame1.png)" >> failures
)sh"),
              "");
}

TEST_F(PromptsInWindow, ItemsOfAMenuOpenByKeysOfTheirOwn)
{
    // The box at (324, 380) is yellow while no box or prompt covers it. In Dosya, U opens an address and R the scene's
    // warnings: a key that two items shared would only go from one to the other.
    EXPECT_EQ(Drive("scaled-drag.x3dv", R"sh(
expect loaded 324 380 $yellow
at 512 600
menu alt+d
xdotool key r
covered "the scene's warnings" 324 380 $yellow
xdotool key Escape
expect "the scene's warnings, closed" 324 380 $yellow
menu alt+d
xdotool key u
covered "the address prompt" 324 380 $yellow
xdotool key Escape
expect "the address prompt, closed" 324 380 $yellow
)sh"),
              "");
}

TEST_F(PromptsInWindow, AMovieOffersItsStartInTheWholeSecondsOfTheStatusLine)
{
    // The lamp is green within a quarter of a second of each whole second after loading. Paused (Ctrl+P) while it is
    // red, the world's time stands between two whole seconds; the movie's first item offers the start in the whole
    // seconds of the status line, the next one, where the lamp is green, and the offer is taken as it stands.
    EXPECT_EQ(Drive("movie-seconds.x3dv", R"sh(
expect loaded 512 380 $red
at 512 600
for attempt in 1 2 3 4 5; do
    expect "between two whole seconds" 512 380 $red
    xdotool key ctrl+p
    sleep 0.5
    [ "$(colour 512 380)" = $red ] && break
    xdotool key ctrl+p
done
movie "" "" 1
[ "$(middle frame1.png)" = $green ] || echo "the frame at the offered start: $(middle frame1.png)" >> failures
)sh"),
              "");
}

TEST_F(PromptsInWindow, AMovieFromBeforeNowShowsTheWorldAtEachOfItsFrames)
{
    // Two boxes tell the time since loading: the lamp on the left by a script, green within a quarter of a second of
    // each whole second; the box on the right by an interpolator, red in the first second and blue from then on, when
    // its run has ended. Paused past that end, a movie from the moment of loading by half seconds shows the lamp green,
    // red, green, red and the box red, red, blue, blue; the window then shows again what it showed.
    EXPECT_EQ(Drive("movie-rewind.x3dv", R"sh(
expect loaded 730 380 $red
expect "the run of the right box" 730 380 $blue
sleep 1.5
xdotool key ctrl+p
sleep 0.5
before="$(colour 290 380) $(colour 730 380)"
movie 0 0.5 4
shown=""
for frame in 1 2 3 4; do
    shown="$shown $(convert frame$frame.png -format '%[pixel:p{290,360}]/%[pixel:p{730,360}]' info: 2>&1)"
done
[ "$shown" = " $green/$red $red/$red $green/$blue $red/$blue" ] || echo "the frames:$shown" >> failures
expect "the window after the movie" 730 380 $blue 2
[ "$(colour 290 380) $(colour 730 380)" = "$before" ] || echo "after the movie: $(colour 290 380) $(colour 730 380)" >> failures
)sh"),
              "");
}

/// Steps on scaled-drag.x3dv that make the window 1024 pixels wide, open the inspector with F8 and choose the main
/// camera in its tree.
constexpr std::string_view InspectTheCamera = R"sh(
expect loaded 324 380 $yellow
xdotool windowsize --sync "$window" 1024 720
sleep 1
at 512 400
xdotool key F8
sleep 1
click 107 182
sleep 0.5
)sh";

TEST_F(PromptsInWindow, TheInspectorShowsALongPropertyNameWholeByThePointer)
{
    // In a window 1024 pixels wide, F8 opens the inspector, whose tree lists the main camera at (107, 182) and whose
    // properties show its name "CollisionSphereRadius" cut off in the row at (820, 198). A resting pointer shows it
    // whole in a tooltip beside the window's right edge, over the value at (1000, 174), which the cut name does not
    // reach.
    EXPECT_EQ(Drive("scaled-drag.x3dv", std::string(InspectTheCamera) + R"sh(
at 820 198
sleep 0.2
at 822 198
expect "the whole name by the pointer" 1000 174 srgb\(255,234,169\) 5
)sh"),
              "");
}

TEST_F(PromptsInWindow, TheInspectorShowsItsTitleWholeByThePointer)
{
    // In a window 1024 pixels wide, F8 opens the inspector, whose tree lists the main camera at (107, 182) and whose
    // properties panel, from x = 778, then has the title "Properties - Camera1 (TTarnCamera)", cut off by the panel's
    // button. A resting pointer on the title shows it whole in a tooltip that reaches back over the view, at (660, 24).
    EXPECT_EQ(Drive("scaled-drag.x3dv", std::string(InspectTheCamera) + R"sh(
at 850 44
sleep 0.2
at 852 44
expect "the whole title by the pointer" 660 24 srgb\(255,234,169\) 5
)sh"),
              "");
}

} // namespace
} // namespace tarn
