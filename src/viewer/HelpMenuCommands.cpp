#include "base/os/Platform.h"
#include "glbase/GLInformation.h"
#include "viewer/MenuCommands.h"
#include "viewer/Viewer.h"
#include "window/Application.h"

// The Help menu: what the program and the OpenGL context are.

namespace tarn {
namespace {

void About(TViewer& viewer)
{
    MessageReport(viewer, "Marlo3D — 3D Model Görüntüleyici\r\n\r\n"
                          "Tarn Game Engine'in desteklediği tüm 3D ve 2D model biçimleri için görüntüleyici.\r\n\r\n"
                          "Desteklenen biçimler:\r\n- glTF 2.0\r\n- X3D\r\n- VRML 2.0 (aka VRML 97) and 1.0\r\n"
                          "- Spine JSON\r\n- Sprite sayfaları (Tarn Game Engine, Starling, Cocos2d biçimleri)\r\n"
                          "- tarn-anim-frames\r\n- OpenInventor (IV)\r\n- 3DS\r\n- MD3\r\n- Wavefront OBJ\r\n"
                          "- Collada\r\n- STL\r\n- PLY\r\n\r\n"
                          "Sürüm 5.3.0 (Marlo3D Türkçe yapımı).\r\n\r\n"
                          "Tarn Game Engine üzerinde çalışır.\r\n"
                          "Bu program özgür yazılımdır; koşulları için lisansına bakın.\r\n\r\n"
                          "Geliştiricileri desteklemek için: Yardım -> Tarn Game Engine'i Destekle.\r\n\r\n"
                          "Derleyici: " +
                              SCompilerDescription() +
                              ".\r\nPencere altyapısı: " + std::string(Application().BackendName()) + ".");
}

void OpenGLInformation(TViewer& viewer)
{
    MessageReport(viewer, GLInformationString());
}

constexpr TMenuCommand Commands[] = {
    {131, About},
    {173, OpenGLInformation},
};

} // namespace

std::span<const TMenuCommand> HelpMenuCommands()
{
    return Commands;
}

} // namespace tarn
