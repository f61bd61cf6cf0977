# Shared by tools/test and tools/bench: setup check, configure, and the Wine session
# (own prefix, own virtual display, persistent wineserver), stopped by process id.

zorv_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
zorv_build=${ZORV_BUILD:-$zorv_root/build}
zorv_jobs=${ZORV_JOBS:-$(nproc)}
zorv_wine=/usr/lib/wine

zorv_ensure_setup() {   # zorv_ensure_setup [setup arguments...]
  local missing=0 tool
  for tool in cmake ninja i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix Xvfb xauth; do
    command -v "$tool" >/dev/null || missing=1
  done
  [ -x "$zorv_wine/wine64" ] && [ -f /usr/src/googletest/CMakeLists.txt ] || missing=1
  locale -a 2>/dev/null | grep -qix 'zh_CN.utf8' || missing=1
  if [ "$missing" -ne 0 ] || [ $# -gt 0 ]; then "$zorv_root/tools/setup" "$@"; fi
}

zorv_configure() {   # zorv_configure <folder> <arch> [cmake arguments...]
  local dir=$1 arch=$2; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$zorv_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
      -DCMAKE_TOOLCHAIN_FILE="$zorv_root/cmake/toolchain-mingw-$arch.cmake" "$@" >/dev/null
  fi
}

# Code page 936 for ANSI calls; Wine takes it from LC_ALL even where glibc lacks the locale.
zorv_zh=(env LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8)

zorv_xvfb_pid=""
zorv_server_pid=""

zorv_stop_wine() {
  if [ -n "$zorv_server_pid" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
    kill "$zorv_server_pid" 2>/dev/null || true
  fi
  [ -n "$zorv_xvfb_pid" ] && kill "$zorv_xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
}

zorv_start_wine() {   # zorv_start_wine [--person-display]: with it, a set DISPLAY is used as it is
  export WINEPREFIX="$zorv_build/wineprefix"
  export WINELOADER="$zorv_wine/wine64"
  export WINESERVER="$zorv_wine/wineserver"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  trap zorv_stop_wine EXIT

  # A virtual display of our own; -displayfd picks a free number.
  if [ "${1:-}" != --person-display ] || [ -z "${DISPLAY:-}" ]; then
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
    zorv_xvfb_pid=$!
    for _ in $(seq 200); do [ -s "$display_file" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$display_file")"
    rm -f "$display_file"
  fi

  # A persistent wineserver, then one warm-up program whose streams are not ours:
  # Wine's service processes inherit them and would keep CTest's pipes open.
  mkdir -p "$WINEPREFIX"
  "$WINESERVER" -f -p </dev/null >/dev/null 2>&1 &
  zorv_server_pid=$!
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "${zorv_zh[@]}" "$WINELOADER" wineboot -i </dev/null >/dev/null 2>&1
  fi
  "${zorv_zh[@]}" "$WINELOADER" cmd /c exit </dev/null >/dev/null 2>&1
}
