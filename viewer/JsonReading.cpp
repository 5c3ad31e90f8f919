// Reads JSON by recursive descent over the bytes. Numbers are read with std::from_chars, which a
// locale's decimal comma does not change; nesting is bounded so that a hostile file of brackets
// cannot exhaust the stack.
#include "viewer/JsonReading.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace {

// The outermost value is depth 0, so 65 brackets inside one another still read and the 66th, at
// depth 65, is refused.
constexpr int kMaxDepth = 64;

// One cursor, m_at, moves forward over the text and is shared by the Read methods. Each of them
// starts at the first byte of its item and, when it succeeds, leaves the cursor just after the
// last. A false result is passed straight up, so the place and words noted by Fail are those of
// the first error. The text is viewed, not copied, and must outlive the reader.
class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  // Space is skipped here and between the parts of objects and arrays, so ReadValue expects the
  // cursor to be on the value already.
  bool ReadDocument(JsonValue* value) {
    SkipSpace();
    if (!ReadValue(value, 0)) return false;
    SkipSpace();
    if (m_at != m_text.size()) return Fail("text after the value");
    return true;
  }

  JsonError Error() const {
    JsonError error;
    error.line = 1;
    error.column = 1;
    for (std::size_t i = 0; i < m_errorAt && i < m_text.size(); ++i) {
      if (m_text[i] == '\n') {
        ++error.line;
        error.column = 1;
      } else {
        ++error.column;
      }
    }
    error.what = m_what;
    return error;
  }

 private:
  // Notes the cursor as the place of the error, so a caller that wants to point at an earlier byte
  // must move m_at back first. Returns false so that callers can return it directly.
  bool Fail(const char* what) {
    m_errorAt = m_at;
    m_what = what;
    return false;
  }
  bool AtEnd() const { return m_at >= m_text.size(); }
  // At the end this gives a zero byte, which matches nothing the grammar looks for, so callers
  // need no end check of their own. ReadString, which has to tell the end from a real zero byte,
  // asks AtEnd first.
  char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }

  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++m_at;
  }

  // Chooses by the first byte alone. `value` must be freshly made: "null" sets nothing and "false"
  // sets only the kind, both relying on the defaults of JsonValue.
  bool ReadValue(JsonValue* value, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deeply");
    switch (Peek()) {
      case '{':
        return ReadObject(value, depth);
      case '[':
        return ReadArray(value, depth);
      case '"':
        value->kind = JsonValue::Kind::String;
        return ReadString(&value->text);
      case 't':
        value->kind = JsonValue::Kind::Bool;
        value->boolean = true;
        return ReadWord("true");
      case 'f':
        value->kind = JsonValue::Kind::Bool;
        return ReadWord("false");
      case 'n':
        return ReadWord("null");
      default:
        // Whatever starts no other value comes here too, the end of the text included, and is
        // refused as "a value expected".
        return ReadNumber(value);
    }
  }

  bool ReadWord(std::string_view word) {
    // The cursor moves only on a match, so a misspelt word is reported at its first letter.
    // Letters after a match, as in "trueish", are left for the caller, which finds no separator or
    // end there.
    if (m_text.substr(m_at, word.size()) != word) return Fail("unknown word");
    m_at += word.size();
    return true;
  }

  bool ReadObject(JsonValue* value, int depth) {
    value->kind = JsonValue::Kind::Object;
    ++m_at;
    SkipSpace();
    if (Peek() == '}') {
      ++m_at;
      return true;
    }
    for (;;) {
      // This check also refuses a comma before the closing brace: in {"a":1,} the loop comes round
      // to '}' instead of a quote.
      if (Peek() != '"') return Fail("a member's name expected");
      std::string key;
      if (!ReadString(&key)) return false;
      SkipSpace();
      if (Peek() != ':') return Fail("':' expected");
      ++m_at;
      SkipSpace();
      JsonValue member;
      if (!ReadValue(&member, depth + 1)) return false;
      // A name that occurs twice is kept twice, in order; Find then gives the first.
      value->members.push_back({std::move(key), std::move(member)});
      SkipSpace();
      if (Peek() == '}') {
        ++m_at;
        return true;
      }
      if (Peek() != ',') return Fail("',' or '}' expected");
      ++m_at;
      SkipSpace();
    }
  }

  bool ReadArray(JsonValue* value, int depth) {
    value->kind = JsonValue::Kind::Array;
    ++m_at;
    SkipSpace();
    if (Peek() == ']') {
      ++m_at;
      return true;
    }
    for (;;) {
      JsonValue item;
      // In [1,] the item after the comma starts at ']', which ReadValue refuses, so a trailing
      // comma fails here.
      if (!ReadValue(&item, depth + 1)) return false;
      value->items.push_back(std::move(item));
      SkipSpace();
      if (Peek() == ']') {
        ++m_at;
        return true;
      }
      if (Peek() != ',') return Fail("',' or ']' expected");
      ++m_at;
      SkipSpace();
    }
  }

  bool ReadHex4(std::uint32_t* code) {
    *code = 0;
    // The cursor advances with each digit taken, so a failure points at the byte that is no digit;
    // the end of the text fails in the same way.
    for (int i = 0; i < 4; ++i, ++m_at) {
      const char c = Peek();
      std::uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return Fail("four hexadecimal digits expected");
      }
      *code = *code * 16 + digit;
    }
    return true;
  }

  // The lead byte carries the length and the top bits, each following byte six more: 0xE9 becomes
  // C3 A9. Surrogate halves are not checked here; ReadEscape has refused or joined them before the
  // call.
  static void AppendUtf8(std::uint32_t code, std::string* out) {
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (code >> 6)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (code >> 12)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (code >> 18)));
      out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  bool ReadEscape(std::string* out) {
    const char c = Peek();
    ++m_at;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out->push_back(c);
        return true;
      case 'b':
        out->push_back('\b');
        return true;
      case 'f':
        out->push_back('\f');
        return true;
      case 'n':
        out->push_back('\n');
        return true;
      case 'r':
        out->push_back('\r');
        return true;
      case 't':
        out->push_back('\t');
        return true;
      case 'u': {
        std::uint32_t code;
        if (!ReadHex4(&code)) return false;
        if (code >= 0xD800 && code < 0xDC00) {
          std::uint32_t low;
          if (m_text.substr(m_at, 2) != "\\u") return Fail("the second half of a surrogate pair expected");
          m_at += 2;
          if (!ReadHex4(&low)) return false;
          if (low < 0xDC00 || low >= 0xE000) return Fail("the second half of a surrogate pair expected");
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code < 0xE000) {
          return Fail("half a surrogate pair");
        }
        AppendUtf8(code, out);
        return true;
      }
      default:
        // Back onto the unknown letter, so that the error points at it. This also undoes the step
        // past the end when the text stops after the backslash.
        --m_at;
        return Fail("unknown escape");
    }
  }

  bool ReadString(std::string* out) {
    ++m_at;  // the opening quote
    for (;;) {
      if (AtEnd()) return Fail("the string does not end");
      const char c = Peek();
      if (c == '"') {
        ++m_at;
        return true;
      }
      // Where char is signed, bytes from 0x80 are negative and would count as control characters
      // without the cast, refusing all text outside ASCII.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
      ++m_at;
      if (c == '\\') {
        if (!ReadEscape(out)) return false;
      } else {
        out->push_back(c);
      }
    }
  }

  bool ReadNumber(JsonValue* value) {
    // JSON's grammar, stricter than from_chars: no '+', no leading zeros, digits around the point.
    const std::size_t start = m_at;
    if (Peek() == '-') ++m_at;
    // A leading zero stands alone: of "01" only the 0 is read, and the 1 then fails in the caller
    // as text where a separator or the end belongs.
    if (Peek() == '0') {
      ++m_at;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++m_at;
    } else {
      m_at = start;
      return Fail("a value expected");
    }
    if (Peek() == '.') {
      ++m_at;
      if (!(Peek() >= '0' && Peek() <= '9')) return Fail("a digit expected");
      while (Peek() >= '0' && Peek() <= '9') ++m_at;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++m_at;
      if (Peek() == '+' || Peek() == '-') ++m_at;
      if (!(Peek() >= '0' && Peek() <= '9')) return Fail("a digit expected");
      while (Peek() >= '0' && Peek() <= '9') ++m_at;
    }
    value->kind = JsonValue::Kind::Number;
    const char* first = m_text.data() + start;
    // The scan above has fixed where the number ends and that its form is valid, so only its size
    // can still make from_chars fail.
    const std::from_chars_result read = std::from_chars(first, m_text.data() + m_at, value->number);
    // Out of a double's range: 0 below it (a negative exponent), else the largest of its sign, which
    // any check of sizes refuses.
    if (read.ec == std::errc::result_out_of_range) {
      const bool tiny = std::string_view(first, m_at - start).find("e-") != std::string_view::npos ||
                        std::string_view(first, m_at - start).find("E-") != std::string_view::npos;
      value->number = tiny ? 0.0 : (*first == '-' ? -1e308 : 1e308);
    }
    return true;
  }

  std::string_view m_text;
  std::size_t m_at = 0;
  std::size_t m_errorAt = 0;
  std::string m_what;
};

}  // namespace

// Searches the members in turn. The pointer leads into this value and holds only while its members
// stay unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const JsonMember& member : members) {
    if (member.name == key) return &member.value;
  }
  return nullptr;
}

bool ReadJson(std::string_view text, JsonValue* value, JsonError* error) {
  *value = JsonValue();
  // The value was reset just above because ReadValue relies on the defaults; after a failure it is
  // reset again, so that no half-read tree reaches the caller. Strings are copied into the value,
  // so the text may go once this returns.
  Reader reader(text);
  if (reader.ReadDocument(value)) return true;
  // `error` may be null when the caller only wants to know whether the text is JSON; on success it
  // is left as it was.
  if (error != nullptr) *error = reader.Error();
  *value = JsonValue();
  return false;
}
