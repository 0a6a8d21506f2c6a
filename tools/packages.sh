# The Debian packages of the build, shared by run.sh, test.sh and the tools.
BUILD_PACKAGES="g++ make cmake pkg-config libfreetype-dev libpng-dev libzopfli-dev zlib1g-dev libstb-dev librsvg2-bin fonts-wine libsdl2-dev gettext"
TEST_PACKAGES="libgtest-dev libbenchmark-dev nodejs"
PACKAGE_PACKAGES="lintian desktop-file-utils appstream dpkg-dev"
WEB_PACKAGES="emscripten nodejs"
# Node.js from other sources brings its own npm, which Debian's conflicts with.
if command -v npm >/dev/null 2>&1; then
  BROWSER_TEST_PACKAGES="chromium"
else
  BROWSER_TEST_PACKAGES="chromium npm"
fi
WINDOW_TEST_PACKAGES="xvfb xdotool python3 python3-xlib gdb"
# Everything ./test.sh runs.
ALL_TEST_PACKAGES="$BUILD_PACKAGES $TEST_PACKAGES $PACKAGE_PACKAGES $WEB_PACKAGES $BROWSER_TEST_PACKAGES $WINDOW_TEST_PACKAGES"
