// JSON form: a JsonValue, read from the input's text or built from its bytes, is read into the type
// picked by the input; what reads writes JSON that reads back to the same JSON and the same bytes.
//
// Input: byte 0 chooses the mode (even: the rest after the type is JSON text; odd: it drives the
// builder; 3 modulo 4: the builder makes a wide object of the type's own members among many
// generated look-alike keys), bytes 1 and 2 pick the type.

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <fuzzer/FuzzedDataProvider.h>

#include "Base/JsonValue.h"
#include "fuzzcommon.h"

namespace {

using Public::Base::JsonValue;
using Public::Base::Value;

// Member names and the JSON of a default structure of every type: the builder's vocabulary.
struct Vocabulary {
    std::vector<std::string> keys;
    std::vector<JsonValue> templates;

    Vocabulary() {
        std::set<std::string> names;
        for (const qvfuzz::TypeEntry& type : qvfuzz::types()) {
            qvfuzz::Packet packet(type);
            JsonValue json = qvfuzz::QVPacket::serializeAsJson(*packet);
            collect(json, names);
            templates.push_back(std::move(json));
        }
        keys.assign(names.begin(), names.end());
        if (keys.empty()) keys.push_back("id");
    }
    static void collect(const JsonValue& json, std::set<std::string>& names) {
        if (json.type() == JsonValue::objectValue) {
            for (const std::string& name : json.memberNames()) {
                names.insert(name);
                collect(json[name], names);
            }
        } else if (json.type() == JsonValue::arrayValue) {
            for (size_t i = 0; i < json.size(); ++i) collect(json[i], names);
        }
    }
};

const Vocabulary& vocabulary() {
    static const Vocabulary v;
    return v;
}

class Builder {
public:
    explicit Builder(FuzzedDataProvider& in) : in_(in) {}

    JsonValue value(const JsonValue* shape, int depth) {
        if (in_.remaining_bytes() == 0) return shape != nullptr ? *shape : JsonValue();
        switch (in_.ConsumeIntegralInRange<int>(0, 14)) {
            case 0: return JsonValue();
            case 1: return JsonValue(Value(in_.ConsumeIntegral<int32_t>()));
            case 2: return JsonValue(Value(in_.ConsumeIntegral<int64_t>()));
            case 3: return JsonValue(Value(in_.ConsumeIntegral<uint64_t>()));
            case 4: return JsonValue(Value(real()));
            case 5: return JsonValue(Value(in_.ConsumeRandomLengthString(64)));
            case 6: return JsonValue(Value(numberText()));
            case 7: return JsonValue(Value(in_.ConsumeBool()));
            case 8: return array(nullptr, depth);
            case 9:
            case 10:
                if (shape != nullptr && shape->type() == JsonValue::objectValue) return object(*shape, depth);
                if (shape != nullptr && shape->type() == JsonValue::arrayValue) return array(shape, depth);
                return object(pickTemplate(), depth);
            case 11: return object(pickTemplate(), depth);
            case 12: return chain(depth);
            case 13:
                return wide(shape != nullptr && shape->type() == JsonValue::objectValue ? *shape : pickTemplate(),
                            depth + kMaxBuildDepth / 2);
            default: return shape != nullptr ? *shape : JsonValue();
        }
    }

private:
    double real() {
        static const double specials[] = {0.0,
                                          -0.0,
                                          1.5,
                                          -1.0,
                                          4294967295.0,
                                          4294967296.0,
                                          9223372036854775807.0,
                                          18446744073709551616.0,
                                          -9223372036854775808.0,
                                          1e300,
                                          -1e300,
                                          1e-45,
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::denorm_min()};
        if (in_.ConsumeBool()) return in_.PickValueInArray(specials);
        return in_.ConsumeFloatingPoint<double>();
    }
    std::string numberText() {
        static const char* const texts[] = {"0", "-1", "1", "4294967295", "4294967296", "-2147483649",
                                            "18446744073709551615", "18446744073709551616",
                                            "9223372036854775808", "1e10", "1.5", "0x10", " 7", "true",
                                            "", "AAEC", "////", "QUJD", "=", "A===", "AAE=", "nan"};
        return in_.PickValueInArray(texts);
    }
    const JsonValue& pickTemplate() {
        const std::vector<JsonValue>& all = vocabulary().templates;
        return all[in_.ConsumeIntegralInRange<size_t>(0, all.size() - 1)];
    }
    const std::string& pickKey() {
        const std::vector<std::string>& keys = vocabulary().keys;
        return keys[in_.ConsumeIntegralInRange<size_t>(0, keys.size() - 1)];
    }

    JsonValue array(const JsonValue* shape, int depth) {
        JsonValue out(JsonValue::arrayValue);
        if (depth > kMaxBuildDepth) return out;
        const size_t n = in_.ConsumeIntegralInRange<size_t>(0, 8);
        const JsonValue* element = shape != nullptr && shape->size() > 0 ? &(*shape)[0] : nullptr;
        for (size_t i = 0; i < n && in_.remaining_bytes() > 0; ++i) out.append(value(element, depth + 1));
        return out;
    }

    // The template's members kept, replaced or left out, and a few members of any name added.
    JsonValue object(const JsonValue& shape, int depth) {
        JsonValue out(JsonValue::objectValue);
        if (depth > kMaxBuildDepth) return out;
        for (const std::string& name : shape.memberNames()) {
            const JsonValue& member = shape[name];
            switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
                case 0: out[name] = member; break;
                case 1: break;
                default: out[name] = value(&member, depth + 1); break;
            }
        }
        const size_t extra = in_.ConsumeIntegralInRange<size_t>(0, 3);
        for (size_t i = 0; i < extra && in_.remaining_bytes() > 0; ++i) {
            const std::string& key = pickKey();
            out[key] = value(nullptr, depth + 1);
        }
        return out;
    }

public:
    // A wide object: up to a few thousand generated keys around the template's members, made to
    // look alike (one base key with a counter, one byte changed, cut short, lengthened across the
    // eight-byte blocks the key hash reads, an embedded NUL, repeated outright) so that lookups meet
    // many near misses and repeated keys, and the member index grows through several sizes.
    JsonValue wide(const JsonValue& shape, int depth) {
        JsonValue out(JsonValue::objectValue);
        if (depth > kMaxBuildDepth) return out;
        const std::vector<std::string> names = shape.memberNames();
        const size_t n = in_.ConsumeBool() ? in_.ConsumeIntegralInRange<size_t>(0, 40)
                                           : in_.ConsumeIntegralInRange<size_t>(0, 3000);
        const std::string base = !names.empty() && in_.ConsumeBool()
                                     ? names[in_.ConsumeIntegralInRange<size_t>(0, names.size() - 1)]
                                     : pickKey();
        for (size_t i = 0; i < n; ++i) {
            if (!names.empty() && in_.remaining_bytes() > 0 && in_.ConsumeIntegralInRange<int>(0, 15) == 0) {
                // One of the template's own members, kept or with another value.
                const std::string& name = names[in_.ConsumeIntegralInRange<size_t>(0, names.size() - 1)];
                out[name] = in_.ConsumeBool() ? shape[name] : value(&shape[name], depth + 1);
                continue;
            }
            out[lookalike(base, i)] = JsonValue(Value(static_cast<int32_t>(i)));
        }
        return out;
    }
private:
    std::string lookalike(const std::string& base, size_t i) {
        const int kind = in_.remaining_bytes() > 0 ? in_.ConsumeIntegralInRange<int>(0, 6) : static_cast<int>(i % 7);
        std::string key = base;
        switch (kind) {
            case 0: return key + std::to_string(i);
            case 1:
                if (!key.empty()) key[i % key.size()] = static_cast<char>(key[i % key.size()] + 1 + (i >> 4) % 7);
                return key;
            case 2: return key.substr(0, i % (key.size() + 1));
            case 3: return key + std::string(i % 17, key.empty() ? 'x' : key.back());
            case 4: return key + std::string(1, '\0') + std::to_string(i);
            case 5: return std::to_string(i) + key;
            default: return key;  // the same key again: the later value replaces the earlier
        }
    }

    // A deep nesting under one key: objects, single-element arrays or both at each level.
    JsonValue chain(int depth) {
        if (depth > kMaxBuildDepth) return JsonValue(Value(1));
        const std::string key = pickKey();
        const int wrap = in_.ConsumeIntegralInRange<int>(0, 2);
        // Up to 10,000 values deep, ten times what the text reader builds. Much deeper values
        // overflow the sanitized stack in JsonValue's recursive copy and comparison.
        const int most = wrap == 2 ? 5000 : 10000;
        const int levels = in_.ConsumeBool() ? in_.ConsumeIntegralInRange<int>(0, 130)
                                             : in_.ConsumeIntegralInRange<int>(0, most);
        JsonValue node = value(nullptr, depth + kMaxBuildDepth);
        for (int i = 0; i < levels; ++i) {
            if (wrap != 0) {
                JsonValue list(JsonValue::arrayValue);
                list.append(std::move(node));
                node = std::move(list);
            }
            if (wrap != 1) {
                JsonValue object(JsonValue::objectValue);
                object[key] = std::move(node);
                node = std::move(object);
            }
        }
        return node;
    }

    static constexpr int kMaxBuildDepth = 24;
    FuzzedDataProvider& in_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qvfuzz::QVPacket;
    qvfuzz::silenceLog();
    if (size < 3) return 0;
    const qvfuzz::TypeEntry& type = qvfuzz::pickType(data + 1);
    JsonValue json;
    if ((data[0] & 1) == 0) {
        if (!JsonValue::parse(std::string(reinterpret_cast<const char*>(data + 3), size - 3), json)) return 0;
    } else {
        FuzzedDataProvider in(data + 3, size - 3);
        Builder builder(in);
        const JsonValue& own = vocabulary().templates[&type - &qvfuzz::types()[0]];
        if ((data[0] & 3) == 3 && own.type() == JsonValue::objectValue) {
            // A wide object of the type's own members among generated keys reads as the object of
            // its own members alone: the other keys are no fields, and lookups find each member.
            json = builder.wide(own, 0);
            JsonValue narrow(JsonValue::objectValue);
            for (const std::string& name : own.memberNames())
                if (json.isMember(name)) narrow[name] = json[name];
            qvfuzz::Packet fromWide(type);
            qvfuzz::Packet fromNarrow(type);
            const bool wideOk = QVPacket::parseFromJson(json, fromWide.get(), false);
            if (wideOk != QVPacket::parseFromJson(narrow, fromNarrow.get(), false))
                qvfuzz::fail(type, "a wide object reads otherwise than its own members", narrow.toString());
            if (wideOk && QVPacket::serializeAsJson(*fromWide).toString() != QVPacket::serializeAsJson(*fromNarrow).toString())
                qvfuzz::fail(type, "a wide object reads other values than its own members", narrow.toString());
        } else {
            json = in.ConsumeBool() ? builder.value(&own, 0) : builder.value(nullptr, 0);
        }
    }

    qvfuzz::Packet packet(type);
    if (!QVPacket::parseFromJson(json, packet.get(), false)) return 0;
    // It writes the wire form whole, which reads back to the same bytes.
    qvfuzz::checkWireRoundTrip(type, *packet);
    const JsonValue first = QVPacket::serializeAsJson(*packet);
    if (first.isNull()) qvfuzz::fail(type, "a structure read from JSON writes no JSON", json.toString());
    const std::string firstText = first.toString();

    qvfuzz::Packet again(type);
    if (!QVPacket::parseFromJson(first, again.get(), false))
        qvfuzz::fail(type, "its own JSON does not read", firstText);
    const JsonValue second = QVPacket::serializeAsJson(*again);
    const std::string secondText = second.toString();
    if (secondText != firstText) qvfuzz::fail(type, "the JSON read back differs", firstText + "\n" + secondText);
    if (firstText.find("null") == std::string::npos && !(first == second))
        qvfuzz::fail(type, "the JSON read back compares unequal", firstText);
    if (QVPacket::serializeAsString(*packet) != QVPacket::serializeAsString(*again))
        qvfuzz::fail(type, "the JSON read back gives other bytes", firstText);

    // The compact text reads back as the same JSON.
    JsonValue reread;
    if (!JsonValue::parse(firstText, reread)) qvfuzz::fail(type, "its JSON text does not parse", firstText);
    if (reread.toString() != firstText) qvfuzz::fail(type, "its JSON text reads back as other JSON", firstText);
    return 0;
}
