#!/bin/sh
# Checks what the README says of other protobuf implementations ("Other peers, as checked with the
# schema files") against those installed here: the rows of cases.json, run by check_python.py on
# both forms of Python's protobuf and by check_protobufjs.js on each protobufjs folder given.
#
#   sh tests/peers/run.sh [--required] [PROTOBUFJS_DIR...]    (or PROTOBUFJS_DIRS=DIR:DIR)
#
# The peers, as .ci/run installs them (it then runs this as the PeersAsTheReadmeSays test):
#   bash scripts/install-deps.sh --peers  # Debian 12's python3-protobuf 3.21.12; node, npm if missing
#   npm install --prefix build/peers/protobufjs-7.6.6 --no-save protobufjs@7.6.6
#   npm install --prefix build/peers/protobufjs-8.8.1 --no-save protobufjs@8.8.1
# PYTHON (default /usr/bin/python3, Debian's, not another python on PATH) and PROTOC (default
# protoc) choose the Python side's tools.
#
# Each peer that is missing is skipped with a line that says so. Exits 0 when every row holds for
# every peer found, 1 when one does not (each failing row is printed with what the peer did), and
# 77 when no peer is found. With --required (CI's), a missing peer fails as a failing row does:
# both Python forms, node, and each protobufjs version the rows are for must be there.

here=$(dirname "$0")
python=${PYTHON:-/usr/bin/python3}
required=
skipped=skipped
if [ "$1" = --required ]; then
    required=--required
    skipped="missing (required)"
    shift
fi

if command -v "$python" >/dev/null 2>&1; then
    "$python" "$here/check_python.py" $required
    py=$?
else
    echo "python-pure, python-cpp: $skipped, no $python"
    py=77
fi

if command -v node >/dev/null 2>&1; then
    node "$here/check_protobufjs.js" $required "$@"
    js=$?
else
    echo "protobufjs: $skipped, no node"
    js=77
fi

result=77
for code in $py $js; do
    case $code in
        0) [ $result -eq 77 ] && result=0 ;;
        77) [ -n "$required" ] && result=1 ;;
        *) result=1 ;;
    esac
done
exit $result
