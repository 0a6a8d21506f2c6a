# The Debian packages of the build, shared by run.sh, test.sh and the tools.
BUILD_PACKAGES="g++ make cmake pkg-config libfreetype-dev libpng-dev libzopfli-dev zlib1g-dev libstb-dev librsvg2-bin fonts-wine libsdl2-dev"
TEST_PACKAGES="libgtest-dev libbenchmark-dev gettext"
PACKAGE_PACKAGES="lintian desktop-file-utils appstream dpkg-dev"
WEB_PACKAGES="emscripten nodejs"
BROWSER_TEST_PACKAGES="chromium"  # and npm, when no npm came with Node.js
WINDOW_TEST_PACKAGES="xvfb xdotool python3 python3-xlib"
