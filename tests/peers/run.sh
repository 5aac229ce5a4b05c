#!/bin/sh
# Checks what the README says of other protobuf implementations ("Other peers, as checked with the
# schema files") against those installed here: the rows of cases.json, run by check_python.py on
# both forms of Python's protobuf and by check_protobufjs.js on each protobufjs folder given.
#
#   PROTOBUFJS_DIRS=/work/peers-node/7:/work/peers-node/8 sh tests/peers/run.sh
#
# The peers are installed by hand, outside the repository (the build and CI need none of them):
#   apt-get install -y python3-protobuf protobuf-compiler    # Debian 12's protobuf 3.21.12
#   mkdir -p /work/peers-node/7 && (cd /work/peers-node/7 && npm install protobufjs@7.6.6)
#   mkdir -p /work/peers-node/8 && (cd /work/peers-node/8 && npm install protobufjs@8.8.1)
# PYTHON (default /usr/bin/python3, Debian's, not another python on PATH) and PROTOC (default
# protoc) choose the Python side's tools.
#
# Each peer that is missing is skipped with a line that says so. Exits 0 when every row holds for
# every peer found, 1 when one does not (each failing row is printed with what the peer did), and
# 77 when no peer is found.

here=$(dirname "$0")
python=${PYTHON:-/usr/bin/python3}

if command -v "$python" >/dev/null 2>&1; then
    "$python" "$here/check_python.py"
    py=$?
else
    echo "python-pure, python-cpp: skipped, no $python"
    py=77
fi

if command -v node >/dev/null 2>&1; then
    node "$here/check_protobufjs.js"
    js=$?
else
    echo "protobufjs: skipped, no node"
    js=77
fi

result=77
for code in $py $js; do
    case $code in
        0) [ $result -eq 77 ] && result=0 ;;
        77) ;;
        *) result=1 ;;
    esac
done
exit $result
