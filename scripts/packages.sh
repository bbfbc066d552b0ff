# The Debian packages the project needs, for a fresh Debian 12 machine.
JV_PACKAGES="cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-l10n-tools \
libzip-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev lld \
fonts-dejavu-core fonts-liberation2 unzip poppler-utils ccache"

# Installs what is missing (as root, without questions); nothing when all is there.
jv_install_packages() {
  local missing=""
  for p in $JV_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    echo "== installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
  fi
}

# How many compile (and test) jobs run at once: every core, or JV_JOBS when it
# is a whole number of at least 1 (JV_JOBS=2 leaves the rest of the machine free).
jv_jobs() {
  case "${JV_JOBS:-}" in
    '' | *[!0-9]* | 0*) nproc 2>/dev/null || echo 2 ;;
    *) echo "$JV_JOBS" ;;
  esac
}
