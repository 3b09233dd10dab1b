# Sourced by ./run and ./test: installs the Debian packages the build needs.
tutor_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation2
  desktop-file-utils appstream lintian dpkg-dev file
  help2man locales mandoc  # the Russian man pages from --help, and their lint
  python3-jsonschema       # validates the tools' JSON against docs/schemas/
  qt6-translations-l10n    # Qt's own texts in Russian (qtbase_ru.qm)
  xvfb xauth openbox       # ./run without a display; screenshots
  poppler-utils            # reads the printed results page back
  chromium  # draws the results page in its test
  clang libclang-rt-14-dev
)

tutor_install_deps() {
  local missing=()
  for p in "${tutor_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# html-validate, a checker of the results page, from the npm registry into a
# folder of the user's cache (never the repo); prints its path, or nothing when
# it cannot be had (no npm, no network): its test then says it was skipped.
tutor_html_validate_version=8.29.0  # the last to run on Debian 12's Node 18
tutor_html_validate() {
  local dir="${XDG_CACHE_HOME:-$HOME/.cache}/logic-tutor/html-validate-$tutor_html_validate_version"
  local bin="$dir/node_modules/.bin/html-validate"
  if [ ! -x "$bin" ]; then
    command -v npm >/dev/null || tutor_install_deps npm >&2 || return 0
    mkdir -p "$dir"
    npm install --silent --no-audit --no-fund --prefix "$dir" "html-validate@$tutor_html_validate_version" >&2 || return 0
  fi
  [ -x "$bin" ] && echo "$bin"
}
