# What `cmake --install` puts under the prefix: the program, its window module, the desktop entry with the types of
# model that it opens, its icon, and the notices of what it is made with.
install(TARGETS marlo3d RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tarn_window_qt LIBRARY DESTINATION ${TARN_INSTALL_MODULEDIR})

install(FILES assets/marlo3d.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/marlo3d.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# The window's icon, which the build draws at two sizes.
get_target_property(icon_folder viewer_images IMAGE_FOLDER)
install(FILES ${icon_folder}/Icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME marlo3d.png)
install(FILES ${icon_folder}/Icon@2x.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps
        RENAME marlo3d.png)

install(FILES NOTICES.md assets/licenses/DejaVu.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marlo3d)
