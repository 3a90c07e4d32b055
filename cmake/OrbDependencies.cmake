# Every dependency comes from a Debian package that scripts/setup installs.
find_package(EXPAT REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)  # zlib1g-dev: gzip-compressed RDF files
find_package(PkgConfig REQUIRED)
pkg_check_modules(GRAPHVIZ REQUIRED IMPORTED_TARGET libgvc libcgraph)
# libserd-dev: Turtle and N-Triples replies.
pkg_check_modules(SERD REQUIRED IMPORTED_TARGET serd-0)
# libyajl-dev: SPARQL result sets in JSON, read as they arrive.
pkg_check_modules(YAJL REQUIRED IMPORTED_TARGET yajl)
pkg_check_modules(IGRAPH IMPORTED_TARGET igraph)

option(ORB_BUILD_GUI "Build the Qt parts (render, ui, window)" ON)
if(ORB_FUZZ)
  set(ORB_BUILD_GUI OFF)
endif()
if(ORB_BUILD_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Svg Test OpenGL OpenGLWidgets)
  find_package(GIF REQUIRED)  # libgif-dev: the GIF image export
  # The 3D view: fixed-function OpenGL and GLU, EGL for pictures without a display,
  # freeglut's solid sphere in the window.
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
  find_package(GLUT REQUIRED)
  set(CMAKE_AUTOMOC ON)
endif()
if(ORB_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
