#!/usr/bin/env bash
# Installs the Debian packages the build needs (run as root or through sudo).
#
#   install-deps.sh          the library, its tests and the example (the quick start)
#   install-deps.sh --bench  also the benchmark (Google Benchmark)
#   install-deps.sh --fuzz   also the fuzzers and the sanitizer tree (clang)
#   install-deps.sh --peers  also the peers that tests/peers/run.sh checks (Python's protobuf; node
#                            and npm for protobufjs, where missing)
#   install-deps.sh --all    everything (CI)
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libprotobuf-dev protobuf-compiler libprotoc-dev  # protobuf's io layer, protoc and libprotoc for our plugin
  rapidjson-dev                                    # JSON text reading and writing of the base layer
  zlib1g-dev                                       # compression of the base layer
  libgtest-dev                                     # tests
)
bench=(libbenchmark-dev valgrind)  # valgrind: instruction counts (bench/instructions.sh)
fuzz=(clang libclang-rt-14-dev)
peers=(python3-protobuf)
command -v node >/dev/null || peers+=(nodejs)
command -v npm >/dev/null || peers+=(npm)
for option in "$@"; do
  case "$option" in
    --bench) packages+=("${bench[@]}") ;;
    --fuzz) packages+=("${fuzz[@]}") ;;
    --peers) packages+=("${peers[@]}") ;;
    --all) packages+=("${bench[@]}" "${fuzz[@]}" "${peers[@]}") ;;
    *) echo "usage: $0 [--bench] [--fuzz] [--peers] [--all]" >&2; exit 2 ;;
  esac
done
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
