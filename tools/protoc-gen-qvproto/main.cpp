// protoc plugin: turns each message module's schema into its C++ structures, handlers and registry
// rows. Invoked once for all modules; also writes the umbrella header and the module list.

#include <google/protobuf/compiler/code_generator.h>
#include <google/protobuf/compiler/plugin.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::compiler::GeneratorContext;

namespace {

const char* const kCppKeywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "class", "compl", "const", "constexpr", "const_cast", "continue", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
    "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union",
    "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};

// Names the generated code itself declares in every structure.
const char* const kReservedMembers[] = {"unknownFields", "objCounter", "typeName", "typeHash", "Handler",
                                        "kTypeName", "kTypeHash", "other_"};

uint64_t nameHash(const std::string& name) {
    uint64_t h = 0;
    for (unsigned char c : name) h = h * 131 + c;
    return h;
}

std::string baseName(const FileDescriptor* file) {
    std::string name = file->name();
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".proto") == 0) name.resize(name.size() - 6);
    return name;
}

std::string headerOf(const FileDescriptor* file) { return "qvprotocol/" + baseName(file) + ".pb.h"; }

std::string cEscape(const std::string& s) {
    std::string out;
    char buf[8];
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out;
}

std::string handlerOf(const Descriptor* m) { return "_" + m->name() + "_Register"; }

// A message whose leading comment has a line that starts with "Derivable:" is not final: a
// hand-written class derives from it and answers with the message's type name and hash.
bool derivable(const Descriptor* m) {
    google::protobuf::SourceLocation location;
    if (!m->GetSourceLocation(&location)) return false;
    std::istringstream lines(location.leading_comments);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 10, "Derivable:") == 0) return true;
    }
    return false;
}

// Bytes are shared buffers: a move copies a single bytes field, so the source keeps its bytes.
bool sharesOnMove(const FieldDescriptor* f) {
    return !f->is_repeated() && f->type() == FieldDescriptor::TYPE_BYTES;
}
bool sharesOnMove(const Descriptor* m) {
    for (int j = 0; j < m->field_count(); ++j)
        if (sharesOnMove(m->field(j))) return true;
    return false;
}

// The codec names of one field kind.
struct Kind {
    const char* cppType;   // member type (empty for enums and messages)
    const char* codec;     // Int32, Uint32, ... as in int32FieldByteSize / writeInt32Field / readInt32Field
    const char* jsonRead;  // conversion of the scalar Value
};

bool kindOf(const FieldDescriptor* f, Kind& k, std::string* error) {
    switch (f->type()) {
        case FieldDescriptor::TYPE_INT32: k = {"int32_t", "Int32", "toInt"}; return true;
        case FieldDescriptor::TYPE_ENUM: k = {"", "Int32", "toInt"}; return true;
        case FieldDescriptor::TYPE_UINT32: k = {"uint32_t", "Uint32", "toUint32"}; return true;
        case FieldDescriptor::TYPE_INT64: k = {"int64_t", "Int64", "toInt64"}; return true;
        case FieldDescriptor::TYPE_UINT64: k = {"uint64_t", "Uint64", "toUint64"}; return true;
        case FieldDescriptor::TYPE_BOOL: k = {"bool", "Bool", "toBool"}; return true;
        case FieldDescriptor::TYPE_FLOAT: k = {"float", "Float", "toFloat"}; return true;
        case FieldDescriptor::TYPE_STRING: k = {"std::string", "String", "toString"}; return true;
        case FieldDescriptor::TYPE_BYTES: k = {"Public::Base::SharedBuffer", "Bytes", ""}; return true;
        case FieldDescriptor::TYPE_MESSAGE: k = {"", "Message", ""}; return true;
        default:
            *error = f->full_name() + ": kind " + f->type_name() + " is not supported by the protocol library";
            return false;
    }
}

std::string memberType(const FieldDescriptor* f, const Kind& k) {
    if (f->type() == FieldDescriptor::TYPE_ENUM) return f->enum_type()->name();
    if (f->type() == FieldDescriptor::TYPE_MESSAGE) return f->message_type()->name();
    return k.cppType;
}

std::string defaultValue(const FieldDescriptor* f) {
    char buf[64];
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            snprintf(buf, sizeof buf, "static_cast<int32_t>(%" PRId64 "LL)", static_cast<int64_t>(f->default_value_int32()));
            return buf;
        case FieldDescriptor::CPPTYPE_UINT32:
            snprintf(buf, sizeof buf, "%" PRIu32 "u", f->default_value_uint32());
            return buf;
        case FieldDescriptor::CPPTYPE_INT64:
            snprintf(buf, sizeof buf, "static_cast<int64_t>(%" PRIu64 "ULL)",
                     static_cast<uint64_t>(f->default_value_int64()));
            return buf;
        case FieldDescriptor::CPPTYPE_UINT64:
            snprintf(buf, sizeof buf, "%" PRIu64 "ULL", f->default_value_uint64());
            return buf;
        case FieldDescriptor::CPPTYPE_BOOL:
            return f->default_value_bool() ? "true" : "false";
        case FieldDescriptor::CPPTYPE_FLOAT:
            snprintf(buf, sizeof buf, "static_cast<float>(%.17g)", static_cast<double>(f->default_value_float()));
            return buf;
        case FieldDescriptor::CPPTYPE_ENUM:
            snprintf(buf, sizeof buf, "static_cast<%s>(%d)", f->enum_type()->name().c_str(),
                     f->has_default_value() ? f->default_value_enum()->number() : 0);
            return buf;
        case FieldDescriptor::CPPTYPE_STRING:
            if (f->type() == FieldDescriptor::TYPE_BYTES)
                return "Public::Base::SharedBuffer(std::string(\"" + cEscape(f->default_value_string()) + "\", " +
                       std::to_string(f->default_value_string().size()) + "))";
            return "\"" + cEscape(f->default_value_string()) + "\"";
        default:
            return "";
    }
}

// One field as the writers see it.
struct Field {
    const FieldDescriptor* d;
    Kind kind;
    std::string n;     // field number as text
    std::string name;  // member name and JSON key
    bool message;
};

// The value `compute` gives for a record type, computed once per type.
template <class V, class Compute>
V onceFor(const Descriptor* m, std::map<const Descriptor*, V>& known, Compute compute) {
    const auto found = known.find(m);
    if (found != known.end()) return found->second;
    const V value = compute();
    known[m] = value;
    return value;
}

// Levels of records below a record of this type that every encoding of it holds: its single
// (non-list) nested records are always written, and theirs too.
int nestedLevels(const Descriptor* m, std::map<const Descriptor*, int>& known) {
    return onceFor(m, known, [&] {
        int levels = 0;
        for (int j = 0; j < m->field_count(); ++j) {
            const FieldDescriptor* f = m->field(j);
            if (f->message_type() != nullptr && !f->is_repeated())
                levels = std::max(levels, 1 + nestedLevels(f->message_type(), known));
        }
        return levels;
    });
}

// The cursors of a fresh read of a record of this type (see RecordRead): one word per list, the
// kept fields' and the arrived records', then the words of each single nested record in turn.
struct CursorLayout {
    std::vector<size_t> at;  // by field index, where a single record's words begin
    size_t words;            // in all
};
size_t cursorWords(const Descriptor* m, std::map<const Descriptor*, size_t>& known);
CursorLayout cursorLayout(const Descriptor* m, std::map<const Descriptor*, size_t>& known) {
    CursorLayout layout{std::vector<size_t>(static_cast<size_t>(m->field_count()), 0), 2};
    for (int j = 0; j < m->field_count(); ++j) layout.words += m->field(j)->is_repeated() ? 1 : 0;
    for (int j = 0; j < m->field_count(); ++j) {
        const FieldDescriptor* f = m->field(j);
        if (f->message_type() == nullptr || f->is_repeated()) continue;
        layout.at[static_cast<size_t>(j)] = layout.words;
        layout.words += cursorWords(f->message_type(), known);
    }
    return layout;
}
size_t cursorWords(const Descriptor* m, std::map<const Descriptor*, size_t>& known) {
    return onceFor(m, known, [&] { return cursorLayout(m, known).words; });
}

// A required text, bytes field or record: what initialized() looks at.
bool checkedField(const FieldDescriptor* f) {
    return f->is_required() &&
           (f->message_type() != nullptr || f->cpp_type() == FieldDescriptor::CPPTYPE_STRING);
}

std::vector<Field> fieldsOf(const Descriptor* m) {
    std::vector<Field> fields;
    std::string ignored;
    for (int j = 0; j < m->field_count(); ++j) {
        const FieldDescriptor* f = m->field(j);
        Field field{f, {}, std::to_string(f->number()), f->name(), f->type() == FieldDescriptor::TYPE_MESSAGE};
        kindOf(f, field.kind, &ignored);  // checked before any writing
        fields.push_back(field);
    }
    return fields;
}

class ModuleWriter {
public:
    ModuleWriter(const FileDescriptor* file, std::string* error) : file_(file), error_(error) {}

    bool check() {
        if (file_->package() != "Quorvel.Protocol") return fail(file_->name() + ": package must be Quorvel.Protocol");
        for (int i = 0; i < file_->message_type_count(); ++i) {
            const Descriptor* m = file_->message_type(i);
            if (m->nested_type_count() != 0 || m->enum_type_count() != 0 || m->oneof_decl_count() != 0 ||
                m->extension_range_count() != 0)
                return fail(m->full_name() + ": nested declarations, oneofs and extensions are not supported");
            std::set<std::string> names;
            for (int j = 0; j < m->field_count(); ++j) {
                const FieldDescriptor* f = m->field(j);
                Kind k;
                if (!kindOf(f, k, error_)) return false;
                if (f->number() > 63) return fail(f->full_name() + ": field numbers above 63 are not supported");
                for (const char* kw : kCppKeywords)
                    if (f->name() == kw) return fail(f->full_name() + ": field name is a C++ keyword");
                for (const char* r : kReservedMembers)
                    if (f->name() == r) return fail(f->full_name() + ": field name is reserved");
                if (f->is_packed()) return fail(f->full_name() + ": lists are never packed");
            }
        }
        return true;
    }

    std::string header() {
        std::ostringstream o;
        o << "// Generated by protoc-gen-qvproto from " << file_->name() << ". Do not edit.\n#pragma once\n\n";
        o << "#include <cstdint>\n#include <string>\n#include <utility>\n#include <vector>\n\n#include \"qvprotocol/qvpacket.h\"\n";
        for (int i = 0; i < file_->dependency_count(); ++i) o << "#include \"" << headerOf(file_->dependency(i)) << "\"\n";
        o << "\nnamespace Quorvel {\nnamespace Protocol {\n\n";
        for (int i = 0; i < file_->enum_type_count(); ++i) {
            const EnumDescriptor* e = file_->enum_type(i);
            o << "enum " << e->name() << " : int32_t {\n";
            for (int j = 0; j < e->value_count(); ++j)
                o << "    " << e->value(j)->name() << " = " << e->value(j)->number() << ",\n";
            o << "};\n\n";
        }
        for (int i = 0; i < file_->message_type_count(); ++i) {
            const Descriptor* m = file_->message_type(i);
            o << "struct " << m->name() << ";\nclass " << handlerOf(m) << ";\n";
        }
        o << "\n";
        std::set<const Descriptor*> done, visiting;
        for (int i = 0; i < file_->message_type_count(); ++i) emitStruct(o, file_->message_type(i), done, visiting);
        if (!error_->empty()) return std::string();
        for (int i = 0; i < file_->message_type_count(); ++i) {
            const Descriptor* m = file_->message_type(i);
            int lists = 0;
            bool checked = false;
            for (int j = 0; j < m->field_count(); ++j) {
                lists += m->field(j)->is_repeated() ? 1 : 0;
                checked = checked || checkedField(m->field(j));
            }
            o << "class " << handlerOf(m) << " final : public QVPacketOBjectBase {\n    QVPROTOCOL_HANDLER_MEMBERS("
              << m->name() << ")\n    static constexpr int kNestedLevels = " << nestedLevels(m, levels_)
              << ";\n    static constexpr size_t kLists = " << lists
              << ";\n    static constexpr size_t kCursorWords = " << cursorWords(m, words_)
              << ";\n    static constexpr bool kChecked = " << (checked ? "true" : "false") << ";\n};\n";
        }
        o << "\n}  // namespace Protocol\n}  // namespace Quorvel\n";
        return o.str();
    }

    std::string source() {
        std::ostringstream o;
        o << "// Generated by protoc-gen-qvproto from " << file_->name() << ". Do not edit.\n";
        o << "#include \"" << headerOf(file_) << "\"\n\n#include \"qvpacketbasecpp.h\"\n#include \"registry.h\"\n\n";
        o << "namespace Quorvel {\nnamespace Protocol {\n";
        for (int i = 0; i < file_->message_type_count(); ++i) emitMoves(o, file_->message_type(i));
        for (int i = 0; i < file_->message_type_count(); ++i) emitHandler(o, file_->message_type(i));
        o << "\nvoid registerModule_" << baseName(file_)
          << "(ObjectFiledCallbackMap& map, std::vector<TypeEntry>& types) {\n";
        if (file_->message_type_count() == 0) {
            o << "    (void)map;\n    (void)types;\n}\n";
        } else {
            o << "    static const RegistryRow rows[] = {\n";
            for (int i = 0; i < file_->message_type_count(); ++i) {
                const std::string n = file_->message_type(i)->name();
                o << "        {{\"" << n << "\", " << n << "::kTypeHash, &createPacket<" << n << ">, &destroyPacket<" << n
                  << ">}, &makeHandler<" << handlerOf(file_->message_type(i)) << ">},\n";
            }
            o << "    };\n    registerRows(map, types, rows, sizeof rows / sizeof rows[0]);\n}\n";
        }
        o << "\n}  // namespace Protocol\n}  // namespace Quorvel\n";
        return o.str();
    }

private:
    bool fail(const std::string& text) {
        *error_ = text;
        return false;
    }

    // Structures that a structure holds by value come first; a list of a structure declared later is
    // fine as long as no cycle requires otherwise.
    void emitStruct(std::ostringstream& o, const Descriptor* m, std::set<const Descriptor*>& done,
                    std::set<const Descriptor*>& visiting) {
        if (done.count(m) != 0 || visiting.count(m) != 0) return;
        visiting.insert(m);
        for (int j = 0; j < m->field_count(); ++j) {
            const FieldDescriptor* f = m->field(j);
            const Descriptor* nested = f->message_type();
            if (nested == nullptr || nested->file() != file_) continue;
            if (!f->is_repeated() && visiting.count(nested) != 0)
                *error_ = f->full_name() + ": a record cannot hold itself by value (use a list)";
            emitStruct(o, nested, done, visiting);
        }
        visiting.erase(m);
        done.insert(m);

        const std::string T = m->name();
        const bool open = derivable(m);
        o << "struct QVPROTOCOL_API " << T << (open ? "" : " final") << " : public QVPacket {\n";
        o << "    using Handler = " << handlerOf(m) << ";\n";
        o << "    static constexpr const char* kTypeName = \"" << T << "\";\n";
        char hash[32];
        snprintf(hash, sizeof hash, "0x%016" PRIx64 "ULL", nameHash(T));
        o << "    static constexpr uint64_t kTypeHash = " << hash << ";\n";
        // A derived class keeps the name and hash, so the entry points code it as this record.
        const char* slot = open ? "final" : "override";
        o << "    const char* typeName() const " << slot << " { return kTypeName; }\n";
        o << "    uint64_t typeHash() const " << slot << " { return kTypeHash; }\n\n";
        const bool shares = sharesOnMove(m);
        o << "    " << T << "() = default;\n    " << T << "(const " << T << "&) = default;\n    " << T << "(" << T
          << "&&) noexcept" << (shares ? ";\n" : " = default;\n") << "    " << T << "& operator=(const " << T
          << "&) = default;\n    " << T << "& operator=(" << T << "&&) noexcept;\n";
        // A derived object may be destroyed through a pointer to the record.
        if (open) o << "    virtual ~" << T << "() = default;\n";
        o << "\n";
        for (const Field& f : fieldsOf(m)) {
            const std::string type = memberType(f.d, f.kind);
            if (f.d->is_repeated())
                o << "    std::vector<" << type << "> " << f.name << ";\n";
            else if (f.message || (f.d->cpp_type() == FieldDescriptor::CPPTYPE_STRING && !f.d->has_default_value()))
                o << "    " << type << " " << f.name << ";\n";
            else
                o << "    " << type << " " << f.name << " = " << defaultValue(f.d) << ";\n";
        }
        o << "    [[no_unique_address]] Public::Base::ObjCounter objCounter{\"public/include/qvprotocol/" << baseName(file_)
          << ".pb\", __LINE__};\n};\n\n";
    }

    // Moves take texts, lists and kept fields over and copy the rest; a move onto the record itself
    // leaves it as it is.
    void emitMoves(std::ostringstream& o, const Descriptor* m) {
        const std::string T = m->name();
        o << "\n";
        if (sharesOnMove(m)) {
            o << T << "::" << T << "(" << T << "&& other_) noexcept\n    : QVPacket(std::move(other_))";
            for (int j = 0; j < m->field_count(); ++j) {
                const std::string& n = m->field(j)->name();
                o << ",\n      " << n
                  << (sharesOnMove(m->field(j)) ? "(other_." + n + ")" : "(std::move(other_." + n + "))");
            }
            o << ",\n      objCounter(other_.objCounter) {}\n\n";
        }
        o << T << "& " << T << "::operator=(" << T << "&& other_) noexcept {\n    if (this == &other_) return *this;\n"
          << "    unknownFields = std::move(other_.unknownFields);\n";
        for (int j = 0; j < m->field_count(); ++j) {
            const std::string& n = m->field(j)->name();
            o << "    " << n << (sharesOnMove(m->field(j)) ? " = other_." + n : " = std::move(other_." + n + ")")
              << ";\n";
        }
        o << "    objCounter = other_.objCounter;\n    return *this;\n}\n";
    }

    // The generated statement of each slot for one field; `list` is the field's place among the
    // record's lists (for its cursor in a read).
    struct FieldCode {
        std::string size, write, read, toJson, fromJson;
        uint32_t tag;  // the tag the read takes
    };

    static uint32_t wireTypeOf(const Field& f) {
        switch (f.d->type()) {
            case FieldDescriptor::TYPE_FLOAT: return 5;
            case FieldDescriptor::TYPE_STRING:
            case FieldDescriptor::TYPE_BYTES:
            case FieldDescriptor::TYPE_MESSAGE: return 2;
            default: return 0;
        }
    }

    // `list`: the field's place among the record's lists; `at`: for a single record, where its
    // cursors lie among the record's (see RecordRead::single).
    static FieldCode codeOf(const Field& f, int list, size_t at) {
        const std::string v = "p." + f.name;
        const std::string codec = f.kind.codec;
        const std::string low = lower(f.kind.codec);
        const std::string cache = f.message ? ", cache" : "";
        const std::string out = "out[\"" + f.name + "\"]";
        const std::string in = "json[\"" + f.name + "\"]";
        FieldCode c;
        c.tag = (static_cast<uint32_t>(f.d->number()) << 3) | wireTypeOf(f);
        if (f.d->is_repeated()) {
            const std::string cursor = "r.list(" + std::to_string(list) + ")";
            c.size = "repeated" + codec + "ByteSize(" + f.n + ", " + v + cache + ")";
            c.write = "writeRepeated" + codec + "Field(" + f.n + ", " + v + ", t" + cache + ")";
            if (f.message)
                c.read = "readRecordElement(" + f.n + ", ptr, in, " + v + ", " + cursor + ", p, r)";
            else if (wireTypeOf(f) == 2)
                c.read = "readRepeated" + codec + "Element(ptr, in, " + v + ", " + cursor + ", " + f.n + ")";
            else
                c.read = "readRepeated" + codec + "Element(ptr, in, " + v + ", " + cursor + ")";
            c.toJson = f.message ? "if (!messageVectorToJsonArray(" + v + ", " + out + ", depth)) return false"
                                 : low + "VectorToJsonArray(" + v + ", " + out + ")";
            c.fromJson = f.message ? "if (!jsonArrayToMessageVector(" + v + ", " + in + ", depth, fresh)) return false"
                                   : "jsonArrayTo" + codec + "Vector(" + v + ", " + in + ", fresh)";
            return c;
        }
        c.size = low + "FieldByteSize(" + f.n + ", " + v + cache + ")";
        c.write = "write" + codec + "Field(" + f.n + ", " + v + ", t" + cache + ")";
        c.read = f.message ? "readMessageField(ptr, in, " + v + ", r.single(" + f.n + ", " + std::to_string(at) + ")" +
                                 (f.d->is_required() ? ", whole)" : ")")
                           : "read" + codec + "Field(ptr, in, " + v + ")";
        switch (f.d->type()) {
            case FieldDescriptor::TYPE_MESSAGE:
                c.toJson = "if (!messageFieldToJson(" + v + ", " + out + ", depth)) return false";
                c.fromJson = "if (!messageFieldFromJson(" + v + ", " + in + ", depth, fresh)) return false";
                break;
            case FieldDescriptor::TYPE_BYTES:
                c.toJson = out + " = bytesToBase64Json(" + v + ")";
                c.fromJson = "base64JsonToBytes(" + in + ", " + v + ")";
                break;
            case FieldDescriptor::TYPE_STRING:
                c.toJson = out + " = Value(" + v + ")";
                c.fromJson = "jsonToText(" + in + ", " + v + ")";
                break;
            case FieldDescriptor::TYPE_ENUM:
                c.toJson = out + " = Value(static_cast<int32_t>(" + v + "))";
                c.fromJson = v + " = static_cast<" + f.d->enum_type()->name() + ">(" + in + "->toInt())";
                break;
            case FieldDescriptor::TYPE_FLOAT:
                c.toJson = out + " = Value(static_cast<double>(" + v + "))";
                c.fromJson = v + " = " + in + "->toFloat()";
                break;
            default:
                c.toJson = out + " = Value(" + v + ")";
                c.fromJson = v + " = " + in + "->" + f.kind.jsonRead + "()";
        }
        return c;
    }

    // The statement that gives a field its initial value again, in the room it holds; empty for
    // records and lists, which a read replaces otherwise.
    static std::string resetOf(const Field& f) {
        if (f.d->is_repeated() || f.message) return "";
        const std::string v = "p." + f.name;
        if (f.d->cpp_type() == FieldDescriptor::CPPTYPE_STRING && !f.d->has_default_value()) return v + ".clear()";
        return v + " = " + defaultValue(f.d);
    }

    void emitHandler(std::ostringstream& o, const Descriptor* m) {
        const std::string T = m->name();
        const std::string H = handlerOf(m);
        const std::vector<Field> fields = fieldsOf(m);
        std::vector<FieldCode> code;
        bool nested = false;
        uint64_t required = 0;
        std::vector<const Field*> checked;  // only texts, bytes and records can be missing
        const std::vector<size_t> at = cursorLayout(m, words_).at;  // where each single record's cursors lie
        int lists = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            code.push_back(codeOf(f, f.d->is_repeated() ? lists++ : -1, at[i]));
            nested = nested || f.message;
            if (!f.d->is_required()) continue;
            required |= uint64_t(1) << f.d->number();
            if (checkedField(f.d)) checked.push_back(&f);
        }
        const char* unusedRecord = fields.empty() ? "    (void)p;\n" : "";
        const char* unusedCache = nested ? "" : "    (void)cache;\n";

        o << "\n// " << T << "\n\nQVPROTOCOL_DEFINE_HANDLER_SLOTS(" << H << ", " << T << ")\n\n";

        o << "uint64_t " << H << "::sizeOf(const " << T << "& p, SizeCache* cache) {\n"
          << unusedRecord << unusedCache << "    uint64_t s = 0;\n";
        for (const FieldCode& c : code) o << "    s += " << c.size << ";\n";
        o << "    return s;\n}\n\n";

        o << "uint8_t* " << H << "::writeTo(const " << T << "& p, uint8_t* t, SizeCache* cache) {\n"
          << unusedRecord << unusedCache;
        for (const FieldCode& c : code) o << "    t = " << c.write << ";\n";
        o << "    return t;\n}\n\n";

        char req[32];
        snprintf(req, sizeof req, "0x%" PRIx64 "ULL", required);
        o << "ReadEnd " << H << "::read(" << T
          << "& p, const uint8_t* ptr, WireInput& in, size_t* block, unsigned flags) {\n"
          << "    RecordRead<" << T << "> r(p, block, flags);\n    uint64_t pending = " << req << ";\n"
          << "    while (in.more(ptr)) {\n        uint32_t tag;\n        ptr = readTag(ptr, tag);\n"
          << "        switch (tag) {\n";
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            char tag[16], bit[32];
            snprintf(tag, sizeof tag, "0x%" PRIX32, code[i].tag);
            snprintf(bit, sizeof bit, "0x%" PRIx64 "ULL", uint64_t(1) << f.d->number());
            o << "            case " << tag << ": {  // " << f.name << "\n";
            const bool requiredRecord = f.d->is_required() && f.message;
            if (requiredRecord) o << "                bool whole;\n";
            o << "                ptr = " << code[i].read << ";\n";
            if (requiredRecord)
                o << "                if (whole) pending &= ~" << bit << ";\n";
            else if (f.d->is_required())
                o << "                pending &= ~" << bit << ";\n";
            o << "                break;\n            }\n";
        }
        o << "            default:\n"
          << "                if (tag < 8) return r.finish(fieldNumberZero(ptr, in), pending == 0);\n"
          << "                ptr = unread(p, r, tag, ptr, in);\n                break;\n        }\n"
          << "        if (ptr == nullptr) return r.finish(nullptr, false);\n    }\n"
          << "    return r.finish(ptr, pending == 0);\n}\n\n";

        o << "void " << H << "::resetFields(" << T << "& p) {\n";
        bool resets = false;
        for (const Field& f : fields) {
            const std::string reset = resetOf(f);
            if (reset.empty()) continue;
            o << "    " << reset << ";\n";
            resets = true;
        }
        if (!resets) o << "    (void)p;\n";
        o << "}\n\n";

        // Cuts the lists and kept fields at their cursors, and the single records likewise, or
        // clears those that did not arrive.
        o << "void " << H << "::finishRead(" << T << "& p, const size_t* cursors) {\n";
        for (size_t i = 0, list = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            if (f.d->is_repeated()) {
                o << "    cutList(p." << f.name << ", cursors[" << list++ << "]);\n";
            } else if (f.message) {
                char bit[32];
                snprintf(bit, sizeof bit, "0x%" PRIx64 "ULL", uint64_t(1) << f.d->number());
                o << "    if ((cursors[" << lists + 1 << "] & " << bit << ") == 0)\n        clearRecord(p." << f.name
                  << ");\n    else\n        " << handlerOf(f.d->message_type()) << "::finishRead(p." << f.name
                  << ", cursors + " << at[i] << ");\n";
            }
        }
        o << "    cutList(p.unknownFields, cursors[" << lists << "]);\n}\n\n";

        // Makes the record what a new one is, keeping its room.
        o << "void " << H << "::renew(" << T << "& p) {\n    resetFields(p);\n";
        for (const Field& f : fields) {
            if (f.d->is_repeated())
                o << "    cutList(p." << f.name << ", 0);\n";
            else if (f.message)
                o << "    clearRecord(p." << f.name << ");\n";
        }
        o << "    cutList(p.unknownFields, 0);\n}\n\n";

        o << "bool " << H << "::initialized(const " << T << "& p) {\n";
        if (checked.empty()) o << "    (void)p;\n    return true;\n}\n\n";
        else {
            o << "    return ";
            for (size_t i = 0; i < checked.size(); ++i)
                o << (i ? " &&\n           " : "") << "checkRequiredField(1, p." << checked[i]->name << ")";
            o << ";\n}\n\n";
        }
        o << "void " << H << "::appendMissing(const " << T << "& p, std::string& list) {\n";
        if (checked.empty()) o << "    (void)p;\n    (void)list;\n";
        for (const Field* f : checked) {
            o << "    if (!checkRequiredField(1, p." << f->name << ")) ";
            if (f->message)
                o << "appendMissingMessageFieldName(p." << f->name << ", list, \"" << f->name << "\");\n";
            else
                o << "appendMissingFieldName(list, \"" << f->name << "\");\n";
        }
        o << "}\n\n";

        o << "bool " << H << "::toJsonValue(const " << T << "& p, JsonValue& out, int depth) {\n" << unusedRecord
          << "    if (depth > kMaxNestingDepth) return false;\n    out = JsonValue(JsonValue::objectValue);\n"
          << "    out.reserve(" << code.size() << ");\n";
        for (const FieldCode& c : code) o << "    " << c.toJson << ";\n";
        o << "    return true;\n}\n\n";

        o << "bool " << H << "::fromJsonValue(" << T << "& p, const JsonValue& json, int depth, bool fresh) {\n";
        if (fields.empty()) o << "    (void)json;\n";
        // As on the wire, a record is read only when what it always writes stays within the limit.
        o << "    if (depth > kMaxNestingDepth - kNestedLevels) return false;\n"
          << "    if (fresh) p.unknownFields.clear();  // JSON has none\n";
        for (const FieldCode& c : code) o << "    " << c.fromJson << ";\n";
        o << "    return true;\n}\n";
    }

    static std::string lower(const char* codec) {
        std::string s = codec;
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
        return s;
    }

    const FileDescriptor* file_;
    std::string* error_;
    std::map<const Descriptor*, int> levels_;
    std::map<const Descriptor*, size_t> words_;
};

bool writeFile(GeneratorContext* context, const std::string& name, const std::string& text) {
    std::unique_ptr<google::protobuf::io::ZeroCopyOutputStream> out(context->Open(name));
    google::protobuf::io::CodedOutputStream stream(out.get());
    stream.WriteRaw(text.data(), static_cast<int>(text.size()));
    return !stream.HadError();
}

class Generator : public google::protobuf::compiler::CodeGenerator {
public:
    bool Generate(const FileDescriptor* file, const std::string&, GeneratorContext* context,
                  std::string* error) const override {
        ModuleWriter writer(file, error);
        if (!writer.check()) return false;
        const std::string base = baseName(file);
        const std::string header = writer.header();
        if (!error->empty()) return false;
        return writeFile(context, "qvprotocol/" + base + ".pb.h", header) &&
               writeFile(context, base + ".pb.cpp", writer.source());
    }

    bool GenerateAll(const std::vector<const FileDescriptor*>& files, const std::string& parameter,
                     GeneratorContext* context, std::string* error) const override {
        std::ostringstream umbrella, modules;
        umbrella << "// Generated by protoc-gen-qvproto. Do not edit.\n// Every message module of the protocol "
                    "library.\n#pragma once\n\n";
        modules << "// Generated by protoc-gen-qvproto. Do not edit.\n#include \"registry.h\"\n\nnamespace Quorvel "
                   "{\nnamespace Protocol {\n\n";
        std::set<uint64_t> hashes;
        for (const FileDescriptor* file : files) {
            if (!Generate(file, parameter, context, error)) return false;
            for (int i = 0; i < file->message_type_count(); ++i)
                if (!hashes.insert(nameHash(file->message_type(i)->name())).second) {
                    *error = file->message_type(i)->name() + ": its type hash is already taken";
                    return false;
                }
            umbrella << "#include \"" << headerOf(file) << "\"\n";
            modules << "void registerModule_" << baseName(file)
                    << "(ObjectFiledCallbackMap& map, std::vector<TypeEntry>& types);\n";
        }
        modules << "\nvoid registerAllModules(ObjectFiledCallbackMap& map, std::vector<TypeEntry>& types) {\n";
        for (const FileDescriptor* file : files) modules << "    registerModule_" << baseName(file) << "(map, types);\n";
        modules << "}\n\n}  // namespace Protocol\n}  // namespace Quorvel\n";
        return writeFile(context, "qvprotocol/qvprotomodules.h", umbrella.str()) &&
               writeFile(context, "qvmodules.cpp", modules.str());
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    Generator generator;
    return google::protobuf::compiler::PluginMain(argc, argv, &generator);
}
