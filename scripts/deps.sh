#!/usr/bin/env bash
# Installs the Debian packages the kit needs, and only those still missing.
# Sourced by run.sh and test.sh. Only an installation needs root (or sudo):
# with nothing missing it asks for neither, so an ordinary user runs both.
set -euo pipefail

KIT_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-mincho fonts-ipafont-gothic qt6-translations-l10n
  libcups2-dev libfontconfig-dev
  libxcb1 libxau6 libwayland-client0  # asked whether a display answers (loaded at run time:
                                      # DISPLAY's reading, X's authorisation, Wayland's protocol)
  libxcb1-dev                         # the X clipboard's own connection is written against its
                                      # header; the tests' X clients link it
  xvfb                         # an X server for the tests that start Qt on X
  cups-daemon cups-client procps
  clang libclang-rt-14-dev
)

kit_install_missing() {
  local missing=()
  for p in "${KIT_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # Installing cups-daemon starts the machine's own scheduler where an init
  # system runs services. Where none does (a container), starting it could
  # fail the installation, and the tests need it not: they run a private
  # scheduler. So without systemd, and unless the machine has a policy of
  # its own, service starts are refused while apt runs.
  local policy=/usr/sbin/policy-rc.d
  (
    if [ ! -d /run/systemd/system ] && [ ! -e "$policy" ]; then
      trap '"${sudo[@]}" rm -f "$policy"' EXIT
      trap 'exit 130' INT TERM
      printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
      "${sudo[@]}" chmod 755 "$policy"
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  )
}
