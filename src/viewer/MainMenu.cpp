/*
 * Builds the viewer's main menu and keeps its marks in step with the viewer. CreateMainMenu makes
 * the root and has one function fill each top-level submenu through a small wrapper; items carry
 * an integer id, and their first state is read from the viewer at that moment. Entries that change
 * later are kept as raw pointers in TMainMenuItems, so these must not be used once the returned
 * menu is gone. UpdateSceneMenuItems and UpdateCameraUI later copy the viewer's state into some of
 * them, and pass over those that haven't been made yet.
 */
#include "viewer/MainMenu.h"

#include "audio/RepoSoundEngine.h"
#include "base/url/Download.h"
#include "formats/gltf/GltfFormat.h"
#include "glbase/RenderOptions.h"
#include "viewer/NavigationTypes.h"
#include "viewer/Viewer.h"
#include "viewer/ViewpointsMenu.h"
#include "viewport/navigation/WalkNavigation.h"
#include "window/menu/MenuItem.h"

namespace tarn {
namespace {

using enum TKey;

// Passed as autoToggle: the check item flips its own mark when chosen.
constexpr bool Auto = true;
// The mark stays as it is until code sets it. This suits items whose state is decided elsewhere,
// such as gravity, which UpdateCameraUI reads back from the navigation.
constexpr bool Set = false;

/// A menu being filled, with short names for what its entries are.
class TFill {
public:
    // Holds just a reference, so a copy passed by value fills the same menu, and that menu must
    // outlive it.
    explicit TFill(TMenu& menu) : FMenu(menu) {}

    TMenuItem& Item(std::string caption, int intData, TMenuShortcut shortcut = {})
    {
        return FMenu.Append<TMenuItem>(std::move(caption), intData, std::move(shortcut));
    }
    // The value of checked is read once, while the menu is built. A setting that changes later by
    // another way needs its item kept in TMainMenuItems, so that the mark can follow.
    TMenuItemChecked& Check(std::string caption, int intData, bool checked, bool autoToggle,
                            TMenuShortcut shortcut = {})
    {
        return FMenu.Append<TMenuItemChecked>(std::move(caption), intData, std::move(shortcut), checked, autoToggle);
    }
    // The selected position is mostly the ordinal of an enum value, so the captions must stand in
    // the order of that enum; a caption put in the middle would shift the mark of those after it.
    void Radios(const std::vector<std::string>& captions, int base, int selected)
    {
        FMenu.AppendRadioGroup(captions, base, selected, true);
    }
    void Separator() { FMenu.Append<TMenuSeparator>(); }
    // The new submenu belongs to this menu, and the result fills it in turn, which lets the calls
    // below be chained.
    TFill Sub(std::string caption) { return TFill(FMenu.Append<TMenu>(std::move(caption))); }
    TMenu& Menu() const { return FMenu; }

private:
    TMenu& FMenu;
};

TMenuShortcut Ctrl(char letter)
{
    return TMenuShortcut(CtrlChar(letter));
}

/// Disabled until a triangle is selected.
void NeedsSelection(TMenuEntryWithCaption& entry, TMainMenuItems& items)
{
    entry.SetEnabled(false);
    // Entries from the edit, clipboard and help menus gather in this one list, so that a change of
    // the selection can reach them together.
    items.Selection.push_back(&entry);
}

// Scoped enums don't convert to int by themselves, and the radio groups take a position as int.
template <class TEnum>
int Ordinal(TEnum value)
{
    return static_cast<int>(value);
}

/// One radio item for each device of the sound engine; none when sound is off for screenshots.
void MenuAppendSoundDevices(TMenu& menu, int base, bool screenShots)
{
    if (screenShots)
        return;
    TMenuItemRadioGroup* group = nullptr;
    const TSoundDeviceList& devices = SoundEngine().Devices();
    // The id is the base plus the device's position: with the base 810 that FileMenu passes, the
    // third device gets 812. The order of the engine's list therefore decides which id means which
    // device.
    for (size_t i = 0; i < devices.size(); ++i) {
        auto& item = menu.Append<TMenuItemRadio>(SQuoteMenuEntryCaption(devices[i].Caption), base + static_cast<int>(i),
                                                 devices[i].Name == SoundEngine().Device(), true);
        // The first item brings its own group and the later ones join it, so that all the devices
        // exclude one another. With no devices the group stays null and nothing is added.
        if (group)
            item.SetGroup(*group);
        else
            group = &item.Group();
    }
}

void FileMenu(TFill menu, TViewer& viewer, TMainMenuItems& items)
{
    menu.Item("_Aç ...", 10, Ctrl('O'));
    menu.Item("Adresten (_URL) Aç ...", 11, Ctrl('L'));
    items.Reopen = &menu.Item("_Yeniden Aç", 15);
    // Nothing has been opened as far as the menu knows; UpdateSceneMenuItems enables it once the
    // viewer has a scene URL.
    items.Reopen->SetEnabled(false);
    menu.Item("_Farklı Kaydet...", 900, Ctrl('S'));
    menu.Separator();
    menu.Item("Sahne Uya_rılarını Göster", 21);
    menu.Separator();

    TFill preferences = menu.Sub("_Tercihler");
    viewer.Display.MenuAppendAntiAliasing(preferences.Sub("_Kenar Yumuşatma (Uygulamak İçin Yeniden Başlatın)").Menu(),
                                          AntiAliasingMenuBase, viewer.Window);
    preferences.Separator();
    preferences.Check("Açılışta Sınırlayıcı Kutuyu Göster", 770, viewer.Display.InitialShowBBox, Auto);
    preferences.Check("Açılışta Durum ve Araç Çubuğunu Göster", 771, viewer.Display.InitialShowStatus, Auto);
    preferences.Separator();
    preferences.Check("Ses", 801, SoundEngine().Enabled(), Auto);
    // While screenshots are being made the submenu is still added, but stays empty.
    MenuAppendSoundDevices(preferences.Sub("Ses Aygıtı").Menu(), 810, viewer.ScreenShots.MakingScreenShot());
    preferences.Separator();
    preferences.Item("Nokta Boyutu ...", 182);
    preferences.Item("Çizgi Kalınlığı ...", 530);
    preferences.Item("Varsayılan Arka Plan Rengi ...", 84);
    preferences.Separator();
    preferences.Item("Saniyedeki Kare Sınırı (FPS) ...", 2000);
    preferences.Separator();
    preferences.Check("Kaynakları Ağdan İndir", 2010, EnableBlockingDownloads, Auto);

    menu.Separator();
    // The last entry at this point is the separator just added: with 9 entries it is at index 8.
    // The call must stay between the separator and the exit item, or the recent files would be
    // given another entry as their next one.
    viewer.RecentFiles.SetNextMenuItem(&menu.Menu().Entries(menu.Menu().Count() - 1));
    menu.Item("Çı_kış", 12, Ctrl('W'));
}

void ViewMenu(TFill menu, TViewer& viewer, TMainMenuItems& items)
{
    TTarnScene& scene = viewer.Scene;
    TTarnRenderOptions& options = scene.RenderOptions();
    const TTarnViewport& viewport = viewer.MainViewport;

    menu.Check("_Sınırlayıcı Kutu Görünsün", 82, viewer.Display.ShowBBox, Auto, Ctrl('B'));
    menu.Check("Durum ve Araç Çubuğu Görünsün", 122, viewer.Display.ShowStatus, Auto, keyF1);
    menu.Separator();
    TFill fillModes = menu.Sub("_Dolgu Kipi");
    // The fill modes take their ids from 500 on, and 520 is already the item that steps to the
    // next mode, so the modes must stay below it.
    viewer.Display.MenuAppendFillModes(fillModes.Menu(), 500);
    fillModes.Separator();
    fillModes.Item("Sonraki _Dolgu Kipi", 520, Ctrl('F'));
    viewer.ScreenEffects.AppendMenu(menu.Menu());
    menu.Separator();

    menu.Check("Her Şeyde Phong Gölgelendirme", 4000, options.PhongShading(), Auto);
    // The position of a caption is the value of the colour space: the first is checked for 0 and
    // the last for 2.
    menu.Sub("Renk Uzayı")
        .Radios({"sRGB (Gama Düzeltme = Hayır)", "Fiziksel Malzemelerde Doğrusal (Gama Düzeltme = PBR'de)",
                 "Her Zaman Doğrusal (Gama Düzeltme = Evet)"},
                5000, Ordinal(ColorSpace));
    menu.Sub("Ton Eşleme").Radios({"Yok", "Uncharted", "Hejl-Richard", "ACES"}, 5100, Ordinal(ToneMapping));
    menu.Sub("Kabartı Eşleme")
        .Radios({"Yok", "Temel", "Paralaks", "Dik Paralaks", "Kendi Gölgeli Dik Paralaks"}, 1400,
                Ordinal(options.BumpMapping()));
    TFill shadowMaps = menu.Sub("Gölge Haritaları");
    shadowMaps.Check("Etkin", 3500, scene.ShadowMaps(), Auto);
    shadowMaps.Separator();
    shadowMaps.Radios({"Basit", "PCF 4", "PCF 4 Çift Doğrusal", "PCF 16", "Varyans Gölge Haritaları (Deneysel)"}, 3510,
                      Ordinal(options.ShadowSampling()));
    shadowMaps.Separator();
    shadowMaps.Item("Varsayılan Gölge Haritası Boyutu ...", 3530);
    TFill shadowVolumes = menu.Sub("Gölge Hacimleri");
    shadowVolumes.Check("Etkin (shadowVolumesMain Işığı Gerekir)", 750, viewer.Display.ShadowVolumesEnabled, Auto);
    shadowVolumes.Check("Gölge Hacimlerini Çiz", 760, viewer.Display.DrawShadowVolumes, Auto);
    menu.Separator();

    menu.Check("glTF Malzemelerini Phong Olarak Yükle (Daha Hızlı, Yeniden Yükleme Gerekir)", 5200,
               GltfMaterialsAsPhong, Auto);
    menu.Separator();

    menu.Check("_Aydınlatma Hesabı", 91, options.Lighting(), Auto);
    // Kept although it toggles itself, because a newly loaded scene can have its headlight in
    // another state; UpdateSceneMenuItems then corrects the mark.
    items.Headlight = &menu.Check("_Kafa Lambası", 92, scene.HeadlightOn(), Auto, Ctrl('H'));
    menu.Check("Sahne Işıklarını Al", 93, options.ReceiveSceneLights(), Auto);
    menu.Item("Şekil Başına Azami Işık ...", 940);
    menu.Item("Genel Ortam Işığı Rengi ...", 95);
    menu.Check("Sağlam Negatif Ölçek", 950, options.RobustNegativeScale(), Auto);
    menu.Separator();

    menu.Check("D_okular", 94, options.Textures(), Auto, Ctrl('T'));
    viewer.Display.MenuAppendMinificationFilters(menu.Sub("Doku Küçültme Yöntemi").Menu(), 1100);
    viewer.Display.MenuAppendMagnificationFilters(menu.Sub("Doku Büyütme Yöntemi").Menu(), 1200);
    menu.Separator();

    menu.Check("Harmanlama (Saydamlık)", 86, options.Blending(), Auto);
    menu.Check("Dinamik Toplu Çizim", 83, viewport.DynamicBatching(), Auto);
    menu.Separator();

    // The setting has more to it than on and off, so the mark shows whether it differs from
    // sortAuto.
    menu.Check("Örtme Sıralaması", 87, viewport.OcclusionSort != TShapeSort::sortAuto, Auto);
    menu.Check("Örtme A_yıklaması Kullan", 88, viewport.OcclusionCulling(), Auto);
    TFill frustum = menu.Sub("Görüş Konisi Görselleştirme");
    frustum.Check("İncele Kipinde Yürüme Görüş Konisini Göster", 96, viewer.Display.ShowFrustum, Auto);
    frustum.Check("Görüş Konisini Tüm Nesnelerin Üstünde Göster (derinlik testi yok)", 180,
                  viewer.Display.ShowFrustumAlwaysVisible, Auto);

    TFill octrees = menu.Sub("Sekizli Ağaç Görselleştirme");
    // The three whole-tree items are kept by index: 0 for the triangles, 1 for the visible shapes
    // and 2 for the collidable ones. They start unchecked, whatever the viewer shows. The items
    // for the upper and lower level have no mark and needn't be kept.
    items.OctreeWhole[0] = &octrees.Check("Çarpışma (Üçgen) Sekizli Ağaçlarının Tümünü Göster", 97, false, Auto);
    octrees.Item("Çarpışma (Üçgen) Ağaçlarının _Üst Düzeyini Göster", 98, Ctrl('U'));
    octrees.Item("Çarpışma (Üçgen) Ağaçlarının _Alt Düzeyini Göster", 99, Ctrl('D'));
    octrees.Separator();
    items.OctreeWhole[1] = &octrees.Check("Görünür Şekiller Ağacının Tümünü Göster", 190, false, Auto);
    octrees.Item("Görünür Şekiller Ağacının Ü_st Düzeyini Göster", 191);
    octrees.Item("Görünür Şekiller Ağacının A_lt Düzeyini Göster", 192);
    octrees.Separator();
    items.OctreeWhole[2] = &octrees.Check("Çarpışabilir Şekiller Ağacının Tümünü Göster", 195, false, Auto);
    octrees.Item("Çarpışabilir Şekiller Ağacının Üs_t Düzeyini Göster", 196);
    octrees.Item("Çarpışabilir Şekiller Ağacının Alt _Düzeyini Göster", 197);
}

void NavigationMenu(TFill menu, TViewer& viewer, TMainMenuItems& items)
{
    TTarnAutoNavigationViewport& viewport = viewer.MainViewport;
    menu.Menu().Append(viewer.Viewpoints.CreateMenu());
    menu.Separator();
    // With -1 no navigation type is checked at first; UpdateCameraUI checks the current one.
    TMenuItemRadioGroup& group = *menu.Menu().AppendRadioGroup({"İncele", "Uç", "Yürü", "2B", "Yok"}, 1300, -1, true);
    // UpdateCameraUI uses the value of the user navigation type as an index here, so the captions
    // above must keep the order of that type: value 2 checks the third, "Yürü". The array must
    // have room for all five.
    std::ranges::copy(group.Items(), items.CameraRadios.begin());
    menu.Separator();
    menu.Item("Sonraki Gezinme Türü", 111, Ctrl('N'));
    menu.Separator();

    // Null when the viewport has no walk navigation, hence the test before each read below; the
    // gravity items then start unchecked.
    const TTarnWalkNavigation* walk = viewport.WalkNavigation(false);
    TFill walking = menu.Sub("Yürüme ve Uçma Ayarları");
    // Starts unchecked and takes its real state in UpdateCameraUI, from the navigation interface,
    // which may not exist yet.
    items.MouseLook = &walking.Check("_Fareyle Bakış", 128, false, Set, Ctrl('M'));
    items.Gravity = &walking.Check("_Yerçekimi", 201, walk && walk->Gravity(), Set, Ctrl('G'));
    items.PreferGravityUpForRotations =
        &walking.Check("Yerçekimi Yönüne Göre Döndür", 202, walk && walk->PreferGravityUpForRotations, Set);
    items.PreferGravityUpForMoving =
        &walking.Check("Yerçekimi Yönüne Göre İlerle", 203, walk && walk->PreferGravityUpForMoving, Set);
    walking.Item("Hareket Hızını Değiştir...", 205);
    menu.Item("Yukarı Yönü (ve Yerçekimi) +Y Yap", 3010);
    menu.Item("Yukarı Yönü (ve Yerçekimi) +Z Yap", 3020);
    items.Collisions = &menu.Check("_Çarpışma Algılama ve Seçim", 123, viewer.Scene.Collides, Auto, Ctrl('C'));
}

void AnimationMenu(TFill menu, TViewer& viewer, TMainMenuItems& items)
{
    // Not toggled by the click itself, so the mark has to be set by the code that shows or hides
    // the panel.
    items.AnimationsPanel = &menu.Check("Animasyon Paneli", 230, false, Set, Ctrl('A'));
    menu.Separator();
    items.Play = &menu.Check("_Oynat / Duraklat", 220, viewer.AnimationTimePlaying, Auto, Ctrl('P'));
    menu.Item("Oynatma Hızı...", 222);
    menu.Item("Pişirilmiş Animasyon Akıcılığı ...", 223);
    menu.Check("VRML/X3D Olaylarını İşle (\"kapalı\" animasyonu da durdurur)", 224, viewer.ProcessEventsWanted, Auto);
    menu.Separator();
    menu.Item("İyileştirme Yok (Her Karede Güncelle)", 22800);
    menu.Item("İyileştirme 1 (Arada 1 Kare Güncelleme Atla)", 22810);
    menu.Item("İyileştirme 2 (Arada 2 Kare Güncelleme Atla)", 22820);
    menu.Separator();
    menu.Check("Deri Animasyonunu GPU Gölgelendiricilerinde Yap", 226,
               viewer.Scene.RenderOptions().SkinnedAnimationShaders(), Auto);
}

void EditMenu(TFill menu, TMainMenuItems& items)
{
    // Ties the list of entries to the calls below, so that an item is made and registered in one
    // expression.
    const auto selection = [&](TMenuEntryWithCaption& entry) { NeedsSelection(entry, items); };
    selection(menu.Item("_Şekli Gizle (seçili üçgeni içeren)", 4100));
    menu.Item("Gizli Şekillerin Tümünü Göster", 4110);
    menu.Separator();
    selection(menu.Item("Şekli _Kaldır (seçili üçgeni içeren)", 36));
    selection(menu.Item("_Yüzü Kaldır (seçili üçgeni içeren)", 37));
    menu.Item("Adı Eşleşen VRML/X3D Düğümlerini Kaldır ...", 34);
    menu.Item("\"Tarn Game Engine\" Bölümlerinden Özel Yer Tutucuları Kaldır", 38);
    menu.Separator();
    selection(menu.Item("Yakın Köşeleri Birleştir (seçili üçgenin düğümünde) ...", 730));
    menu.Separator();
    TFill material = menu.Sub("_Malzemeyi Düzenle (seçili üçgenin düğümü)");
    // Registers the submenu itself: while it is disabled its entries can't be reached, so they
    // needn't be registered one by one.
    selection(material.Menu());
    material.Item("Ana Rengi Değiştir (Işıyan / Yayınık / Temel) ...", 710);
    material.Item("Işıyan Rengi Değiştir ...", 711);
    material.Separator();
    material.Item("Varsayılan Fiziksel Malzemeye Sıfırla", 715);
    material.Item("Varsayılan Işıksız Malzemeye Sıfırla", 716);
    material.Item("Varsayılan Phong Malzemeye Sıfırla", 717);
    menu.Separator();
    // CreateMainMenu hands this item to the lights editor. The mark follows whether the editor is
    // open, not the click.
    items.LightsEditor = &menu.Check("Işık Düzenleyici", 725, false, Set);
    menu.Separator();
    menu.Item("Sahneden Normal Bilgisini Kaldır (normaller yeniden hesaplanır)", 31);
    menu.Item("Tüm Şekilleri Katı Değil Olarak İşaretle (arka yüz ayıklamayı kapatır)", 32);
    menu.Item("Tüm Yüzleri Dışbükey Değil Olarak İşaretle (yüzler dikkatle üçgenlenir)", 33);
    menu.Item("Inline Düğümünü Gruba Çevir (dış içeriği bu modele alır)", 33000);
    menu.Separator();
    menu.Item("Deri Eklemleri Görselleştirmesi Ekle ...", 45);
    menu.Item("H-Anim Eklemleri Görselleştirmesi Ekle ...", 42);
}

void ClipboardMenu(TFill menu, TMainMenuItems& items)
{
    menu.Item("Geçerli Kamerayı Yaz (Bakış Noktası) (X3D XML)", 108);
    menu.Item("Geçerli Kamerayı Yaz (Bakış Noktası) (VRML 2.0, klasik X3D)", 107);
    menu.Item("Geçerli Kamerayı Yaz (Bakış Noktası) (VRML 1.0, eskimiş)", 106);
    menu.Item("Geçerli Kamerayı Yaz (Bakış Noktası) (C++)", 104);
    menu.Item("Bu Görünüm İçin _sunfinch Komut Satırını Yaz", 105);
    menu.Separator();
    menu.Item("Sı_nırlayıcı Kutuyu Yaz (tüm animasyon)", 109);
    menu.Item("Sınırlayıcı Kutuyu Yaz (geçerli _animasyon karesi)", 110);
    menu.Separator();
    menu.Item("Doku Belleği Kullanımını Yaz (--debug-texture-memory ile çalıştırın)", 120);
    menu.Item("Üst _Çarpışma Sekizli Ağacı İstatistiği (şekil bazlı)", 101);
    // The one entry of this menu that works on the selected shape; the others describe the camera
    // or the whole scene and stay enabled.
    NeedsSelection(menu.Item("Seçili Şeklin Ça_rpışma Ağacı İstatistiği (üçgen bazlı)", 100), items);
    menu.Item("Çizim Sekizli Ağacı İstatistiği (şekil bazlı)", 103);
}

// Takes no TMainMenuItems, as it keeps none of its entries. The radio group goes by the position
// of the captions and not by the digits in them: the one with 4 viewports is the third, so it is
// checked when the ordinal of the layout is 2.
void ScreenMenu(TFill menu, TViewer& viewer)
{
    // The digits are the mnemonics.
    menu.Menu().AppendRadioGroup({"_1 Görüntü Alanı", "_2 Yatay Görüntü Alanı", "_4 Görüntü Alanı"}, 3600,
                                 Ordinal(viewer.Viewports.Config()), true, false);
    menu.Separator();
    // The item is made from the window's present state, and its caption is then replaced by the
    // translated one.
    menu.Menu().Append<TMenuItemToggleFullScreen>(viewer.Window.FullScreen()).SetCaption("_Tam Ekran");
    menu.Separator();
    menu.Item("Ekran _Görüntüsünü Kaydet ...", 150, keyF5);
    menu.Item("Ekran Görüntüsünü Kaydet (Saydam Arka Plan) ...", 151);
    menu.Item("Ekran Görüntüsünden Video / Çoklu Görüntü ...", 540);
    menu.Item("Ekran Görüntüsünden Video / Çoklu Görüntü (Saydam Arka Plan) ...", 542);
    menu.Item("_Küp Haritaya Kaydet (kamera çevresindeki ortam) ...", 550);
    menu.Item("Küp Harita DDS Olarak Kaydet (kamera çevresindeki ortam) ...", 555);
    menu.Item("Derinliği Gri Tonlu Görüntü Olarak Kaydet ...", 560);
    menu.Separator();
    menu.Check("Ekran Görüntülerinde Denetimleri Göster", 570, viewer.ControlsOnScreenshots, Auto);
    menu.Separator();
    menu.Item("Işın _İzleme !", 125, Ctrl('R'));
}

void HelpMenu(TFill menu, TMainMenuItems& items)
{
    menu.Item("Sahne Bilgisi", 121);
    menu.Item("2-Manifold Bilgisi (Gölge Hacmi Düşürme)", 129);
    NeedsSelection(menu.Item("Seçili Nesne Bilgisi", 171), items);
    NeedsSelection(menu.Item("Seçili Nesnenin Işık Bilgisi", 172), items);
    menu.Separator();
    menu.Item("OpenGL Bilgisi", 173);
    menu.Separator();
    menu.Item("Tarn Model Viewer Web Sitesi", 132);
    menu.Item("Tarn Game Engine'i Destekle (Bağış)", 134);
    menu.Separator();
    menu.Item("Marlo3D Hakkında", 131);
}

} // namespace

// To be called when the scene has been replaced or its URL has changed. The null tests let it run
// before the menu is made.
void UpdateSceneMenuItems(TViewer& viewer)
{
    const TMainMenuItems& items = viewer.MenuItems;
    if (items.Reopen)
        items.Reopen->SetEnabled(!viewer.SceneUrl.empty());
    if (items.Headlight)
        items.Headlight->SetChecked(viewer.Scene.HeadlightOn());
    UpdateCameraUI(viewer);
}

// Brings the menu and the navigation buttons in line with the main viewport, and is to be called
// when its navigation type or walking settings change. It reads the state and writes the marks,
// never the reverse.
void UpdateCameraUI(TViewer& viewer)
{
    const TMainMenuItems& items = viewer.MenuItems;
    // Used as an index into the five radios, so the converted type must lie between 0 and 4.
    const auto current = static_cast<size_t>(UserNavigationType(viewer.MainViewport.NavigationType()));
    if (TMenuItemRadio* radio = items.CameraRadios[current])
        radio->SetChecked(true);
    // Outside the null tests on purpose: the buttons are updated whether or not there is a menu.
    viewer.Interface.UpdateNavigationButtons();
    if (items.MouseLook && viewer.Interface.NavigationUi)
        items.MouseLook->SetChecked(viewer.Interface.NavigationUi->PersistentMouseLook);
    const TTarnWalkNavigation* walk = viewer.MainViewport.WalkNavigation(false);
    // One test is enough for the three items, since NavigationMenu makes them together and
    // CreateMainMenu clears them together.
    if (items.Gravity) {
        // Without walk navigation the three marks are cleared, so leaving the walking mode doesn't
        // show the settings of a navigation that is no longer there.
        items.Gravity->SetChecked(walk && walk->Gravity());
        items.PreferGravityUpForRotations->SetChecked(walk && walk->PreferGravityUpForRotations);
        items.PreferGravityUpForMoving->SetChecked(walk && walk->PreferGravityUpForMoving);
    }
}

std::unique_ptr<TMenu> CreateMainMenu(TViewer& viewer, TMainMenuItems& items)
{
    // Must come first: pointers from an earlier menu would dangle, and the selection list, which
    // is added to, would keep its old entries beside the new ones.
    items = {};
    auto root = std::make_unique<TMenu>("Ana menü");
    TFill menu(*root);
    FileMenu(menu.Sub("_Dosya"), viewer, items);
    ViewMenu(menu.Sub("_Görünüm"), viewer, items);
    NavigationMenu(menu.Sub("Gezi_nme"), viewer, items);
    AnimationMenu(menu.Sub("_Animasyon"), viewer, items);
    EditMenu(menu.Sub("Dü_zenle"), items);
    ClipboardMenu(menu.Sub("_Pano"), items);
    ScreenMenu(menu.Sub("_Ekran"), viewer);
    HelpMenu(menu.Sub("_Yardım"), items);
    // Has to follow EditMenu, which makes the item; before that the pointer is null.
    viewer.LightsEditor.MenuItem = items.LightsEditor;
    // The caller becomes the owner. The pointers in items and in the lights editor lead into this
    // menu, so they are good for as long as it lives.
    return root;
}

} // namespace tarn
