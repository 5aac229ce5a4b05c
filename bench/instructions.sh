#!/usr/bin/env bash
# Instructions per call of the wire entry points, ours beside stock, counted by callgrind in the
# benchmark binary: each row runs once, then CALLS times, and the entry point's inclusive count over
# those calls is divided by CALLS (the construction of the fresh structure is left out on both
# sides, one-time work of the first call too). Prints a markdown table.
#
#   bench/instructions.sh [BENCH [FILTER [CALLS]]]
set -euo pipefail
bench=${1:-build/bench/qvprotocol_bench}
filter=${2:-'/(SerializeToString|SerializeToArray|Parse|ParsePieces|ParseInterleaved|ParseFailing|ParseStream|ParseStreamLimited|Reuse)/'}
calls=${3:-10}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/cg" \
  "$bench" --calls="$calls" --benchmark_filter="$filter" > /dev/null 2> "$out/log" ||
  { cat "$out/log" >&2; exit 1; }

# The entry point of each operation and side, as callgrind_annotate names it.
entry() {
  case "$1/$2" in
    SerializeToString/ours) echo 'QVPacket::serializeAsString[abi:cxx11](Quorvel::Protocol::QVPacket const&)' ;;
    SerializeToString/stock) echo 'MessageLite::SerializeAsString[abi:cxx11]() const' ;;
    SerializeToArray/ours) echo 'QVPacket::serializeAsBuffer(Quorvel::Protocol::QVPacket const&,' ;;
    SerializeToArray/stock) echo 'MessageLite::SerializeToArray(void*, int) const' ;;
    ParsePieces/ours) echo 'QVPacket::parseFromBytesArray(Public::Base::SharedBufferArray const&, unsigned long, unsigned long, Quorvel::Protocol::QVPacket&,' ;;
    ParsePieces/stock) echo 'MessageLite::ParseFromZeroCopyStream(' ;;
    ParseStream*/ours) echo 'Quorvel::Protocol::readCodedStream(' ;;
    ParseStream*/stock) echo 'MessageLite::ParseFromCodedStream(' ;;
    Parse*/ours | Reuse/ours) echo 'QVPacket::parseFromPtr(void const*, unsigned long, Quorvel::Protocol::QVPacket&,' ;;
    Parse*/stock | Reuse/stock) echo 'MessageLite::ParseFromArray(void const*, int)' ;;
  esac
}

# 1234567 as 1,234,567.
group() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<< "$1"; }

declare -A count
rows=()
for dump in $(ls -1 "$out"/cg.* | sort -V); do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
  [ -n "$name" ] || continue
  IFS=/ read -r message op side <<< "$name"
  symbol=$(entry "$op" "$side")
  [ -n "$symbol" ] || continue  # an operation of no wire entry point (JSON)
  ir=$(callgrind_annotate --inclusive=yes "$dump" 2> /dev/null | grep -F -- "$symbol" | head -n 1 |
    awk '{gsub(",", "", $1); print $1}' || true)
  count[$name]=$(( ${ir:-0} / calls ))
  if [ "$side" = ours ]; then rows+=("$message/$op"); fi
done

printf '| message | operation | ours | stock | ours / stock |\n|---|---|---|---|---|\n'
for row in "${rows[@]}"; do
  ours=${count[$row/ours]}
  stock=${count[$row/stock]:-}
  if [ -n "$stock" ] && [ "$stock" -gt 0 ]; then
    printf '| %s | %s | %s | %s | %s |\n' "${row%%/*}" "${row#*/}" "$(group "$ours")" "$(group "$stock")" \
      "$(awk -v a="$ours" -v b="$stock" 'BEGIN { printf "%.2f", a / b }')"
  else
    printf '| %s | %s | %s | | |\n' "${row%%/*}" "${row#*/}" "$(group "$ours")"
  fi
done
