#!/usr/bin/env bash
# Installs what the build needs on Debian (run as root or through sudo).
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libprotobuf-dev protobuf-compiler libprotoc-dev  # protobuf's io layer, protoc and libprotoc for our plugin
  rapidjson-dev                                    # JSON text reading and writing of the base layer
  zlib1g-dev                                       # compression of the base layer
  libgtest-dev                                     # tests
  libbenchmark-dev                                 # benchmarks
  clang libclang-rt-14-dev                         # fuzzers and sanitizer runs
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
