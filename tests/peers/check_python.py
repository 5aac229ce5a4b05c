#!/usr/bin/python3
"""Runs the rows of cases.json on Python's protobuf, in both its forms.

    /usr/bin/python3 tests/peers/check_python.py [--required]

The peer is Debian 12's python3-protobuf 3.21.12 (module version 4.21.12):
`apt-get install python3-protobuf protobuf-compiler`. Use Debian's python3, whose path holds
that package. The schema files are compiled with `protoc --python_out` (PROTOC, default
protoc) into a temporary folder. Each form runs in a process of its own: "python-pure" with
PROTOCOL_BUFFERS_PYTHON_IMPLEMENTATION=python, "python-cpp" with the variable unset (Debian's
default form is the one on the C++ library).

Exits 0 when every row holds, 1 when one does not, 77 when the peer is not installed; with
--required, a form that is missing fails as a row would.
"""

import glob
import importlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import warnings

HERE = os.path.dirname(os.path.abspath(__file__))
PROTO_DIR = os.path.join(HERE, "..", "..", "public", "qvprotocol", "proto")
PACKAGE = "Quorvel.Protocol."
FORMS = {"python-pure": "python", "python-cpp": "cpp"}
SKIP = 77


def to_bytes(given):
    """A row's input: spaced hex ("1B*3" repeats a byte), or a chain of nested records."""
    if isinstance(given, dict):
        record = to_bytes(given["last"])
        for _ in range(given["nest"]):
            record = to_bytes(given["each"]) + to_bytes(given["tag"]) + varint(len(record)) + record
        return record
    out = bytearray()
    for token in given.split():
        byte, _, count = token.partition("*")
        out += bytes([int(byte, 16)]) * int(count or 1)
    return bytes(out)


def varint(n):
    out = bytearray()
    while n >= 0x80:
        out.append(n & 0x7F | 0x80)
        n >>= 7
    return bytes(out + bytes([n]))


def hex_of(data):
    return " ".join("%02X" % b for b in data)


def names(key):
    return [name.strip() for name in key.split(",")]


def applies(name, impl):
    return name == impl or impl.startswith(name + "-")


def fields_of(msg):
    """The fields a message holds, as plain values: records as dicts, lists as lists."""
    def value(field, v):
        if field.message_type is not None:
            return fields_of(v)
        return hex_of(v) if isinstance(v, bytes) else v

    out = {}
    for field, v in msg.ListFields():
        if field.label == field.LABEL_REPEATED:
            out[field.name] = [value(field, e) for e in v]
        else:
            out[field.name] = value(field, v)
    return out


def run(message_class, data):
    """What the peer does with data: the fields it holds and writes back, or why it refused."""
    msg = message_class()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            read = msg.ParseFromString(data)
        except Exception as e:  # DecodeError, or whatever else the peer raises
            return {"refused": str(e) if e.__class__.__name__ == "DecodeError" else repr(e)}
    result = {"fields": fields_of(msg), "out": hex_of(msg.SerializePartialToString()),
              "serialize": serialize(msg), "initialized": msg.IsInitialized(), "read": read}
    if caught:
        result["warning"] = "; ".join(str(w.message) for w in caught)
    return result


def serialize(msg):
    """What SerializeToString writes, or "EncodeError" when it raises that."""
    try:
        return hex_of(msg.SerializeToString())
    except Exception as e:
        return "EncodeError" if e.__class__.__name__ == "EncodeError" else repr(e)


def same_bytes(expected, actual):
    """Expected bytes are written as a row's input is; anything else is compared as it stands."""
    try:
        return hex_of(to_bytes(expected)) == actual
    except ValueError:
        return expected == actual


def holds(expected, actual):
    if expected == "refused" or "refused" in expected:
        if "refused" not in actual:
            return False
        return expected == "refused" or expected["refused"] in actual["refused"]
    if "refused" in actual:
        return False
    if expected.get("initialized", True) != actual["initialized"]:
        return False
    if expected.get("warning") != actual.get("warning"):
        return False
    if not all(same_bytes(expected[k], actual[k]) for k in ("out", "serialize") if k in expected):
        return False
    return all(expected[k] == actual[k] for k in ("fields", "read") if k in expected)


def run_form(impl, gen_dir, skipped):
    sys.path.insert(0, gen_dir)
    from google.protobuf.internal import api_implementation
    from google.protobuf import symbol_database
    if api_implementation.Type() != FORMS[impl]:
        print("%s: %s, this protobuf's form here is %s" % (impl, skipped, api_implementation.Type()))
        return SKIP
    for path in sorted(glob.glob(os.path.join(gen_dir, "*_pb2.py"))):
        importlib.import_module(os.path.basename(path)[:-3])
    db = symbol_database.Default()

    cases = load()["cases"]
    ran = failed = 0
    for case in cases:
        message_class = db.GetSymbol(PACKAGE + case["type"])
        for key, expected in case["expect"].items():
            if not any(applies(name, impl) for name in names(key)):
                continue
            inputs = case["in"] if isinstance(case["in"], list) else [case["in"]]
            for given in inputs:
                ran += 1
                actual = run(message_class, to_bytes(given))
                if not holds(expected, actual):
                    failed += 1
                    print("FAIL %s: %s %s (%s)\n  expected %s\n  actual   %s" % (
                        impl, case["type"], json.dumps(given), case["say"],
                        json.dumps(expected), json.dumps(actual)))
    print("%s: %d of %d hold" % (impl, ran - failed, ran))
    return 1 if failed else 0


def load():
    with open(os.path.join(HERE, "cases.json")) as f:
        return json.load(f)


def main():
    required = sys.argv[-1] == "--required"
    skipped = "missing (required)" if required else "skipped"
    if sys.argv[1:2] == ["--form"]:
        return run_form(sys.argv[2], sys.argv[3], skipped)
    missing = 1 if required else SKIP
    try:
        import google.protobuf
    except ImportError:
        print("python-pure, python-cpp: %s, protobuf not installed (apt-get install python3-protobuf)"
              % skipped)
        return missing
    version = load()["versions"]["python"]
    if google.protobuf.__version__ != version:
        print("python-pure, python-cpp: %s, protobuf here is %s, the rows are for %s"
              % (skipped, google.protobuf.__version__, version))
        return missing
    protoc = shutil.which(os.environ.get("PROTOC", "protoc"))
    if protoc is None:
        print("python-pure, python-cpp: %s, no protoc (apt-get install protobuf-compiler)" % skipped)
        return missing

    with tempfile.TemporaryDirectory() as gen_dir:
        protos = sorted(glob.glob(os.path.join(PROTO_DIR, "*.proto")))
        subprocess.run([protoc, "--python_out=" + gen_dir, "-I", PROTO_DIR] + protos, check=True)
        codes = []
        for impl, form in FORMS.items():
            env = dict(os.environ)
            env.pop("PROTOCOL_BUFFERS_PYTHON_IMPLEMENTATION", None)
            if form == "python":
                env["PROTOCOL_BUFFERS_PYTHON_IMPLEMENTATION"] = form
            sys.stdout.flush()
            code = subprocess.run([sys.executable, __file__, "--form", impl, gen_dir] + sys.argv[1:],
                                  env=env).returncode
            codes.append(missing if code == SKIP else code)
    if any(code not in (0, SKIP) for code in codes):
        return 1
    return 0 if 0 in codes else SKIP


if __name__ == "__main__":
    sys.exit(main())
