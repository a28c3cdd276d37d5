# Every library the game and its tools use, found once and wrapped as targets.
find_package(PkgConfig REQUIRED)

find_package(OpenSceneGraph 3.6 REQUIRED
  COMPONENTS osgDB osgViewer osgGA osgText osgUtil osgAnimation)
add_library(quelon_osg INTERFACE)
target_include_directories(quelon_osg SYSTEM INTERFACE ${OPENSCENEGRAPH_INCLUDE_DIRS})
target_link_libraries(quelon_osg INTERFACE ${OPENSCENEGRAPH_LIBRARIES})

pkg_check_modules(SDL12 REQUIRED IMPORTED_TARGET sdl12_compat)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(ALUT REQUIRED IMPORTED_TARGET freealut)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# The encoder's callers also call libvorbis and libogg directly (analysis, pages).
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(yaml-cpp 0.7 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(X11 REQUIRED)
# The reference leaderboard server.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_program(XVFB_RUN xvfb-run)
# A display of a test's own, to be taken away under the game.
find_program(XVFB Xvfb)
