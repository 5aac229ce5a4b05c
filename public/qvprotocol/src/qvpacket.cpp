#include "qvprotocol/qvpacket.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "Base/BaseSystem.h"
#include "Base/Printer.h"
#include "qvpacketbasecpp.h"
#include "registry.h"

namespace Quorvel {
namespace Protocol {

namespace {

const char* const kSourceFile = "public/qvprotocol/src/qvpacket";

ObjectFiledCallbackMap* objectFiledCallbackMap = nullptr;
std::vector<TypeEntry>* registeredTypeList = nullptr;

// Open-addressing copy of the map, built once after registration, for the lookup of every call.
struct IndexSlot {
    uint64_t hash;
    QVPacketOBjectBase* handler;  // null marks an empty slot
};
IndexSlot noHandlers[1] = {};  // the index while none is built: every lookup ends at its empty slot
IndexSlot* handlerIndex = noHandlers;
size_t handlerIndexMask = 0;

size_t indexSlotOf(uint64_t hash, size_t mask) { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & mask; }

void buildHandlerIndex() {
    size_t count = 16;
    while (count < objectFiledCallbackMap->size() * 2) count *= 2;
    IndexSlot* index = new IndexSlot[count]();
    const size_t mask = count - 1;
    for (const auto& entry : *objectFiledCallbackMap) {
        size_t pos = indexSlotOf(entry.first, mask);
        while (index[pos].handler != nullptr) pos = (pos + 1) & mask;
        index[pos] = {entry.first, entry.second.get()};
    }
    handlerIndex = index;
    handlerIndexMask = mask;
}

void destroyPacketObjectMap() {
    if (handlerIndex != noHandlers) delete[] handlerIndex;
    handlerIndex = noHandlers;
    handlerIndexMask = 0;
    delete objectFiledCallbackMap;
    objectFiledCallbackMap = nullptr;
    delete registeredTypeList;
    registeredTypeList = nullptr;
}

void registerPacketObjects() {
    objectFiledCallbackMap = new ObjectFiledCallbackMap();
    registeredTypeList = new std::vector<TypeEntry>();
    try {
        registerAllModules(*objectFiledCallbackMap, *registeredTypeList);
        buildHandlerIndex();
    } catch (...) {
        destroyPacketObjectMap();
        throw;
    }
}

struct InitPacketRegistry {
    InitPacketRegistry() {
        registerPacketObjects();
        atexit(destroyPacketObjectMap);
    }
} initPacketRegistry;

// Inputs and encodings are limited to what the 32-bit signed counts of the streams can hold.
constexpr uint64_t kMaxSize = static_cast<uint64_t>(INT_MAX);

void logLine(Public::Base::LOG_Level level, const char* function, int line, const char* format,
             std::initializer_list<Public::Base::Value> values) {
    Public::Base::printer(level, kSourceFile, function, line, format, values);
}

// A log line is never why a call fails: one that finds no memory for its text is dropped.
template <class Write>
void logQuietly(Write write) {
    try {
        write();
    } catch (const std::exception&) {
    }
}

// The failure line of an entry point (`format` names it and holds the type name's placeholder), also
// when memory ran out: the name is passed as it is, so that the default sink writes the line
// without allocating.
QVPROTOCOL_COLD void logFailure(const QVPacket* packet, const char* function, int line, const char* format) {
    const char* const name = packet->typeName();
    logQuietly([&] {
        Public::Base::printer(Public::Base::LOG_Level_WARN, kSourceFile, function, line, format, &name, 1);
    });
}

// Where an entry point writes its failure line, and the line's format (as for logFailure).
struct FailureLine {
    const char* function;
    int line;
    const char* format;
};
QVPROTOCOL_COLD void logFailure(const QVPacket* packet, const FailureLine& failure) {
    logFailure(packet, failure.function, failure.line, failure.format);
}

std::string missingRequiredFieldsMessage(const QVPacket* packet, const char* verb) {
    const QVPacketOBjectBase* handler = getQVPacketOBjectBase(packet);
    std::string text = "Can't ";
    text += verb;
    text += " message of type \"";
    text += packet->typeName();
    text += "\" because it is missing required fields: ";
    if (handler != nullptr) text += handler->missingRequiredFields(*packet);
    return text;
}

// The missing-fields line; when there is no memory for its list of fields (or for the line), the
// plain failure line instead, which needs none: a refused structure always leaves a line.
QVPROTOCOL_COLD void logMissingFields(const QVPacket* packet, const char* verb, const char* function, int line,
                                      const FailureLine& failure) {
    try {
        logLine(Public::Base::LOG_Level_WARN, function, line, "CHECK failed: %s",
                {missingRequiredFieldsMessage(packet, verb)});
    } catch (const std::bad_alloc&) {
        logFailure(packet, failure);
    } catch (const std::exception&) {
    }
}

QVPROTOCOL_COLD void logHandlerNotFound(const QVPacket* packet) {
    const char* const texts[] = {"Quorvel::Protocol::getQVPacketOBjectBase", "22", packet->typeName()};
    logQuietly([&texts] {
        Public::Base::printer(Public::Base::LOG_Level_ERROR, kSourceFile, "Quorvel::Protocol::getQVPacketOBjectBase",
                              22, "%s %s %s ObjectFiledCallbackMap not find", texts, 3);
    });
}

// The handler of a non-null structure's type; logged when there is none.
QVPROTOCOL_ALWAYS_INLINE QVPacketOBjectBase* findHandler(const QVPacket* packet) {
    const uint64_t hash = packet->typeHash();
    for (size_t pos = indexSlotOf(hash, handlerIndexMask); handlerIndex[pos].handler != nullptr; pos = (pos + 1) & handlerIndexMask)
        if (handlerIndex[pos].hash == hash) return handlerIndex[pos].handler;
    logHandlerNotFound(packet);
    return nullptr;
}

// The log lines of a parse entry point.
struct ParseEntry {
    const char* function;
    int failLine;
    int checkLine;
    const char* failFormat;
};
constexpr ParseEntry kParseFromPtr{"Quorvel::Protocol::QVPacket::parseFromPtr", 77, 88, "parseFromPtr failed: %s"};
constexpr ParseEntry kParseFromBytesArray{"Quorvel::Protocol::QVPacket::parseFromBytesArray", 108, 119,
                                          "parseFromBytesArray failed: %s"};

QVPROTOCOL_COLD bool parseFailed(const QVPacket* packet, bool log, const ParseEntry& entry) {
    if (log) logFailure(packet, entry.function, entry.failLine, entry.failFormat);
    return false;
}
QVPROTOCOL_COLD bool parseIncomplete(const QVPacket* packet, bool log, const ParseEntry& entry) {
    if (log)
        logMissingFields(packet, "Parse", entry.function, entry.checkLine,
                         {entry.function, entry.failLine, entry.failFormat});
    return false;
}

// Runs the handler's parse over the input; logs as the entry point's lines say. Running out
// of memory fails the parse like bad input (the structure keeps what was read).
QVPROTOCOL_ALWAYS_INLINE bool parseWithHandler(QVPacket* packet, WireInput& input, bool log, const ParseEntry& entry,
                                               ParseMode mode) {
    ParseStatus status;
    try {
        const QVPacketOBjectBase* handler = findHandler(packet);
        if (handler != nullptr) {
            const ReadEnd end =
                handler->parseWire(*packet, input.begin(), input, topFlags(mode));
            status = end.ptr != nullptr ? end.status : ParseStatus::Corrupt;
        } else {
            status = ParseStatus::Corrupt;
        }
    } catch (const std::exception&) {
        status = ParseStatus::Corrupt;
    }
    if (status == ParseStatus::Ok) return true;
    return status == ParseStatus::Incomplete ? parseIncomplete(packet, log, entry) : parseFailed(packet, log, entry);
}

[[noreturn]] void sizeMismatch(const char* function, int line) {
    logQuietly([&] {
        logLine(Public::Base::LOG_Level_WARN, function, line, "This shouldn't be called if all the sizes are equal.",
                {});
    });
    Public::Base::BaseSystem::exitAndSaveDump();
    std::abort();
}

// `failure` is the serializer's line for a call without memory.
QVPROTOCOL_COLD void logNotSerializable(const QVPacket* packet, const char* function, int line,
                                        const FailureLine& failure) {
    logMissingFields(packet, "Serialize", function, line, failure);
}

// Sizes the structure once, keeping nested sizes for the write: its size, 0 when it is too large,
// QVPacketOBjectBase::kNotInitialized when a required field is missing (the caller logs it).
uint64_t checkedSize(const QVPacket* packet, SizeCache& cache, const QVPacketOBjectBase*& handler) {
    handler = getQVPacketOBjectBase(packet);
    // One call checks and sizes: with no room given, nothing is written.
    const uint64_t size = handler != nullptr ? handler->sizeAndWrite(*packet, nullptr, 0, cache)
                                             : QVPacketOBjectBase::kNotInitialized;
    if (size == QVPacketOBjectBase::kNotInitialized) return size;
    return size > kMaxSize ? 0 : size;
}

}  // namespace

QVPacketOBjectBase::~QVPacketOBjectBase() = default;

void SizeCache::grow() {
    // A structure past the inline slots is a large one: grow in big steps.
    const size_t capacity = capacity_ < 1024 ? 1024 : capacity_ * 4;
    uint32_t* data = new uint32_t[capacity];
    memcpy(data, data_, count_ * sizeof(uint32_t));
    if (data_ != inline_) delete[] data_;
    data_ = data;
    capacity_ = capacity;
}

void registerRows(ObjectFiledCallbackMap& map, std::vector<TypeEntry>& types, const RegistryRow* rows,
                  size_t count) {
    for (size_t i = 0; i < count; ++i) {
        map[rows[i].type.hash] = rows[i].makeHandler();
        types.push_back(rows[i].type);
    }
}

QVPacketOBjectBase* getQVPacketOBjectBase(const QVPacket* packet) {
    return packet != nullptr ? findHandler(packet) : nullptr;
}

const std::vector<TypeEntry>& registeredTypes() {
    static const std::vector<TypeEntry> none;
    return registeredTypeList != nullptr ? *registeredTypeList : none;
}

// ---- kept unknown fields --------------------------------------------------------------------------

namespace {
uint32_t unknownTag(const UnknownField& f, uint32_t wireType) {
    return (static_cast<uint32_t>(f.fieldNumber) << 3) | wireType;
}
}  // namespace

uint64_t unknownFieldsByteSize(const QVPacket& packet) {
    uint64_t size = 0;
    for (const UnknownField& f : packet.unknownFields) {
        switch (f.kind) {
            case 0:
            case 1:
                size += CodedOutput::VarintSize32(unknownTag(f, 0)) + CodedOutput::VarintSize64(f.varintValue);
                break;
            case 2:
                size += CodedOutput::VarintSize32(unknownTag(f, 2)) + lengthDelimitedSize(f.bytesValue.size());
                break;
            case 5:
                size += CodedOutput::VarintSize32(unknownTag(f, 5)) + 4;
                break;
            default:
                break;
        }
    }
    return size;
}

uint8_t* writeUnknownFieldsSlow(const QVPacket& packet, uint8_t* t) {
    for (const UnknownField& f : packet.unknownFields) {
        switch (f.kind) {
            case 0:
            case 1:
                t = CodedOutput::WriteVarint32ToArray(unknownTag(f, 0), t);
                t = CodedOutput::WriteVarint64ToArray(f.varintValue, t);
                break;
            case 2:
                t = CodedOutput::WriteVarint32ToArray(unknownTag(f, 2), t);
                t = CodedOutput::WriteVarint32ToArray(static_cast<uint32_t>(f.bytesValue.size()), t);
                if (!f.bytesValue.empty()) {
                    memcpy(t, f.bytesValue.data(), f.bytesValue.size());
                    t += f.bytesValue.size();
                }
                break;
            case 5: {
                uint32_t bits;
                memcpy(&bits, &f.fixed32Value, sizeof bits);
                t = CodedOutput::WriteVarint32ToArray(unknownTag(f, 5), t);
                t = CodedOutput::WriteLittleEndian32ToArray(bits, t);
                break;
            }
            default:
                break;
        }
    }
    return t;
}

std::pair<const uint8_t*, uint32_t> readTagSlow(const uint8_t* p) {
    uint32_t tag = (p[0] & 0x7Fu) | ((p[1] & 0x7Fu) << 7);
    for (int i = 2; i < 5; ++i) {
        const uint32_t b = p[i];
        tag |= (b & 0x7Fu) << (7 * i);  // the fifth byte's bits past 32 are dropped
        if (b < 0x80) return {p + i + 1, tag};
    }
    return {p + 5, kTooLongTag};
}

int64_t fieldHead(const uint8_t* p, int64_t n) {
    // A tag or varint that runs past the n bytes ends in the zeros after them, one byte past them.
    uint32_t tag;
    const uint8_t* value = readTag(p, tag);
    const int64_t head = value - p;
    if (head > n) return 0;
    if ((tag >> 3) == 0) return head;
    switch (tag & 7) {
        case 0:
        case 2: {
            uint64_t v;
            const uint8_t* end = decodeVarint(value, v);
            if (end == nullptr) return head + 10;
            return end - p <= n ? end - p : 0;
        }
        case 1:
            return head + 8 <= n ? head + 8 : 0;
        case 5:
            return head + 4 <= n ? head + 4 : 0;
        default:
            return head;
    }
}

namespace {

// The `length` bytes at `p` of a coded stream, whose bytes may end before the value's: gathered as
// they come (see gatherInto), and taken by `field` only once all of them did.
template <class Value>
const uint8_t* gatherWhole(const uint8_t* p, WireInput& in, int length, Value& field) {
    Value gathered;
    p = in.takeEach(p, length, [&](const uint8_t* bytes, int64_t n) {
        gatherInto(gathered, bytes, static_cast<size_t>(n), static_cast<size_t>(length));
    });
    if (p != nullptr) field = std::move(gathered);
    return p;
}

}  // namespace

const uint8_t* readStringSpanning(const uint8_t* p, WireInput& in, int length, std::string& field) {
    if (!in.inMemory()) return gatherWhole(p, in, length, field);
    if (field.capacity() >= static_cast<size_t>(length))
        field.resize(static_cast<size_t>(length));
    else
        std::string(static_cast<size_t>(length), '\0').swap(field);
    return in.copy(p, length, &field[0]);
}

const uint8_t* readBytesSpanning(const uint8_t* p, WireInput& in, int length, SharedBuffer& field) {
    if (!in.inMemory()) return gatherWhole(p, in, length, field);
    field.__resize(static_cast<size_t>(length), "Quorvel::Protocol::readBytesField", __LINE__);
    return in.copy(p, length, field.buf());
}

namespace {

// Decodes a varint from the `available` bytes at `p`: the bytes it took, 0 when they end inside it
// or it is longer than ten bytes.
int decodeVarintWithin(const uint8_t* p, int64_t available, uint64_t& v) {
    uint64_t r = 0;
    for (int i = 0; i < 10 && i < available; ++i) {
        r |= static_cast<uint64_t>(p[i] & 0x7F) << (7 * i);
        if (p[i] < 0x80) {
            v = r;
            return i + 1;
        }
    }
    return 0;
}

}  // namespace

Run lengthDelimitedRun(const uint8_t* p, const WireInput& in, uint32_t n, size_t limit, size_t elementSize) {
    const uint8_t* const end = in.visibleEnd(p);
    uint8_t tagBytes[5];
    const size_t tagLength = static_cast<size_t>(CodedOutput::WriteVarint32ToArray((n << 3) | 2, tagBytes) - tagBytes);
    const auto tagAt = [&](const uint8_t* q) {
        if (static_cast<size_t>(end - q) <= tagLength || q[0] != tagBytes[0]) return false;
        for (size_t i = 1; i < tagLength; ++i)
            if (q[i] != tagBytes[i]) return false;
        return true;
    };
    const uint8_t* const start = p;
    const uint8_t* counted = p;  // the end of the elements counted
    size_t count = 0;
    while (tagAt(p)) {
        p += tagLength;
        uint64_t length;
        if (*p < 0x80) {  // a one-byte length
            length = *p++;
        } else {
            const int used = decodeVarintWithin(p, end - p, length);
            if (used == 0) break;
            p += used;
        }
        if (length > static_cast<uint64_t>(end - p)) break;
        p += length;
        // Past the limit, only elements that take little room beside their bytes are counted.
        if (count >= limit && (count + 1) * elementSize > kRunExpansion * static_cast<uint64_t>(p - start)) break;
        ++count;
        counted = p;
    }
    return Run{count, static_cast<size_t>(counted - start)};
}

namespace {

// A full list of kept fields grows as lists do; a call apart from the hot path of keep().
QVPROTOCOL_COLD void growKept(std::vector<UnknownField>& list, int64_t left) { growList(list, Run(), left); }

// The kept field that a value goes to, of the kind and number given and its other values empty: the
// next one the record holds in a fresh read, else a new one, for which a full list grows as lists
// do (growList), `left` bytes of the record following the value.
QVPROTOCOL_ALWAYS_INLINE UnknownField& keep(QVPacket& record, size_t& kept, int32_t kind, uint32_t number, int64_t left) {
    std::vector<UnknownField>& list = record.unknownFields;
    UnknownField* f;
    if (kept < list.size()) {
        f = &list[kept++];
        f->varintValue = 0;
        f->bytesValue.clear();
        f->fixed32Value = 0;
    } else {
        if (list.size() == list.capacity() && !list.empty()) growKept(list, left);  // an empty one takes one
        list.emplace_back();
        if (kept != kAdding) ++kept;
        f = &list.back();
    }
    f->kind = kind;
    f->fieldNumber = static_cast<int32_t>(number);
    return *f;
}

// Keeps a length-delimited field whose tag was read. One whose bytes end first (a coded stream) is
// taken back: off the list when the read adds, else before the cursor, where the read's caller
// cuts the kept fields.
QVPROTOCOL_NOINLINE KeptEnd keepLengthDelimited(QVPacket& record, size_t kept, uint32_t number, const uint8_t* p,
                                                WireInput& in) {
    int length;
    p = readLength(p, in, length);
    if (p == nullptr) return {nullptr, kept};
    p = readStringBytes(p, in, length, keep(record, kept, 2, number, in.bytesLeft(p) - length).bytesValue);
    if (QVPROTOCOL_LIKELY(p != nullptr)) return {p, kept};
    if (kept != kAdding) return {nullptr, kept - 1};
    record.unknownFields.pop_back();
    return {nullptr, kAdding};
}

const uint8_t* skipGroup(const uint8_t* p, WireInput& in, uint32_t number);

// Passes over the value of a field whose tag was read. Null for a value cut short and for wire
// types 4, 6 and 7, which carry no value.
const uint8_t* skipField(const uint8_t* p, WireInput& in, uint32_t tag) {
    switch (tag & 7) {
        case 0: {
            uint64_t v;
            return readVarint(p, in, v);
        }
        case 1:
            return in.fits(p + 8) ? p + 8 : in.corrupt(p + 8);
        case 2: {
            int length;
            p = readLength(p, in, length);
            return p != nullptr ? in.skip(p, length) : nullptr;
        }
        case 3:
            return skipGroup(p, in, tag >> 3);
        case 5:
            return in.fits(p + 4) ? p + 4 : in.corrupt(p + 4);
        default:
            return in.corrupt(p);
    }
}

// Passes over the fields of a group whose start tag (field `number`) was read, nested groups
// included, through its end tag. Null for a group that does not end with the end tag of its number
// within its record, for a field it cannot pass over, and for tags as the parse loop refuses them.
const uint8_t* skipGroup(const uint8_t* p, WireInput& in, uint32_t number) {
    if (!in.enter(0)) return in.corrupt(p);
    while (in.more(p)) {
        uint32_t tag;
        p = readTag(p, tag);
        if ((tag >> 3) == 0) return in.corrupt(p);
        if ((tag & 7) == 4) {
            if (!in.fits(p) || (tag >> 3) != number) return in.corrupt(p);
            in.leave();
            return p;
        }
        p = skipField(p, in, tag);
        if (p == nullptr) return nullptr;
    }
    return p != nullptr ? in.corrupt(p) : nullptr;  // the record ended inside the group
}

}  // namespace

size_t keepFailedElement(QVPacket& owner, size_t kept, uint32_t n, const uint8_t* p, int length, WireInput& in) {
    UnknownField& f = keep(owner, kept, 2, n, in.bytesLeft(p));
    f.bytesValue.resize(static_cast<size_t>(length));
    if (length > 0) in.copyBefore(p, length, &f.bytesValue[0]);
    return kept;
}

KeptEnd keepUnknownField(QVPacket& record, size_t kept, uint32_t tag, const uint8_t* p, WireInput& in) {
    const uint32_t number = tag >> 3;
    switch (tag & 7) {
        case 0: {
            uint64_t v;
            p = readVarint(p, in, v);
            if (p == nullptr) return {nullptr, kept};
            keep(record, kept, 1, number, in.bytesLeft(p)).varintValue = v;
            return {p, kept};
        }
        case 2:
            return keepLengthDelimited(record, kept, number, p, in);
        case 5: {
            if (!in.fits(p + 4)) return {in.corrupt(p + 4), kept};
            memcpy(&keep(record, kept, 5, number, in.bytesLeft(p + 4)).fixed32Value, p, 4);  // the four bytes, bit for bit
            return {p + 4, kept};
        }
        case 1:
        case 3:
            // Fixed64 values and groups have no place among the kept fields: passed over whole.
            return {skipField(p, in, tag), kept};
        case 4:
            return {p, kept};  // a stray group end carries no value
        default:
            return {in.corrupt(p), kept};  // wire types 6 and 7 do not exist
    }
}

ParseStatus readCodedStream(CodedInput* input, ReadEnd (*read)(void* target, WireInput& in), void* target) {
    const int limit = input->BytesUntilLimit();
    const void* data = nullptr;
    int size = 0;
    input->GetDirectBufferPointerInline(&data, &size);
    if (limit >= 0 && size >= limit) {  // the stream's buffer holds the bytes up to its limit
        WireInput in(static_cast<const uint8_t*>(data), limit, WireInput::budgetOf(*input));
        const ReadEnd end = read(target, in);
        input->Skip(static_cast<int>(in.stoppedAt(end.ptr)));
        return end.ptr == nullptr ? ParseStatus::Corrupt : end.status;
    }
    WireInput::Stream stream(input);
    WireInput in(stream);
    const ReadEnd end = read(target, in);
    if (!in.leaveStream(end.ptr)) return ParseStatus::Corrupt;
    return end.ptr == nullptr ? ParseStatus::Corrupt : end.status;
}

// ---- entry points ---------------------------------------------------------------------------------
// No exception leaves them: a call that runs out of memory fails with its result and its line.

namespace {
QVPROTOCOL_ALWAYS_INLINE bool parseBytes(const void* data, uint64_t size, QVPacket* packet, bool log, ParseMode mode) {
    if (size > kMaxSize || (data == nullptr && size != 0)) return parseFailed(packet, log, kParseFromPtr);
    WireInput input(static_cast<const uint8_t*>(data), static_cast<int>(size));
    return parseWithHandler(packet, input, log, kParseFromPtr, mode);
}
}  // namespace

bool QVPacket::parseFromPtr(const void* data, uint64_t size, QVPacket* packet, bool log, ParseMode mode) {
    return packet != nullptr && parseBytes(data, size, packet, log, mode);
}
bool QVPacket::parseFromPtr(const void* data, uint64_t size, QVPacket& packet, bool log, ParseMode mode) {
    return parseBytes(data, size, &packet, log, mode);
}
bool QVPacket::parseFromPtr(const void* data, uint64_t size, QVPacket& packet, bool log) {
    return parseBytes(data, size, &packet, log, ParseMode::Add);
}

bool QVPacket::parseFromBytes(const Public::Base::SharedBuffer& buffer, QVPacket* packet, bool log, ParseMode mode) {
    if (packet == nullptr) return false;
    // Held for the parse: the buffer may be a bytes field of the structure read into, whose bytes
    // the parse then writes afresh rather than over the input.
    const Public::Base::SharedBuffer input = buffer;
    return parseFromPtr(input.empty() ? nullptr : input.buf(), input.size(), packet, log, mode);
}

bool QVPacket::parseFromBytesArray(const Public::Base::SharedBufferArray& array, uint64_t offset, uint64_t length,
                                   QVPacket* packet, bool log, ParseMode mode) {
    if (packet == nullptr) return false;
    const uint64_t total = array.totalSize();
    const uint64_t available = offset >= total ? 0 : total - offset;
    if (length > available) length = available;  // a range past the array's end ends with the array
    if (length > kMaxSize) return parseFailed(packet, log, kParseFromBytesArray);
    WireInput input(array, offset, static_cast<int>(length));
    return parseWithHandler(packet, input, log, kParseFromBytesArray, mode);
}

bool QVPacket::parseFromJson(const Public::Base::JsonValue& json, QVPacket* packet, bool log, ParseMode mode) {
    static constexpr ParseEntry kEntry{"Quorvel::Protocol::QVPacket::parseFromJson", 137, 148, "parseFromJson failed: %s"};
    if (packet == nullptr) return false;
    bool initialized;
    try {
        const QVPacketOBjectBase* handler = getQVPacketOBjectBase(packet);
        if (handler == nullptr || !handler->parseJson(*packet, json, mode)) return parseFailed(packet, log, kEntry);
        initialized = handler->isInitialized(*packet);
    } catch (const std::exception&) {
        return parseFailed(packet, log, kEntry);
    }
    return initialized || parseIncomplete(packet, log, kEntry);
}

// The forms of the calls by reference, and without a mode (they add).
bool QVPacket::parseFromString(const std::string& text, QVPacket* packet, bool log, ParseMode mode) {
    return parseFromPtr(text.data(), text.size(), packet, log, mode);
}
bool QVPacket::parseFromString(const std::string& text, QVPacket& packet, bool log, ParseMode mode) {
    return parseFromPtr(text.data(), text.size(), &packet, log, mode);
}
bool QVPacket::parseFromBytes(const Public::Base::SharedBuffer& buffer, QVPacket& packet, bool log, ParseMode mode) {
    return parseFromBytes(buffer, &packet, log, mode);
}
bool QVPacket::parseFromBytesArray(const Public::Base::SharedBufferArray& array, uint64_t offset, uint64_t length,
                                   QVPacket& packet, bool log, ParseMode mode) {
    return parseFromBytesArray(array, offset, length, &packet, log, mode);
}
bool QVPacket::parseFromPtr(const void* data, uint64_t size, QVPacket* packet, bool log) {
    return parseFromPtr(data, size, packet, log, ParseMode::Add);
}
bool QVPacket::parseFromString(const std::string& text, QVPacket* packet, bool log) {
    return parseFromPtr(text.data(), text.size(), packet, log, ParseMode::Add);
}
bool QVPacket::parseFromString(const std::string& text, QVPacket& packet, bool log) {
    return parseFromPtr(text.data(), text.size(), &packet, log, ParseMode::Add);
}
bool QVPacket::parseFromBytes(const Public::Base::SharedBuffer& buffer, QVPacket* packet, bool log) {
    return parseFromBytes(buffer, packet, log, ParseMode::Add);
}
bool QVPacket::parseFromBytes(const Public::Base::SharedBuffer& buffer, QVPacket& packet, bool log) {
    return parseFromBytes(buffer, &packet, log, ParseMode::Add);
}
bool QVPacket::parseFromBytesArray(const Public::Base::SharedBufferArray& array, uint64_t offset, uint64_t length,
                                   QVPacket* packet, bool log) {
    return parseFromBytesArray(array, offset, length, packet, log, ParseMode::Add);
}
bool QVPacket::parseFromBytesArray(const Public::Base::SharedBufferArray& array, uint64_t offset, uint64_t length,
                                   QVPacket& packet, bool log) {
    return parseFromBytesArray(array, offset, length, &packet, log, ParseMode::Add);
}
bool QVPacket::parseFromJson(const Public::Base::JsonValue& json, QVPacket* packet, bool log) {
    return parseFromJson(json, packet, log, ParseMode::Add);
}

uint64_t QVPacket::serializeBytesLen(const QVPacket* packet) {
    static constexpr FailureLine kFailed{"Quorvel::Protocol::QVPacket::serializeBytesLen", 163,
                                  "serializeBytesLen failed: %s"};
    if (packet == nullptr) return 0;
    try {
        SizeCache cache;
        const QVPacketOBjectBase* handler;
        const uint64_t n = checkedSize(packet, cache, handler);
        if (n != QVPacketOBjectBase::kNotInitialized) return n;
        logNotSerializable(packet, kFailed.function, kFailed.line, kFailed);
        return 0;
    } catch (const std::exception&) {
        logFailure(packet, kFailed);
        return 0;
    }
}
uint64_t QVPacket::serializeBytesLen(const QVPacket& packet) { return serializeBytesLen(&packet); }

uint64_t QVPacket::serializeAsBuffer(const QVPacket* packet, void* buffer, uint64_t size) {
    static constexpr FailureLine kFailed{"Quorvel::Protocol::QVPacket::serializeAsBuffer", 163,
                                  "serializeAsBuffer failed: %s"};
    if (packet == nullptr || buffer == nullptr) return 0;
    uint64_t n;
    try {
        const QVPacketOBjectBase* handler = getQVPacketOBjectBase(packet);
        SizeCache cache;  // only the sizing pass allocates: nothing is written when it fails
        n = handler != nullptr ? handler->sizeAndWrite(*packet, static_cast<uint8_t*>(buffer), size, cache)
                               : QVPacketOBjectBase::kNotInitialized;
    } catch (const std::exception&) {
        logFailure(packet, kFailed);
        return 0;
    }
    if (n == QVPacketOBjectBase::kNotInitialized) {
        logNotSerializable(packet, "Quorvel::Protocol::QVPacket::serializeBytesLen", 163, kFailed);
        return 0;
    }
    if (n == QVPacketOBjectBase::kSizeMismatch) sizeMismatch("Quorvel::Protocol::QVPacket::serializeAsBuffer", 186);
    return n <= size && n <= kMaxSize ? n : 0;
}
uint64_t QVPacket::serializeAsBuffer(const QVPacket& packet, void* buffer, uint64_t size) {
    return serializeAsBuffer(&packet, buffer, size);
}

namespace {

// The log lines of a serializer that allocates its result.
struct AllocatingEntry {
    FailureLine memory;         // the serializer itself, and its line when there is no memory
    const char* checkFunction;  // the missing-fields line names this entry point
    int checkLine;
    int mismatchLine;
};
constexpr AllocatingEntry kSerializeAsBytes{
    {"Quorvel::Protocol::QVPacket::serializeAsBytes", 202, "serializeAsBytes failed: %s"},
    "Quorvel::Protocol::QVPacket::serializeBytesLen", 163, 208};
constexpr AllocatingEntry kSerializeAsString{
    {"Quorvel::Protocol::QVPacket::serializeAsString", 222, "serializeAsString failed: %s"},
    "Quorvel::Protocol::QVPacket::serializeAsString", 222, 236};

// Sizes the structure, lets `make` construct a result of that many bytes and writes into the bytes
// that `data` gives of it; an empty result when the structure cannot be serialized or there is no
// memory for it.
template <class Result, class Make, class Data>
Result serializeAllocated(const QVPacket* packet, const AllocatingEntry& entry, Make make, Data data) {
    if (packet == nullptr) return Result();
    try {
        SizeCache cache;
        const QVPacketOBjectBase* handler;
        const uint64_t n = checkedSize(packet, cache, handler);
        if (n == QVPacketOBjectBase::kNotInitialized) {
            logNotSerializable(packet, entry.checkFunction, entry.checkLine, entry.memory);
            return Result();
        }
        if (n == 0) return Result();
        Result result = make(n);
        uint8_t* start = data(result);
        if (static_cast<uint64_t>(handler->serializeCached(*packet, start, cache) - start) != n)
            sizeMismatch(entry.memory.function, entry.mismatchLine);
        return result;
    } catch (const std::exception&) {
        logFailure(packet, entry.memory);
        return Result();
    }
}

}  // namespace

Public::Base::SharedBuffer QVPacket::serializeAsBytes(const QVPacket* packet) {
    using Public::Base::SharedBuffer;
    return serializeAllocated<SharedBuffer>(
        packet, kSerializeAsBytes,
        [](uint64_t n) {
            SharedBuffer buffer;
            buffer.__resize(n, "Quorvel::Protocol::QVPacket::serializeAsBytes", 202);
            return buffer;
        },
        [](SharedBuffer& buffer) { return reinterpret_cast<uint8_t*>(buffer.buf()); });
}
Public::Base::SharedBuffer QVPacket::serializeAsBytes(const QVPacket& packet) { return serializeAsBytes(&packet); }

std::string QVPacket::serializeAsString(const QVPacket* packet) {
    return serializeAllocated<std::string>(
        packet, kSerializeAsString, [](uint64_t n) { return std::string(n, '\0'); },
        [](std::string& text) { return reinterpret_cast<uint8_t*>(&text[0]); });
}
std::string QVPacket::serializeAsString(const QVPacket& packet) { return serializeAsString(&packet); }

Public::Base::JsonValue QVPacket::serializeAsJson(const QVPacket* packet) {
    static constexpr FailureLine kFailed{"Quorvel::Protocol::QVPacket::serializeAsJson", 251, "serializeAsJson failed: %s"};
    if (packet == nullptr) return Public::Base::JsonValue();
    try {
        const QVPacketOBjectBase* handler = getQVPacketOBjectBase(packet);
        if (handler == nullptr || !handler->isInitialized(*packet)) {
            logNotSerializable(packet, kFailed.function, kFailed.line, kFailed);
            return Public::Base::JsonValue();
        }
        Public::Base::JsonValue json;
        if (handler->toJsonInto(*packet, json) && !json.isNull()) return json;
    } catch (const std::exception&) {
        logFailure(packet, kFailed);
        return Public::Base::JsonValue();
    }
    logQuietly([] {
        logLine(Public::Base::LOG_Level_WARN, "Quorvel::Protocol::QVPacket::serializeAsJson", 259,
                "This shouldn't be called if all the sizes are equal.", {});
    });
    return Public::Base::JsonValue();
}
Public::Base::JsonValue QVPacket::serializeAsJson(const QVPacket& packet) { return serializeAsJson(&packet); }

}  // namespace Protocol
}  // namespace Quorvel
