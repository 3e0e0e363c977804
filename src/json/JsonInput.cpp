/*
 * Reads JSON text forward on simdjson's on-demand parser. A JsonPass copies the text into a padded
 * buffer kept per thread, indexes it and hands out the root as a JsonInput; containers then hand
 * out a JsonInput for each child, down to scalars. On-demand parsing validates only what it
 * visits, so Skip walks unread values to their scalars and Finish looks for anything after the
 * root. Syntax and depth errors leave as JsonUnreadable, while asking a container for a scalar
 * throws a plain JsonReadError.
 */
#include "json/JsonInput.h"

#include <cstring>
#include <vector>

#include "json/JsonText.h"

namespace {

using simdjson::ondemand::json_type;

// A scalar of a value or of a document that is one scalar: both read alike.
template <typename Source>
JsonScalar ReadScalar(Source& source, json_type type) {
    // Starts as Kind::Null, which is why the null case below sets no kind.
    JsonScalar scalar;
    simdjson::error_code code = simdjson::SUCCESS;
    switch (type) {
    case json_type::null: {
        bool isNull = false;
        code = source.is_null().get(isNull);
        // The type is judged from the first letter, so a token such as nul can arrive here; a
        // false answer without an error code is turned into one.
        if (!code && !isNull)
            code = simdjson::N_ATOM_ERROR;
        break;
    }
    case json_type::boolean:
        scalar.kind = JsonScalar::Kind::Boolean;
        code = source.get_bool().get(scalar.boolean);
        break;
    case json_type::string:
        scalar.kind = JsonScalar::Kind::String;
        code = source.get_string().get(scalar.text);
        break;
    case json_type::number: {
        simdjson::ondemand::number number;
        code = source.get_number().get(number);
        if (code)
            break;
        // For example, 12 becomes Int64, 9223372036854775808 (2^63) becomes Uint64 and 12.0
        // becomes Double.
        switch (number.get_number_type()) {
        case simdjson::ondemand::number_type::signed_integer:
            scalar.kind = JsonScalar::Kind::Int64;
            scalar.int64 = number.get_int64();
            break;
        case simdjson::ondemand::number_type::unsigned_integer:
            scalar.kind = JsonScalar::Kind::Uint64;
            scalar.uint64 = number.get_uint64();
            break;
        default:
            scalar.kind = JsonScalar::Kind::Double;
            scalar.number = number.get_double();
            break;
        }
        break;
    }
    default: code = simdjson::INCORRECT_TYPE; break;
    }
    if (code)
        JsonPass::Fail(code);
    return scalar;
}

}  // namespace

// Whole numbers beyond 2^53 may round: 9007199254740993 gives 9007199254740992. A scalar that is
// no number gives the field's default, 0.
double JsonScalar::Double() const {
    switch (kind) {
    case Kind::Int64: return static_cast<double>(int64);
    case Kind::Uint64: return static_cast<double>(uint64);
    default: return number;
    }
}

const char* JsonScalar::type_name() const {
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "boolean";
    case Kind::String: return "string";
    default: return "number";
    }
}

Json JsonScalar::ToTree() const {
    switch (kind) {
    case Kind::Boolean: return Json(boolean);
    case Kind::String: return Json(std::string(text));
    case Kind::Int64:
        // 5 is stored as unsigned 5, while -5 stays signed.
        if (int64 >= 0)
            return Json(static_cast<std::uint64_t>(int64));
        return Json(int64);
    case Kind::Uint64: return Json(uint64);
    case Kind::Double: return Json(number);
    default: return Json(nullptr);
    }
}

// There is no parser value behind this input. The flags set here make type() and Scalar() answer
// from the stored copy and make Skip return at once, so value_ is never touched.
JsonInput::JsonInput(const JsonScalar& scalar, JsonPass& pass)
    : pass_(&pass), depth_(1), read_(true), haveScalar_(true), haveType_(true), scalar_(scalar) {
    switch (scalar.kind) {
    case JsonScalar::Kind::Null: type_ = Type::Null; break;
    case JsonScalar::Kind::Boolean: type_ = Type::Boolean; break;
    case JsonScalar::Kind::String: type_ = Type::String; break;
    default: type_ = Type::Number; break;
    }
}

JsonInput::Type JsonInput::type() {
    // Once known, the kind is answered from here, because the parser may have moved past the value
    // by the time it is asked again.
    if (haveType_)
        return type_;
    json_type type;
    if (const auto code = value_.type().get(type))
        Fail(code);
    switch (type) {
    case json_type::array: type_ = Type::Array; break;
    case json_type::object: type_ = Type::Object; break;
    case json_type::number: type_ = Type::Number; break;
    case json_type::string: type_ = Type::String; break;
    case json_type::boolean: type_ = Type::Boolean; break;
    default: type_ = Type::Null; break;
    }
    haveType_ = true;
    return type_;
}

const char* JsonInput::type_name() {
    switch (type()) {
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::Number: return "number";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
    }
    return "null";
}

const JsonScalar& JsonInput::Scalar() {
    if (haveScalar_)
        return scalar_;
    read_ = true;
    json_type type = json_type::null;
    switch (this->type()) {
    case Type::Null: type = json_type::null; break;
    case Type::Boolean: type = json_type::boolean; break;
    case Type::Number: type = json_type::number; break;
    case Type::String: type = json_type::string; break;
    default: throw JsonReadError("Cannot read an " + std::string(type_name()) + " as a single value.");
    }
    scalar_ = ReadScalar(value_, type);
    haveScalar_ = true;
    return scalar_;
}

void JsonInput::EnterContainer() {
    read_ = true;
    // The root has depth 1 and each child one more, so a container at exactly kMaxDepth is still
    // read and the next level fails. Checking before the container is opened also bounds the
    // recursion of Skip, ToTree and Excerpt.
    if (depth_ > JsonText::kMaxDepth)
        JsonPass::FailDepth();
}

void JsonInput::Fail(simdjson::error_code code) const {
    JsonPass::Fail(code);
}

void JsonInput::Skip() {
    if (read_)
        return;
    // Members and Items pass every value they are not asked to read.
    switch (type()) {
    // Empty callbacks are enough, as the recursion comes from Members and Items calling Skip on
    // each unread child. For [1,{"a":2}] that reaches 1 and 2, and Scalar parses both, so a
    // malformed number is found even in a value nobody wanted.
    case Type::Object: Members([](std::string_view, JsonInput&) {}); break;
    case Type::Array: Items([](JsonInput&) {}); break;
    default: Scalar(); break;
    }
}

// Keys and texts are copied into the tree, so it may outlive the pass, unlike a JsonScalar's text.
Json JsonInput::ToTree() {
    switch (type()) {
    case Type::Object: {
        Json object = Json::object();
        // A key given twice keeps its first place and its last value.
        Members([&object](std::string_view key, JsonInput& value) { object[std::string(key)] = value.ToTree(); });
        return object;
    }
    case Type::Array: {
        Json array = Json::array();
        Items([&array](JsonInput& item) { array.push_back(item.ToTree()); });
        return array;
    }
    default: return Scalar().ToTree();
    }
}

std::string JsonInput::Excerpt() {
    // Scalars as a tree writes them; containers member by member until the
    // excerpt is long enough, the rest passed unwritten.
    if (!is_structured())
        return JsonText::Excerpt(Scalar().ToTree());
    const bool object = is_object();
    std::string text(1, object ? '{' : '[');
    bool first = true;
    auto add = [&](std::string_view key, JsonInput& item) {
        // The length is tested before an item is added, so the text may overshoot the limit; the
        // final call cuts it. Items past that point are still skipped rather than ignored, which
        // keeps them checked.
        if (text.size() > JsonText::kExcerptLength) {
            item.Skip();
            return;
        }
        if (!first)
            text += ',';
        first = false;
        // The key arrives unescaped, so it is written as a JSON string to regain its quotes and
        // escapes.
        if (object)
            text += JsonText::Compact(Json(std::string(key))) + ':';
        text += item.Excerpt();
    };
    if (object) {
        Members(add);
    } else {
        Items([&add](JsonInput& item) { add({}, item); });
    }
    text += object ? '}' : ']';
    return JsonText::Excerpt(std::string_view(text));
}

// A parser and the padded copy of the text it reads. The parser reads past
// the end of its input, and its buffers grow to the largest text seen and are
// kept for the next read on the same thread.
struct JsonPass::Slot {
    simdjson::ondemand::parser parser;
    std::vector<char> text;
    bool busy = false;
};

JsonPass::JsonPass(std::string_view text) {
    // Passes nest rarely and never deeply: a short list of slots serves them.
    thread_local std::vector<std::unique_ptr<Slot>> threadSlots;
    slot_ = nullptr;
    for (const auto& slot : threadSlots) {
        if (!slot->busy) {
            slot_ = slot.get();
            break;
        }
    }
    if (slot_ == nullptr) {
        // Slots are held by pointer so that growing the list does not move them: an outer pass
        // still in progress keeps a valid slot_.
        threadSlots.push_back(std::make_unique<Slot>());
        slot_ = threadSlots.back().get();
    }
    slot_->busy = true;
    std::vector<char>& padded = slot_->text;
    // The buffer only grows: after a text of 100 characters, one of 40 fits without a new
    // allocation.
    if (padded.size() < text.size() + simdjson::SIMDJSON_PADDING)
        padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty())
        std::memcpy(padded.data(), text.data(), text.size());
    // A reused buffer still holds the tail of a longer earlier text, so the padding is cleared
    // each time.
    std::memset(padded.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    text_ = std::string_view(padded.data(), text.size());
    // The destructor does not run when a constructor throws, so the slot has to be released here
    // or it would stay busy for the thread's lifetime.
    try {
        Start();
    } catch (...) {
        slot_->busy = false;
        throw;
    }
}

JsonPass::~JsonPass() {
    root_.reset();
    slot_->busy = false;
}

void JsonPass::Start() {
    root_.reset();
    // The last argument is the buffer's full size, which tells the parser how much padding it may
    // read beyond the text.
    if (const auto code = slot_->parser.iterate(text_.data(), text_.size(), slot_->text.size()).get(document_))
        Fail(code);
}

JsonInput& JsonPass::Root() {
    // The document yields its root only once, so later calls must return the same input.
    if (root_)
        return *root_;
    json_type type;
    if (const auto code = document_.type().get(type))
        Fail(code);
    // On-demand simdjson refuses to give a document that is a lone scalar as a value, so such a
    // text is read directly from the document.
    if (type == json_type::object || type == json_type::array) {
        simdjson::ondemand::value value;
        if (const auto code = document_.get_value().get(value))
            Fail(code);
        root_ = std::make_unique<JsonInput>(value, 1, *this);
    } else {
        root_ = std::make_unique<JsonInput>(ReadScalar(document_, type), *this);
    }
    return *root_;
}

void JsonPass::Finish() {
    // Root() opens the root if nobody has, so Finish alone checks a whole text. In {"a":1} 2 the
    // object passes, and the 2 left behind it is the error.
    Root().Skip();
    // Past the last token, the document has no location left.
    if (document_.current_location().error() != simdjson::OUT_OF_BOUNDS)
        Fail(simdjson::TRAILING_CONTENT);
}

void JsonPass::CheckFirst() {
    Finish();
    checked_ = true;
    // The root has been consumed by the check, so it is dropped and the next Root() makes a new
    // one from the rewound document. References obtained from Root() earlier are invalid after
    // this.
    root_.reset();
    document_.rewind();
}

void JsonPass::CheckWhole() {
    if (checked_)
        return;
    checked_ = true;
    // This pass may be in the middle of its document, so the check must not move its cursor. Its
    // slot is busy, which gives the nested pass another parser and its own copy of the text.
    JsonPass check(text_);
    check.Finish();
}

void JsonPass::Fail(simdjson::error_code code) {
    throw JsonUnreadable("Unreadable JSON: " + std::string(simdjson::error_message(code)));
}

void JsonPass::FailDepth() {
    throw JsonUnreadable("Unreadable JSON: nested deeper than " + std::to_string(JsonText::kMaxDepth) +
                         " levels");
}
