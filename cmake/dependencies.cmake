# Libraries from Debian's packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL GLX)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(EXPAT REQUIRED)
# FreeType through CMake's own module, not pkg-config: FindX11 runs that module
# too, and its FREETYPE_* variables would replace pkg-config's cached ones on
# every configure but the first, changing the compile lines and rebuilding the
# tree on a second configure.
find_package(Freetype REQUIRED)
find_package(X11 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
find_library(MNG_LIBRARY mng REQUIRED)
find_path(MNG_INCLUDE_DIR libmng.h REQUIRED)
add_library(orv_mng INTERFACE)
target_link_libraries(orv_mng INTERFACE ${MNG_LIBRARY} JPEG::JPEG ZLIB::ZLIB)
target_include_directories(orv_mng INTERFACE ${MNG_INCLUDE_DIR})
# expat built with UTF-16 characters (XML_UNICODE): Debian ships it as libexpatw.
find_library(EXPATW_LIBRARY expatw REQUIRED)
add_library(orv_expatw INTERFACE)
target_link_libraries(orv_expatw INTERFACE ${EXPATW_LIBRARY})
target_compile_definitions(orv_expatw INTERFACE XML_UNICODE)
