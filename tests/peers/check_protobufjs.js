// Runs the rows of cases.json on protobufjs: Type.decode of the schema files loaded with keepCase.
//
//   node tests/peers/check_protobufjs.js [--required] DIR...    (or PROTOBUFJS_DIRS=DIR:DIR)
//
// Each DIR holds an npm install of one version (.ci/run puts both in build/peers/):
//   npm install --prefix DIR --no-save protobufjs@7.6.6    (and protobufjs@8.8.1 in another DIR)
// A version is named "protobufjs-V" in the rows; "protobufjs-V reader.discardUnknown=false" runs
// it with that set on the reader, "protobufjs-V Reader.discardUnknown=false" with that set on the
// class before the reader is made.
//
// Exits 0 when every row holds, 1 when one does not, 77 when no DIR holds protobufjs; with
// --required, a DIR without protobufjs of a version the rows are for, or a version the rows are for
// that no DIR holds, fails as a row would.
"use strict";

const fs = require("fs");
const path = require("path");

const protoDir = path.join(__dirname, "..", "..", "public", "qvprotocol", "proto");
const table = JSON.parse(fs.readFileSync(path.join(__dirname, "cases.json"), "utf8"));
const cases = table.cases;
const SKIP = 77;
const args = process.argv.slice(2);
const required = args[0] === "--required";
const skipped = required ? "missing (required)" : "skipped";

// A row's input: spaced hex ("1B*3" repeats a byte), or a chain of nested records.
function toBytes(input) {
    if (typeof input === "object") {
        let record = toBytes(input.last);
        for (let i = 0; i < input.nest; ++i)
            record = [...toBytes(input.each), ...toBytes(input.tag), ...varint(record.length), ...record];
        return record;
    }
    return input.split(/\s+/).flatMap(token => {
        const [byte, count] = token.split("*");
        return Array(Number(count || 1)).fill(parseInt(byte, 16));
    });
}

function varint(n) {
    const out = [];
    for (; n >= 0x80; n >>>= 7)
        out.push(n & 0x7f | 0x80);
    return [...out, n];
}

function hexOf(bytes) {
    return Array.from(bytes, b => b.toString(16).toUpperCase().padStart(2, "0")).join(" ");
}

// The fields a message holds, as plain values: records as objects, lists as arrays.
function fieldsOf(msg, protobuf) {
    const value = v => {
        if (protobuf.util.Long && protobuf.util.Long.isLong(v))
            return Number.isSafeInteger(v.toNumber()) ? v.toNumber() : v.toString();
        if (v instanceof Uint8Array)
            return hexOf(v);
        if (Array.isArray(v))
            return v.map(value);
        return typeof v === "object" && v !== null ? fieldsOf(v, protobuf) : v;
    };
    const out = {};
    for (const key of Object.keys(msg).filter(k => !k.startsWith("$"))) {
        if (!(Array.isArray(msg[key]) && msg[key].length === 0))
            out[key] = value(msg[key]);
    }
    return out;
}

// What the peer does with bytes: the fields it holds and writes back, or why it refused.
function run(protobuf, type, bytes, setting) {
    const keptClassSetting = protobuf.Reader.discardUnknown;
    if (setting === "Reader.discardUnknown=false")
        protobuf.Reader.discardUnknown = false;
    try {
        const reader = protobuf.Reader.create(Uint8Array.from(bytes));
        if (setting === "reader.discardUnknown=false")
            reader.discardUnknown = false;
        const msg = type.decode(reader);
        return { fields: fieldsOf(msg, protobuf), out: hexOf(type.encode(msg).finish()) };
    } catch (e) {
        const result = { refused: e.message };
        if (e.instance) {
            try {
                result.partial = hexOf(type.encode(e.instance).finish());
            } catch (writeError) {
                result.partial = "not written: " + writeError.message;
            }
        }
        return result;
    } finally {
        protobuf.Reader.discardUnknown = keptClassSetting;
    }
}

// JSON with sorted keys, so that equal values give equal texts.
function canon(v) {
    if (Array.isArray(v))
        return "[" + v.map(canon).join(",") + "]";
    if (typeof v === "object" && v !== null)
        return "{" + Object.keys(v).sort().map(k => JSON.stringify(k) + ":" + canon(v[k])).join(",") + "}";
    return JSON.stringify(v);
}

// Expected bytes are written as a row's input is; anything else is compared as it stands.
function sameBytes(expected, actual) {
    return /^[0-9A-Fa-f]{2}(\*\d+)?( [0-9A-Fa-f]{2}(\*\d+)?)*$/.test(expected)
        ? hexOf(toBytes(expected)) === actual : expected === actual;
}

function holds(expected, actual) {
    if (expected === "refused" || "refused" in expected) {
        if (!("refused" in actual))
            return false;
        if (expected === "refused")
            return true;
        return actual.refused.includes(expected.refused)
            && (!("partial" in expected) || sameBytes(expected.partial, actual.partial));
    }
    if ("refused" in actual)
        return false;
    return (!("fields" in expected) || canon(expected.fields) === canon(actual.fields))
        && (!("out" in expected) || sameBytes(expected.out, actual.out));
}

// The implementations a row's key names for this version: "protobufjs" names every version
// without a setting.
function named(key, version) {
    return key.split(",").map(name => name.trim()).flatMap(name => {
        if (name === "protobufjs")
            return [""];
        const [impl, setting] = name.split(" ");
        return impl === "protobufjs-" + version ? [setting || ""] : [];
    });
}

function check(dir, checked) {
    const packageDir = fs.existsSync(path.join(dir, "node_modules", "protobufjs"))
        ? path.join(dir, "node_modules", "protobufjs") : dir;
    if (!fs.existsSync(path.join(packageDir, "package.json"))) {
        console.log(`protobufjs: ${skipped}, not installed in ${dir}`);
        return SKIP;
    }
    const protobuf = require(packageDir);
    const version = require(path.join(packageDir, "package.json")).version;
    if (!table.versions.protobufjs.includes(version)) {
        console.log(`protobufjs-${version}: ${skipped}, the rows are for ${table.versions.protobufjs.join(" and ")}`);
        return SKIP;
    }
    checked.add(version);
    const root = new protobuf.Root();
    const files = fs.readdirSync(protoDir).filter(f => f.endsWith(".proto")).sort();
    root.loadSync(files.map(f => path.join(protoDir, f)), { keepCase: true });

    let ran = 0, failed = 0;
    for (const c of cases) {
        const type = root.lookupType("Quorvel.Protocol." + c.type);
        for (const [key, expected] of Object.entries(c.expect)) {
            for (const setting of named(key, version)) {
                for (const input of Array.isArray(c.in) ? c.in : [c.in]) {
                    ++ran;
                    const actual = run(protobuf, type, toBytes(input), setting);
                    if (!holds(expected, actual)) {
                        ++failed;
                        console.log(`FAIL protobufjs-${version}${setting ? " " + setting : ""}: ` +
                            `${c.type} ${JSON.stringify(input)} (${c.say})\n` +
                            `  expected ${JSON.stringify(expected)}\n  actual   ${JSON.stringify(actual)}`);
                    }
                }
            }
        }
    }
    console.log(`protobufjs-${version}: ${ran - failed} of ${ran} hold`);
    return failed ? 1 : 0;
}

const given = required ? args.slice(1) : args;
const dirs = given.length ? given : (process.env.PROTOBUFJS_DIRS || "").split(":").filter(Boolean);
const missing = required ? 1 : SKIP;
if (!dirs.length) {
    console.log(`protobufjs: ${skipped}, no folder given (PROTOBUFJS_DIRS or arguments)`);
    process.exit(missing);
}
const checked = new Set();
const codes = dirs.map(dir => check(dir, checked)).map(c => c === SKIP ? missing : c);
for (const version of table.versions.protobufjs.filter(v => required && !checked.has(v))) {
    console.log(`protobufjs-${version}: ${skipped}, no folder given holds it`);
    codes.push(missing);
}
process.exit(codes.some(c => c !== 0 && c !== SKIP) ? 1 : codes.includes(0) ? 0 : SKIP);
