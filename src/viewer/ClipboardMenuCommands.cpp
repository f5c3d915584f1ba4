#include "base/text/Format.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "ui/text/Clipboard.h"
#include "viewer/MenuCommands.h"
#include "viewer/Viewer.h"
#include "window/Messages.h"

// The Clipboard menu: the camera and the bounding box as text to copy.

namespace tarn {
namespace {

std::string Vector3ToCode(const TVector3& v)
{
    return FormatDot("Vector3({:.2f}, {:.2f}, {:.2f})", v.X, v.Y, v.Z);
}

void PrintCameraSettingsCode(TViewer& viewer)
{
    const TTarnCamera& camera = *viewer.MainViewport.Camera();
    const TViewVectors view = camera.WorldView();
    MessageReport(viewer, "// Set camera vectors using Tarn Game Engine.\r\n"
                          "Viewport.Camera.SetWorldView(\r\n  " +
                              Vector3ToCode(view.Translation) + ", // position\r\n  " + Vector3ToCode(view.Direction) +
                              ", // direction\r\n  " + Vector3ToCode(view.Up) + "  // up (current)\r\n);\r\n" +
                              "Viewport.Camera.GravityUp := " + Vector3ToCode(camera.GravityUp()) + ";");
}

void WriteBoundingBox(TViewer& viewer)
{
    const TBox3D box = viewer.Scene.BoundingBox();
    if (box.IsEmpty()) {
        MessageOK(viewer.Window, "Sınırlayıcı kutu boş.");
        return;
    }
    const TVector3 center = box.Center();
    const TVector3 size = box.Size();
    const std::string translation = FormatDot("{} {} {}", center.X, center.Y, center.Z);
    MessageReport(viewer,
                  FormatDot("# ----------------------------------------\r\n"
                            "# BoundingBox {}:\r\n"
                            "# Version for VRML 1.0\r\n"
                            "DEF BoundingBox Separator {{\r\n"
                            "  Translation {{\r\n"
                            "    translation {}\r\n"
                            "  }}\r\n"
                            "  Cube {{\r\n"
                            "    width {}\r\n"
                            "    height {}\r\n"
                            "    depth {}\r\n"
                            "  }} }}\r\n"
                            "\r\n"
                            "# Version for VRML 2.0 / X3D\r\n"
                            "DEF BoundingBox Transform {{\r\n"
                            "  translation {}\r\n"
                            "  children Shape {{\r\n"
                            "    geometry Box {{\r\n"
                            "      size {} {} {}\r\n"
                            "    }} }} }}",
                            box.ToString(), translation, size.X, size.Y, size.Z, translation, size.X, size.Y, size.Z));
}

void TextureMemorySummary(TViewer& viewer)
{
    MessageReport(viewer, TextureMemoryProfiler().Summary());
}

constexpr TMenuCommand Commands[] = {
    {104, PrintCameraSettingsCode},
    {109, WriteBoundingBox},
    {110, WriteBoundingBox},
    {120, TextureMemorySummary},
};

} // namespace

void MessageReport(TViewer& viewer, const std::string& text)
{
    if (MessageChoice(viewer.Window, text, {"Panoya Kopyala (Ctrl + C)", "Kapat (Enter)"}, U"\x03\r") == 3)
        Clipboard().SetAsText(text + "\r\n");
}

std::span<const TMenuCommand> ClipboardMenuCommands()
{
    return Commands;
}

} // namespace tarn
