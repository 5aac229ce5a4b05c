#include "Base/JsonValue.h"

#include <algorithm>

#include <atomic>
#include <chrono>
#include <random>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/internal/itoa.h>
#include <rapidjson/reader.h>

#include "Base/Base64.h"
#include "DecimalText.h"
#include "ValueAccess.h"

namespace Public {
namespace Base {

namespace {

constexpr size_t kNotFound = static_cast<size_t>(-1);
// Objects with at least this many members get a hash index; smaller ones are scanned.
constexpr size_t kIndexedSize = 16;

using Array = std::vector<JsonValue>;

constexpr uint8_t kPlainText = 1;

// A member key in 16 bytes: up to 15 bytes in place (the last byte holds 15 - length, so it is
// 0 for a key of 15), longer keys on the heap (the last byte is then kOnHeap).
class Key {
public:
    Key(const char* k, size_t len) {
        if (len <= kInPlace) {
            if (len != 0) memcpy(u_.in, k, len);
            u_.in[kInPlace] = static_cast<char>(kInPlace - len);
        } else {
            if (len > UINT32_MAX) throw std::length_error("JSON member key too long");
            char* p = new char[len];
            memcpy(p, k, len);
            u_.heap.ptr = p;
            u_.heap.len = len;
            u_.in[kInPlace] = kOnHeap;
        }
    }
    Key(const Key& o) : Key(o.data(), o.size()) {}
    Key(Key&& o) noexcept : u_(o.u_) { o.u_.in[kInPlace] = static_cast<char>(kInPlace); }
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (onHeap()) delete[] u_.heap.ptr;
    }
    const char* data() const { return onHeap() ? u_.heap.ptr : u_.in; }
    size_t size() const { return onHeap() ? u_.heap.len : kInPlace - static_cast<size_t>(u_.in[kInPlace]); }
    std::string text() const { return std::string(data(), size()); }

private:
    static constexpr size_t kInPlace = 15;
    static constexpr char kOnHeap = 127;
    bool onHeap() const { return u_.in[kInPlace] == kOnHeap; }
    union U {
        char in[16];
        struct {
            char* ptr;
            uint32_t len;  // keys are read from texts of at most 4 GiB
        } heap;
    } u_;
};
static_assert(sizeof(Key) == 16, "a key takes 16 bytes");

struct Member {
    Key key;
    JsonValue value;

    Member(const char* k, size_t len) : key(k, len) {}
};

// Member keys come from the text being read, so they may be chosen to collide: the index hashes
// them with SipHash-1-3 under a key drawn once per process, which no text can aim at.
struct HashKey {
    uint64_t k0, k1;
};
const HashKey& processHashKey() {
    static const HashKey key = [] {
        std::random_device device;
        HashKey k;
        k.k0 = (static_cast<uint64_t>(device()) << 32) ^ device();
        k.k1 = (static_cast<uint64_t>(device()) << 32) ^ device();
        // Also differs between processes where the device is deterministic.
        k.k0 ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        k.k1 ^= reinterpret_cast<uintptr_t>(&device);
        return k;
    }();
    return key;
}

inline uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
inline void sipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
    v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
    v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
}

uint64_t hashKey(const char* k, size_t len) {
    const HashKey& key = processHashKey();
    uint64_t v0 = key.k0 ^ 0x736f6d6570736575ull, v1 = key.k1 ^ 0x646f72616e646f6dull;
    uint64_t v2 = key.k0 ^ 0x6c7967656e657261ull, v3 = key.k1 ^ 0x7465646279746573ull;
    const size_t whole = len & ~size_t(7);
    for (size_t i = 0; i < whole; i += 8) {
        uint64_t m;
        memcpy(&m, k + i, 8);  // little endian
        v3 ^= m;
        sipRound(v0, v1, v2, v3);
        v0 ^= m;
    }
    uint64_t last = static_cast<uint64_t>(len) << 56;
    for (size_t i = whole; i < len; ++i) last |= static_cast<uint64_t>(static_cast<unsigned char>(k[i])) << (8 * (i - whole));
    v3 ^= last;
    sipRound(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xff;
    sipRound(v0, v1, v2, v3);
    sipRound(v0, v1, v2, v3);
    sipRound(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

inline bool sameKey(const Key& key, const char* k, size_t len) {
    return key.size() == len && (len == 0 || (key.data()[0] == k[0] && memcmp(key.data(), k, len) == 0));
}

// Members in insertion order. `next` is the member after the last one found: lookups that follow
// the insertion order hit it at the first compare. Objects of kIndexedSize members or more also
// keep an open-addressing index: each slot holds the key's hash (high half) and the member's
// position + 1 (low half; 0 marks an empty slot).
struct Object {
    std::vector<Member> members;
    uint64_t* slots = nullptr;
    uint32_t mask = 0;  // slot count - 1 while indexed
    mutable std::atomic<uint32_t> next{0};

    Object() = default;
    Object(const Object& other) : members(other.members), mask(other.mask) {
        if (other.slots != nullptr) {
            slots = new uint64_t[static_cast<size_t>(mask) + 1];
            memcpy(slots, other.slots, (static_cast<size_t>(mask) + 1) * sizeof(uint64_t));
        }
    }
    Object(Object&& other) noexcept
        : members(std::move(other.members)), slots(other.slots), mask(other.mask),
          next(other.next.load(std::memory_order_relaxed)) {
        other.slots = nullptr;
        other.mask = 0;
        other.members.clear();
    }
    Object& operator=(const Object&) = delete;
    ~Object() { delete[] slots; }

    // Position of the member under the key, kNotFound when missing. `hashOut` receives the key's
    // hash whenever the index was probed.
    size_t find(const char* k, size_t len, uint64_t* hashOut = nullptr) const {
        const size_t n = members.size();
        if (n == 0) return kNotFound;
        size_t hint = next.load(std::memory_order_relaxed);
        if (hint >= n) hint = 0;
        if (sameKey(members[hint].key, k, len)) return hit(hint);
        if (slots != nullptr) {
            const uint64_t hash = hashKey(k, len);
            if (hashOut != nullptr) *hashOut = hash;
            for (size_t pos = hash & mask;; pos = (pos + 1) & mask) {
                const uint64_t slot = slots[pos];
                if (slot == 0) return kNotFound;
                if (static_cast<uint32_t>(slot >> 32) == static_cast<uint32_t>(hash >> 32)) {
                    const size_t i = static_cast<uint32_t>(slot) - 1;
                    if (sameKey(members[i].key, k, len)) return hit(i);
                }
            }
        }
        for (size_t i = 0; i < n; ++i)
            if (i != hint && sameKey(members[i].key, k, len)) return hit(i);
        return kNotFound;
    }

    size_t hit(size_t i) const {
        next.store(static_cast<uint32_t>(i + 1), std::memory_order_relaxed);
        return i;
    }

    void place(uint64_t hash, size_t i) {
        size_t pos = hash & mask;
        while (slots[pos] != 0) pos = (pos + 1) & mask;
        slots[pos] = (hash & 0xFFFFFFFF00000000ull) | static_cast<uint64_t>(i + 1);
    }
    // The old index stays whole until the new one has its room.
    void rebuild(size_t n) {
        size_t count = 16;
        while (count < n * 3) count *= 2;  // at most half full until the next rebuild
        uint64_t* fresh = new uint64_t[count]();
        delete[] slots;
        slots = fresh;
        mask = static_cast<uint32_t>(count - 1);
        for (size_t i = 0; i < n; ++i) place(hashKey(members[i].key.data(), members[i].key.size()), i);
    }

    // The member under the key, created (null) when missing.
    JsonValue& at(const char* k, size_t len) {
        uint64_t hash = 0;
        const size_t i = find(k, len, &hash);
        if (i != kNotFound) return members[i].value;
        return append(k, len, hash);
    }

    // The null member that receives a parsed value; a repeated key keeps its first position and
    // takes the later value.
    JsonValue& slotFor(const char* k, size_t len) {
        uint64_t hash = 0;
        const size_t i = find(k, len, &hash);
        if (i != kNotFound) {
            members[i].value = JsonValue();
            return members[i].value;
        }
        return append(k, len, hash);
    }

    // A new null member under the key (whose hash `find` gave when the index exists), indexed. When
    // there is no room for it, or for its index, the object stays as it was.
    JsonValue& append(const char* k, size_t len, uint64_t hash) {
        members.emplace_back(k, len);
        try {
            added(hash);
        } catch (...) {
            members.pop_back();
            throw;
        }
        return members.back().value;
    }

    // Indexes the member just appended and points the hint past it.
    void added(uint64_t hash) {
        const size_t n = members.size();
        if (slots == nullptr) {
            if (n >= kIndexedSize) rebuild(n);
        } else if (n * 2 > static_cast<size_t>(mask) + 1) {
            rebuild(n);
        } else {
            place(hash, n - 1);
        }
        next.store(static_cast<uint32_t>(n), std::memory_order_relaxed);
    }
};

static_assert(sizeof(Value) <= 40 && alignof(Value) <= 8, "a Value must fit the storage of a JsonValue");
static_assert(sizeof(Array) <= 40 && alignof(Array) <= 8, "an array must fit the storage of a JsonValue");
static_assert(sizeof(Object) <= 40 && alignof(Object) <= 8, "an object must fit the storage of a JsonValue");

const JsonValue& nullJson() {
    static const JsonValue null;
    return null;
}

}  // namespace

struct JsonAccess {
    static Value& scalar(JsonValue& v) { return *std::launder(reinterpret_cast<Value*>(v.storage_)); }
    static const Value& scalar(const JsonValue& v) {
        return *std::launder(reinterpret_cast<const Value*>(v.storage_));
    }
    static Array& array(JsonValue& v) { return *std::launder(reinterpret_cast<Array*>(v.storage_)); }
    static const Array& array(const JsonValue& v) { return *std::launder(reinterpret_cast<const Array*>(v.storage_)); }
    static Object& object(JsonValue& v) { return *std::launder(reinterpret_cast<Object*>(v.storage_)); }
    static const Object& object(const JsonValue& v) {
        return *std::launder(reinterpret_cast<const Object*>(v.storage_));
    }
    static bool holdsScalar(const JsonValue& v) { return v.holdsScalar(); }

    static bool holdsChildren(const JsonValue& v) {
        return (v.type_ == JsonValue::arrayValue && !array(v).empty()) ||
               (v.type_ == JsonValue::objectValue && !object(v).members.empty());
    }
    template <class Visit>
    static void forEachChild(JsonValue& v, Visit visit) {
        if (v.type_ == JsonValue::arrayValue)
            for (JsonValue& e : array(v)) visit(e);
        else if (v.type_ == JsonValue::objectValue)
            for (Member& m : object(v).members) visit(m.value);
    }

    // Destroys a tree without a stack frame per level: the first levels by recursion, deeper
    // arrays and objects through a list on the heap, each emptied of its containers before it goes.
    static constexpr int kRecursiveReleaseDepth = 32;
    static void releaseTree(JsonValue& v, int depth) noexcept {
        if (holdsChildren(v)) {
            if (depth >= kRecursiveReleaseDepth) {
                releaseIteratively(v);
                return;
            }
            forEachChild(v, [depth](JsonValue& child) {
                if (holdsChildren(child)) releaseTree(child, depth + 1);
            });
        }
        destroy(v);
    }
    static void releaseIteratively(JsonValue& root) noexcept {
        std::vector<JsonValue> pending;
        JsonValue item;
        try {
            pending.emplace_back();
            relocate(pending.back(), root);
            while (!pending.empty()) {
                relocate(item, pending.back());
                pending.pop_back();
                forEachChild(item, [&pending](JsonValue& child) {
                    if (!holdsChildren(child)) return;
                    pending.emplace_back();
                    relocate(pending.back(), child);
                });
                destroy(item);
            }
        } catch (const std::bad_alloc&) {
            // No room for the list: what is left goes without it.
            releaseInPlace(root);
            releaseInPlace(item);
            for (JsonValue& v : pending) releaseInPlace(v);
        }
    }

    // Destroys the children of a tree without allocating: each time, from the top down the last
    // children to a container of leaves, which is emptied. Time in proportion to the containers
    // times the depth; only for when there is no memory for the list above.
    static void releaseInPlace(JsonValue& root) noexcept {
        while (holdsChildren(root)) {
            JsonValue* node = &root;
            while (JsonValue* next = lastParent(*node)) node = next;
        }
    }
    // Destroys the trailing children of a container that hold no children; gives the last child
    // then left (one that holds children), or null when none is left.
    static JsonValue* lastParent(JsonValue& v) noexcept {
        if (v.type_ == JsonValue::arrayValue) {
            Array& a = array(v);
            while (!a.empty() && !holdsChildren(a.back())) a.pop_back();
            return a.empty() ? nullptr : &a.back();
        }
        auto& members = object(v).members;
        while (!members.empty() && !holdsChildren(members.back().value)) members.pop_back();
        return members.empty() ? nullptr : &members.back().value;
    }

    static void destroy(JsonValue& v) {
        v.flags_ = 0;
        if (v.holdsScalar())
            scalar(v).~Value();
        else if (v.type_ == JsonValue::arrayValue)
            array(v).~Array();
        else if (v.type_ == JsonValue::objectValue)
            object(v).~Object();
        v.type_ = JsonValue::nullValue;
    }

    // Moves the contents of `from` into `to`, which holds nothing; `from` is left null.
    static void relocate(JsonValue& to, JsonValue& from) noexcept {
        to.type_ = from.type_;
        to.flags_ = from.flags_;
        if (from.holdsScalar())
            new (to.storage_) Value(std::move(scalar(from)));
        else if (from.type_ == JsonValue::arrayValue)
            new (to.storage_) Array(std::move(array(from)));
        else if (from.type_ == JsonValue::objectValue)
            new (to.storage_) Object(std::move(object(from)));
        destroy(from);
    }

    static void becomeObject(JsonValue& v) {
        if (v.type_ == JsonValue::objectValue) return;
        destroy(v);
        new (v.storage_) Object();
        v.type_ = JsonValue::objectValue;
    }
    static void becomeArray(JsonValue& v) {
        if (v.type_ == JsonValue::arrayValue) return;
        destroy(v);
        new (v.storage_) Array();
        v.type_ = JsonValue::arrayValue;
    }

    static JsonValue& appendTo(JsonValue& v, JsonValue&& element) {
        becomeArray(v);
        Array& a = array(v);
        a.push_back(std::move(element));
        return a.back();
    }

    static JsonValue::ValueType typeOf(const Value& scalar) {
        switch (scalar.type()) {
            case Value::Type_String: return JsonValue::stringValue;
            case Value::Type_Int: return JsonValue::intValue;
            case Value::Type_Uint: return JsonValue::uintValue;
            case Value::Type_Double: return JsonValue::realValue;
            case Value::Type_Bool: return JsonValue::booleanValue;
            default: return JsonValue::nullValue;
        }
    }
    // Builds the scalar in `v`, which holds nothing.
    template <class... Args>
    static void emplaceScalar(JsonValue& v, JsonValue::ValueType type, Args&&... args) {
        new (v.storage_) Value(std::forward<Args>(args)...);
        v.type_ = type;
    }
    static void setScalar(JsonValue& v, Value&& scalar) {
        v.type_ = typeOf(scalar);
        if (v.type_ != JsonValue::nullValue) new (v.storage_) Value(std::move(scalar));
    }

    static bool equal(const JsonValue& a, const JsonValue& b);

    // About the length of the text, with `indent` spaces a level (0: compact): exact but for
    // escapes and the digits of doubles.
    static size_t textSize(const JsonValue& v, size_t indent, int depth);

    // Appends the text of `v` to `out`, with `indent` spaces a level (0: compact). False, with the
    // text unfinished, on arrays and objects nested deeper than kMaxDepth.
    template <class Out>
    static bool write(Out& out, const JsonValue& v, size_t indent, int depth);
    // The whole text; empty past kMaxDepth or when there is no memory for it. The indent is a
    // constant of each writer, so that the writing code is made for it.
    template <size_t indent>
    static std::string text(const JsonValue& v) noexcept;

    static bool parse(const std::string& text, JsonValue& out);
};

JsonValue::JsonValue(ValueType type) : type_(nullValue), flags_(0) {
    switch (type) {
        case intValue: JsonAccess::setScalar(*this, Value(static_cast<int64_t>(0))); break;
        case uintValue: JsonAccess::setScalar(*this, Value(static_cast<uint64_t>(0))); break;
        case realValue: JsonAccess::setScalar(*this, Value(0.0)); break;
        case stringValue: JsonAccess::setScalar(*this, Value(std::string())); break;
        case booleanValue: JsonAccess::setScalar(*this, Value(false)); break;
        case arrayValue: JsonAccess::becomeArray(*this); break;
        case objectValue: JsonAccess::becomeObject(*this); break;
        default: break;
    }
}

JsonValue::JsonValue(const Value& value) : type_(nullValue), flags_(0) { JsonAccess::setScalar(*this, Value(value)); }
JsonValue::JsonValue(Value&& value) noexcept : type_(nullValue), flags_(0) { JsonAccess::setScalar(*this, std::move(value)); }

JsonValue::JsonValue(const JsonValue& other) : type_(other.type_), flags_(other.flags_) {
    if (other.holdsScalar())
        new (storage_) Value(JsonAccess::scalar(other));
    else if (type_ == arrayValue)
        new (storage_) Array(JsonAccess::array(other));
    else if (type_ == objectValue)
        new (storage_) Object(JsonAccess::object(other));
}

JsonValue::JsonValue(JsonValue&& other) noexcept : type_(nullValue), flags_(0) { JsonAccess::relocate(*this, other); }

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this == &other) return *this;
    if (holdsScalar() && other.holdsScalar()) {
        JsonAccess::scalar(*this) = JsonAccess::scalar(other);
        type_ = other.type_;
        flags_ = other.flags_;
        return *this;
    }
    JsonValue copy(other);  // `other` may live inside this value
    JsonAccess::destroy(*this);
    JsonAccess::relocate(*this, copy);
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this == &other) return *this;
    if (type_ != arrayValue && type_ != objectValue) {  // holds no other value
        JsonAccess::destroy(*this);
        JsonAccess::relocate(*this, other);
        return *this;
    }
    JsonValue taken(std::move(other));  // `other` may live inside this value
    JsonAccess::destroy(*this);
    JsonAccess::relocate(*this, taken);
    return *this;
}

JsonValue JsonValue::base64Text(const void* bytes, size_t size) {
    JsonValue v(Value(Base64::encode(bytes, size)));
    v.flags_ = kPlainText;
    return v;
}

void JsonValue::reserve(size_t count) {
    if (type_ == arrayValue)
        JsonAccess::array(*this).reserve(count);
    else if (type_ == objectValue)
        JsonAccess::object(*this).members.reserve(count);
}

void JsonValue::release() noexcept { JsonAccess::releaseTree(*this, 0); }

const Value* JsonValue::emptyScalar() {
    static const Value empty;
    return &empty;
}

size_t JsonValue::size() const {
    if (type_ == arrayValue) return JsonAccess::array(*this).size();
    if (type_ == objectValue) return JsonAccess::object(*this).members.size();
    return 0;
}

JsonValue& JsonValue::operator[](const std::string& key) {
    JsonAccess::becomeObject(*this);
    return JsonAccess::object(*this).at(key.data(), key.size());
}

JsonValue& JsonValue::operator[](const char* key) {
    if (key == nullptr) key = "";
    JsonAccess::becomeObject(*this);
    return JsonAccess::object(*this).at(key, strlen(key));
}

const JsonValue& JsonValue::operator[](const std::string& key) const {
    if (type_ != objectValue) return nullJson();
    const Object& o = JsonAccess::object(*this);
    const size_t i = o.find(key.data(), key.size());
    return i == kNotFound ? nullJson() : o.members[i].value;
}

const JsonValue& JsonValue::operator[](const char* key) const {
    if (type_ != objectValue || key == nullptr) return nullJson();
    const Object& o = JsonAccess::object(*this);
    const size_t i = o.find(key, strlen(key));
    return i == kNotFound ? nullJson() : o.members[i].value;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    if (type_ != arrayValue) return nullJson();
    const Array& a = JsonAccess::array(*this);
    return index < a.size() ? a[index] : nullJson();
}

JsonValue& JsonValue::append(const JsonValue& value) {
    JsonValue copy(value);  // `value` may live inside this array
    return JsonAccess::appendTo(*this, std::move(copy));
}

JsonValue& JsonValue::append(JsonValue&& value) {
    JsonValue taken(std::move(value));
    return JsonAccess::appendTo(*this, std::move(taken));
}

bool JsonValue::isMember(const std::string& key) const {
    return type_ == objectValue && JsonAccess::object(*this).find(key.data(), key.size()) != kNotFound;
}

std::vector<std::string> JsonValue::memberNames() const {
    std::vector<std::string> names;
    if (type_ != objectValue) return names;
    const Object& o = JsonAccess::object(*this);
    names.reserve(o.members.size());
    for (const Member& m : o.members) names.push_back(m.key.text());
    return names;
}

bool JsonAccess::equal(const JsonValue& a, const JsonValue& b) {
    const int ta = a.type_, tb = b.type_;
    const bool aInt = ta == JsonValue::intValue || ta == JsonValue::uintValue;
    const bool bInt = tb == JsonValue::intValue || tb == JsonValue::uintValue;
    if (aInt && bInt) {
        const Value& x = scalar(a);
        const Value& y = scalar(b);
        if (ta == tb)
            return ta == JsonValue::intValue ? ValueAccess::int64(x) == ValueAccess::int64(y)
                                             : ValueAccess::uint64(x) == ValueAccess::uint64(y);
        // One signed, one unsigned: equal only when the signed one is not negative.
        const int64_t s = ta == JsonValue::intValue ? ValueAccess::int64(x) : ValueAccess::int64(y);
        const uint64_t u = ta == JsonValue::uintValue ? ValueAccess::uint64(x) : ValueAccess::uint64(y);
        return s >= 0 && static_cast<uint64_t>(s) == u;
    }
    if (ta != tb) return false;
    switch (ta) {
        case JsonValue::nullValue: return true;
        case JsonValue::realValue: return ValueAccess::real(scalar(a)) == ValueAccess::real(scalar(b));
        case JsonValue::booleanValue: return ValueAccess::flag(scalar(a)) == ValueAccess::flag(scalar(b));
        case JsonValue::stringValue: return ValueAccess::text(scalar(a)) == ValueAccess::text(scalar(b));
        case JsonValue::arrayValue: {
            const Array& x = array(a);
            const Array& y = array(b);
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!equal(x[i], y[i])) return false;
            return true;
        }
        case JsonValue::objectValue: {
            const Object& x = object(a);
            const Object& y = object(b);
            if (x.members.size() != y.members.size()) return false;
            for (const Member& m : x.members) {
                const size_t i = y.find(m.key.data(), m.key.size());
                if (i == kNotFound || !equal(m.value, y.members[i].value)) return false;
            }
            return true;
        }
        default: return false;
    }
}

bool JsonValue::operator==(const JsonValue& other) const { return JsonAccess::equal(*this, other); }

// ---- text ----------------------------------------------------------------------------------------

namespace {
size_t decimalDigits(uint64_t u) {
    size_t n = 1;
    for (; u >= 10; u /= 10) ++n;
    return n;
}
}  // namespace

size_t JsonAccess::textSize(const JsonValue& v, size_t indent, int depth) {
    switch (v.type_) {
        case JsonValue::intValue: {
            const int64_t i = ValueAccess::int64(scalar(v));
            return i < 0 ? 1 + decimalDigits(0 - static_cast<uint64_t>(i)) : decimalDigits(static_cast<uint64_t>(i));
        }
        case JsonValue::uintValue: return decimalDigits(ValueAccess::uint64(scalar(v)));
        case JsonValue::realValue: return 24;
        case JsonValue::stringValue: return ValueAccess::text(scalar(v)).size() + 2;
        case JsonValue::booleanValue: return 5;
        case JsonValue::arrayValue:
        case JsonValue::objectValue: {
            if (depth >= JsonValue::kMaxDepth) return 0;
            // Brackets, and per child its separator, line break and indentation; the closing
            // bracket gets its own line.
            const size_t line = indent == 0 ? 0 : 1 + indent * static_cast<size_t>(depth + 1);
            size_t n = 2 + (indent == 0 ? 0 : 1 + indent * static_cast<size_t>(depth));
            if (v.type_ == JsonValue::arrayValue) {
                for (const JsonValue& e : array(v)) n += 1 + line + textSize(e, indent, depth + 1);
            } else {
                for (const Member& m : object(v).members)
                    n += 1 + line + m.key.size() + 3 + (indent == 0 ? 0 : 1) + textSize(m.value, indent, depth + 1);
            }
            return n;
        }
        default: return 4;
    }
}

namespace {

// True when the text needs no escape: no byte below 0x20, no quote and no backslash. Eight bytes
// at a time: a word has a byte below n when (w - n * ones) & ~w & highs is not zero.
inline bool plainJsonText(const char* s, size_t n) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, s + i, sizeof w);
        const uint64_t quote = w ^ (ones * '"');
        const uint64_t backslash = w ^ (ones * '\\');
        if ((((w - ones * 0x20) & ~w) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) & highs)
            return false;
    }
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == '"' || c == '\\') return false;
    }
    return true;
}

// The text being written, straight into the string that is returned: `used` bytes of it are
// written, the rest is room.
struct TextOut {
    std::string text;
    size_t used = 0;

    explicit TextOut(size_t expected) { text.resize(std::max<size_t>(expected, 16)); }
    char* push(size_t n) {
        if (text.size() - used < n) text.resize(std::max(text.size() * 2, used + n));
        char* p = &text[used];
        used += n;
        return p;
    }
    void Put(char c) {
        if (used == text.size()) text.resize(text.size() * 2);
        text[used++] = c;
    }
    // A text much shorter than its room is copied out rather than keep the room.
    std::string take() {
        if (text.size() - used > used) return std::string(text.data(), used);
        text.resize(used);
        return std::move(text);
    }
};

void putChars(TextOut& out, const char* s, size_t n) { memcpy(out.push(n), s, n); }

// A line break and the indentation of `level`; nothing in compact text.
inline void lineBreak(TextOut& out, size_t indent, int level) {
    if (indent == 0) return;
    const size_t n = indent * static_cast<size_t>(level);
    char* p = out.push(1 + n);
    *p = '\n';
    memset(p + 1, ' ', n);
}

// A quoted text: copied whole when it needs no escape, else with quotes, backslashes and bytes
// below 0x20 escaped (short forms where JSON has them, else \u00XX); other bytes as they are.
void quotedText(TextOut& out, const char* s, size_t n, bool plain) {
    if (plain || plainJsonText(s, n)) {
        char* p = out.push(n + 2);
        p[0] = '"';
        if (n != 0) memcpy(p + 1, s, n);
        p[n + 1] = '"';
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    out.Put('"');
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        putChars(out, s + run, i - run);
        run = i + 1;
        char* p;
        switch (c) {
            case '"': p = out.push(2), p[0] = '\\', p[1] = '"'; break;
            case '\\': p = out.push(2), p[0] = '\\', p[1] = '\\'; break;
            case '\b': p = out.push(2), p[0] = '\\', p[1] = 'b'; break;
            case '\f': p = out.push(2), p[0] = '\\', p[1] = 'f'; break;
            case '\n': p = out.push(2), p[0] = '\\', p[1] = 'n'; break;
            case '\r': p = out.push(2), p[0] = '\\', p[1] = 'r'; break;
            case '\t': p = out.push(2), p[0] = '\\', p[1] = 't'; break;
            default:
                p = out.push(6);
                memcpy(p, "\\u00", 4);
                p[4] = kHex[c >> 4];
                p[5] = kHex[c & 0xF];
        }
    }
    putChars(out, s + run, n - run);
    out.Put('"');
}

}  // namespace

// The layout is that of rapidjson's writers: compact, or a line per element and member with
// "key": value, empty arrays and objects as [] and {}. Doubles in their shortest form, the
// non-finite ones as null.
template <class Out>
bool JsonAccess::write(Out& out, const JsonValue& v, size_t indent, int depth) {
    char digits[32];
    switch (v.type_) {
        case JsonValue::intValue:
            putChars(out, digits, rapidjson::internal::i64toa(ValueAccess::int64(scalar(v)), digits) - digits);
            break;
        case JsonValue::uintValue:
            putChars(out, digits, rapidjson::internal::u64toa(ValueAccess::uint64(scalar(v)), digits) - digits);
            break;
        case JsonValue::realValue: {
            const double d = ValueAccess::real(scalar(v));
            if (std::isfinite(d))
                putChars(out, digits, rapidjson::internal::dtoa(d, digits) - digits);
            else
                putChars(out, "null", 4);
            break;
        }
        case JsonValue::stringValue: {
            const std::string& s = ValueAccess::text(scalar(v));
            quotedText(out, s.data(), s.size(), (v.flags_ & kPlainText) != 0);
            break;
        }
        case JsonValue::booleanValue:
            if (ValueAccess::flag(scalar(v)))
                putChars(out, "true", 4);
            else
                putChars(out, "false", 5);
            break;
        case JsonValue::arrayValue: {
            if (depth >= JsonValue::kMaxDepth) return false;
            const Array& a = array(v);
            out.Put('[');
            for (size_t i = 0; i < a.size(); ++i) {
                if (i != 0) out.Put(',');
                lineBreak(out, indent, depth + 1);
                if (!write(out, a[i], indent, depth + 1)) return false;
            }
            if (!a.empty()) lineBreak(out, indent, depth);
            out.Put(']');
            break;
        }
        case JsonValue::objectValue: {
            if (depth >= JsonValue::kMaxDepth) return false;
            const auto& members = object(v).members;
            out.Put('{');
            for (size_t i = 0; i < members.size(); ++i) {
                if (i != 0) out.Put(',');
                lineBreak(out, indent, depth + 1);
                const Member& m = members[i];
                quotedText(out, m.key.data(), m.key.size(), false);
                if (indent == 0)
                    out.Put(':');
                else
                    putChars(out, ": ", 2);
                if (!write(out, m.value, indent, depth + 1)) return false;
            }
            if (!members.empty()) lineBreak(out, indent, depth);
            out.Put('}');
            break;
        }
        default: putChars(out, "null", 4); break;
    }
    return true;
}

template <size_t indent>
std::string JsonAccess::text(const JsonValue& v) noexcept {
    try {
        TextOut out(textSize(v, indent, 0));
        if (!write(out, v, indent, 0)) return std::string();
        return out.take();
    } catch (const std::exception&) {
        return std::string();  // no room for the text
    }
}

std::string JsonValue::toString() const noexcept { return JsonAccess::text<0>(*this); }

std::string JsonValue::toStyledString() const noexcept { return JsonAccess::text<4>(*this); }

SharedBuffer JsonValue::toStyledString(WriteStyle style) const noexcept {
    const std::string text = style == WriteStyle_Compact ? toString() : toStyledString();
    try {
        return SharedBuffer(text);
    } catch (const std::exception&) {
        return SharedBuffer();
    }
}

namespace {

// Builds the value tree from the reader's events, each value in its final place. `open` holds the
// arrays and objects not yet closed; each is the last element or member of the one below it, so
// adding to the innermost never moves the others. A key creates its (null) member at once; the
// value that follows is stored into it.
struct TreeBuilder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
    JsonValue root;
    std::vector<JsonValue*> open;
    JsonValue* member = nullptr;  // the member created for the last key read
    bool hasRoot = false;

    // The null value that receives the next value read.
    JsonValue& slot() {
        if (open.empty()) {
            hasRoot = true;
            return root;
        }
        JsonValue& parent = *open.back();
        if (parent.type() == JsonValue::arrayValue) {
            Array& a = JsonAccess::array(parent);
            a.emplace_back();
            return a.back();
        }
        return *member;
    }

    bool Null() {
        slot();
        return true;
    }
    bool Bool(bool b) {
        JsonAccess::emplaceScalar(slot(), JsonValue::booleanValue, b);
        return true;
    }
    bool Int(int i) { return Int64(i); }
    bool Uint(unsigned u) { return Int64(static_cast<int64_t>(u)); }
    bool Int64(int64_t i) {
        JsonAccess::emplaceScalar(slot(), JsonValue::intValue, i);
        return true;
    }
    bool Uint64(uint64_t u) {
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Int64(static_cast<int64_t>(u));
        JsonAccess::emplaceScalar(slot(), JsonValue::uintValue, u);
        return true;
    }
    bool Double(double d) {
        JsonAccess::emplaceScalar(slot(), JsonValue::realValue, d);
        return true;
    }
    // Numbers arrive as their text (the reader has checked the grammar) and are converted here,
    // exactly: integers as int64, else uint64, else like every other number as the nearest double.
    bool RawNumber(const char* s, rapidjson::SizeType len, bool) {
        const char* end = s + len;
        bool integral = true;
        for (const char* p = s; p < end; ++p)
            if (*p == '.' || *p == 'e' || *p == 'E') {
                integral = false;
                break;
            }
        if (integral) {
            if (*s == '-') {
                int64_t i = 0;
                const std::from_chars_result r = std::from_chars(s, end, i);
                if (r.ec == std::errc() && r.ptr == end) return Int64(i);
            } else {
                uint64_t u = 0;
                const std::from_chars_result r = std::from_chars(s, end, u);
                if (r.ec == std::errc() && r.ptr == end) return Uint64(u);
            }
        }
        double d = 0;
        const std::from_chars_result r = std::from_chars(s, end, d, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range) {
            if (decimalTooLarge(s, end)) return false;  // beyond every double
            d = *s == '-' ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != end) {
            return false;
        }
        return Double(d);
    }
    bool String(const char* s, rapidjson::SizeType len, bool) {
        JsonAccess::emplaceScalar(slot(), JsonValue::stringValue, std::string(s, len));
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType len, bool) {
        member = &JsonAccess::object(*open.back()).slotFor(s, len);
        return true;
    }
    bool start(bool object) {
        if (open.size() >= static_cast<size_t>(JsonValue::kMaxDepth)) return false;
        JsonValue& v = slot();
        if (object)
            JsonAccess::becomeObject(v);
        else
            JsonAccess::becomeArray(v);
        open.push_back(&v);
        return true;
    }
    bool StartObject() { return start(true); }
    bool StartArray() { return start(false); }
    bool EndObject(rapidjson::SizeType) {
        open.pop_back();
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        open.pop_back();
        return true;
    }
};

// The reader's working memory (its stack of open arrays and objects). As rapidjson's own allocator,
// but a failed allocation throws, as the tree's do, and fails the parse: rapidjson itself would go on
// through a null stack.
struct ReaderAllocator {
    [[maybe_unused]] static const bool kNeedFree = true;  // rapidjson's allocators declare it; the reader does not read it
    void* Malloc(size_t size) { return size != 0 ? checked(std::malloc(size)) : nullptr; }
    void* Realloc(void* p, size_t, size_t size) {
        if (size == 0) {
            std::free(p);
            return nullptr;
        }
        return checked(std::realloc(p, size));  // p stays valid when this throws
    }
    static void Free(void* p) { std::free(p); }

private:
    static void* checked(void* p) {
        if (p == nullptr) throw std::bad_alloc();
        return p;
    }
};
using Reader = rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, ReaderAllocator>;

}  // namespace

bool JsonAccess::parse(const std::string& text, JsonValue& out) {
    TreeBuilder builder;
    builder.open.reserve(16);
    Reader reader;
    // The reader decodes texts in place, in a copy of the input.
    std::string scratch(text);
    rapidjson::InsituStringStream input(&scratch[0]);
    const rapidjson::ParseResult ok = reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag |
                                                   rapidjson::kParseNumbersAsStringsFlag>(input, builder);
    // A NUL byte inside the text ends the reader's input early: such a text is not JSON.
    if (!ok || !builder.hasRoot || input.Tell() != text.size()) {
        out = JsonValue();
        return false;
    }
    out = std::move(builder.root);
    return true;
}

bool JsonValue::parse(const std::string& text, JsonValue& out) {
    try {
        return JsonAccess::parse(text, out);
    } catch (const std::exception&) {
        out = JsonValue();  // no room for the tree
        return false;
    }
}

}  // namespace Base
}  // namespace Public
