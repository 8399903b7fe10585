/*
 * Turns the text of a definition into a checked list of lines. ParseDefinition cuts the text at
 * its newlines, drops blanks and comments and works out the depth from the indentation. ParseLine
 * then reads the content through a LineScanner, which only moves forward, and Structure decides
 * whether the result may stand at that depth after the lines before it. Structure remembers the
 * open objects, so lines have to reach it in text order. The first fault found ends the reading
 * with a DefinitionError.
 */
#include "platform/streaming/definition_syntax.h"

#include <cstddef>

#include "platform/graphics/characters.h"
#include "platform/graphics/utf8.h"
#include "platform/streaming/definition_error.h"

namespace mp {

namespace {

constexpr std::size_t kSpacesPerLevel = 2;
constexpr std::string_view kEndLine = "end";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Far beyond any value a property takes; the reader checks each range.
constexpr std::int64_t kLargestNumber = 999'999'999'999'999;
constexpr std::size_t kShownBytes = 24;

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || IsDigit(c);
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// The position of the first byte that is not valid UTF-8, or npos.
std::size_t InvalidUtf8At(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = DecodeUtf8At(text, pos);
    // A replacement character that is really in the text takes three bytes, so the length of 1
    // singles out a byte that could not be decoded.
    if (step.code == kReplacementCharacter && step.length == 1) return pos;
    pos += step.length;
  }
  return std::string_view::npos;
}

// Reads one line's content (after its indentation) left to right.
class LineScanner {
 public:
  LineScanner(std::string_view text, int line) : m_text(text), m_line(line) {}

  [[noreturn]] void Fail(const std::string& message) const {
    throw DefinitionError(m_line, message);
  }
  [[nodiscard]] bool AtEnd() const { return m_pos >= m_text.size(); }
  // The '\0' at the end passes no name, digit or space test, so loops such as `while
  // (IsDigit(Peek()))` stop there without a check of their own. It cannot be mistaken for content,
  // as ParseDefinition refuses NUL bytes.
  [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
  void Advance() { ++m_pos; }
  void SkipSpaces() {
    while (!AtEnd() && IsSpace(Peek())) Advance();
  }

  // What stands at the current position, quoted, for messages.
  [[nodiscard]] std::string Shown() const {
    // Stops at a space or after 24 bytes, then runs on over continuation bytes (10xxxxxx). If byte
    // 24 is the first of a two-byte character, 25 bytes are shown.
    std::size_t end = m_pos;
    while (end < m_text.size() && !IsSpace(m_text[end]) && end - m_pos < kShownBytes) ++end;
    // Never cut a character in two.
    while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0U) == 0x80U) ++end;
    std::string shown;
    shown.reserve(end - m_pos + 2);
    shown.push_back('\'');
    shown.append(m_text.substr(m_pos, end - m_pos));
    shown.push_back('\'');
    return shown;
  }

  // A name, or "" when none starts here.
  std::string Name() {
    const std::size_t start = m_pos;
    if (!IsNameStart(Peek())) return {};
    while (!AtEnd() && IsNameChar(Peek())) Advance();
    return std::string(m_text.substr(start, m_pos - start));
  }

  // A name with dotted parts (Font.Height), or "" when no name starts here.
  std::string Path() {
    std::string path = Name();
    // No spaces are skipped around a dot. "Font.Height" is read as "Font", then ".Height" is
    // joined on, while "Font." fails for want of a second name.
    while (!path.empty() && Peek() == '.') {
      Advance();
      const std::string part = Name();
      if (part.empty()) Fail("expected a name after '" + path + ".'");
      path += "." + part;
    }
    return path;
  }

  DefinitionValue Value() {
    // The first character alone settles the kind. Words such as true come back as a Name, since
    // their meaning depends on the property.
    const char c = Peek();
    if (c == '-' || IsDigit(c)) return Integer();
    if (c == '"') return String();
    if (c == '[') return Set();
    if (IsNameStart(c)) {
      DefinitionValue v;
      v.kind = DefinitionValue::Kind::Name;
      v.text = Name();
      return v;
    }
    Fail("expected a value (a number, a \"string\", a name or a [set]), found " + Shown());
  }

 private:
  DefinitionValue Integer() {
    DefinitionValue v;
    v.kind = DefinitionValue::Kind::Integer;
    const std::size_t start = m_pos;
    const bool negative = Peek() == '-';
    if (negative) Advance();
    if (!IsDigit(Peek())) Fail("expected digits after '-'");
    std::int64_t magnitude = 0;
    // Testing after each digit rules out overflow: the magnitude is at most 999,999,999,999,999
    // before a step, so at most 9,999,999,999,999,999 after it, well within 64 bits. For "-11" it
    // goes 1, 11 and the sign is put on last. Reading stops at the first non-digit, so in "12ab"
    // the "ab" is left for ParseLine to refuse.
    while (IsDigit(Peek())) {
      magnitude = magnitude * 10 + (Peek() - '0');
      Advance();
      if (magnitude > kLargestNumber) {
        while (IsDigit(Peek())) Advance();
        // The remaining digits have been passed by now, so the message quotes the whole number.
        Fail("the number " + std::string(m_text.substr(start, m_pos - start)) + " is too large");
      }
    }
    v.integer = negative ? -magnitude : magnitude;
    return v;
  }

  DefinitionValue String() {
    DefinitionValue v;
    v.kind = DefinitionValue::Kind::String;
    Advance();  // the opening quote
    for (;;) {
      if (AtEnd()) Fail("unterminated string: expected a closing '\"'");
      const char c = Peek();
      Advance();
      if (c == '"') return v;
      if (c == '\\') {
        v.text += Escape();
      } else if (static_cast<unsigned char>(c) < 0x20U) {
        Fail("a control character in a string (write \\t or \\n)");
      } else {
        // Bytes from 0x80 up are copied here one by one. The cast in the test above keeps them
        // from counting as negative, and so as control characters, where char is signed.
        // ParseDefinition has already checked that together they form valid UTF-8.
        v.text += c;
      }
    }
  }

  // After a backslash.
  std::string Escape() {
    if (AtEnd()) Fail("unterminated string: expected a closing '\"'");
    const char c = Peek();
    Advance();
    switch (c) {
      case '"': return "\"";
      case '\\': return "\\";
      case 'n': return "\n";
      case 't': return "\t";
      case 'u': {
        char32_t code = 0;
        for (int i = 0; i < 4; ++i) {
          const int digit = HexDigit(Peek());
          if (digit < 0) Fail("\\u takes four hexadecimal digits");
          code = code * 16 + static_cast<char32_t>(digit);
          Advance();
        }
        // D800 to DFFF are surrogates, which stand for no character alone, and pairs are not
        // joined. A character above U+FFFF therefore has to be written directly in UTF-8. The four
        // digits have just been passed, so the message finds them at m_pos - 4.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) {
          Fail("\\u" + std::string(m_text.substr(m_pos - 4, 4)) + " is not a character");
        }
        return EncodeUtf8(code);
      }
      default:
        // A byte from 0x80 up is only a piece of a character, and quoting it alone would put
        // broken UTF-8 in the message.
        if (static_cast<unsigned char>(c) < 0x80U) {
          Fail(std::string("unknown escape '\\") + c + "' in a string");
        }
        Fail("unknown escape in a string");
    }
  }

  DefinitionValue Set() {
    DefinitionValue v;
    v.kind = DefinitionValue::Kind::Set;
    Advance();  // '['
    SkipSpaces();
    if (Peek() == ']') {
      Advance();
      return v;
    }
    for (;;) {
      // A name must follow '[' or a comma, so "[fsBold,]" fails here. Repeated names are kept as
      // written.
      std::string item = Name();
      if (item.empty()) {
        if (AtEnd()) Fail("unterminated set: expected ']'");
        Fail("expected a name in the set, found " + Shown());
      }
      v.items.push_back(std::move(item));
      SkipSpaces();
      if (Peek() == ']') {
        Advance();
        return v;
      }
      if (AtEnd()) Fail("unterminated set: expected ']'");
      if (Peek() != ',') Fail("expected ',' or ']' in the set, found " + Shown());
      Advance();
      SkipSpaces();
    }
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_line;
};

// One significant line's content: an object, a value or `end`.
DefinitionLine ParseLine(std::string_view content, int lineNumber, int depth) {
  LineScanner s(content, lineNumber);
  DefinitionLine line;
  line.line = lineNumber;
  line.depth = depth;
  // The leading name is read before the kind of line is known; what follows it decides. `end`
  // closes the definition only when it stands alone: "end = 1" is read as a value for a property
  // called end.
  const std::string first = s.Path();
  if (first.empty()) s.Fail("expected a property or an object, found " + s.Shown());
  s.SkipSpaces();
  if (s.AtEnd()) {
    if (first == kEndLine) {
      line.kind = DefinitionLine::Kind::End;
      return line;
    }
    s.Fail("expected '=' or ':' after '" + first + "'");
  }
  if (s.Peek() == ':') {
    if (first.find('.') != std::string::npos)
      s.Fail("an object's name has no dots: '" + first + "'");
    s.Advance();
    s.SkipSpaces();
    line.kind = DefinitionLine::Kind::Object;
    line.name = first;
    line.className = s.Name();
    if (line.className.empty()) s.Fail("expected a class name after '" + first + ":'");
  } else if (s.Peek() == '=') {
    s.Advance();
    s.SkipSpaces();
    if (s.AtEnd()) s.Fail("missing value after '" + first + " ='");
    line.kind = DefinitionLine::Kind::Value;
    line.property = first;
    line.value = s.Value();
  } else {
    s.Fail("expected '=' after '" + first + "', found " + s.Shown());
  }
  s.SkipSpaces();
  // One line holds one item, so "Left = 12 px" fails on 'px'. A '#' after a value is refused in
  // the same way, as comments need a line of their own.
  if (!s.AtEnd()) s.Fail("unexpected " + s.Shown() + " at the end of the line");
  return line;
}

// Checks that each line fits where it stands: the one window first, objects
// nested one level at a time, an object's values before the objects placed
// on it, and `end` last.
class Structure {
 public:
  void Add(const DefinitionLine& line) {
    auto fail = [&](const std::string& message) { throw DefinitionError(line.line, message); };
    const auto depth = static_cast<std::size_t>(line.depth);
    if (m_open.empty()) {
      if (line.kind != DefinitionLine::Kind::Object) {
        fail("expected the window's line 'Name: Class' first");
      }
      if (depth != 0) fail("the window's line 'Name: Class' is not indented");
      m_open.push_back({line.name, false});
      return;
    }
    if (line.kind == DefinitionLine::Kind::End) {
      if (depth != 0) fail("'end' is not indented");
      m_ended = true;
      return;
    }
    if (depth == 0) {
      if (line.kind == DefinitionLine::Kind::Object) {
        fail("a second window '" + line.name + "': a definition holds one");
      }
      fail("a value belongs indented under its object");
    }
    // A line may go one level below the innermost open object and no further. With just the window
    // open the size is 1, so depth 1 (two spaces) is the limit.
    if (depth > m_open.size()) {
      fail("indented too far: at most " + std::to_string(m_open.size() * kSpacesPerLevel) +
           " spaces here");
    }
    // The depth is between 1 and the size here, so this only shrinks the list and leaves an owner
    // at its back. After Form1 and Image1 the size is 2: a line at depth 2 belongs to Image1,
    // while one at depth 1 cuts the list to 1 and belongs to Form1.
    m_open.resize(depth);  // closes the objects deeper than this line's owner
    OpenObject& owner = m_open.back();
    if (line.kind == DefinitionLine::Kind::Value) {
      if (owner.holdsObjects) {
        fail("the values of " + owner.name + " come before the objects placed on it");
      }
      return;
    }
    // Set before the push, which may move the vector's elements and leave `owner` dangling.
    owner.holdsObjects = true;
    m_open.push_back({line.name, false});
  }

  [[nodiscard]] bool Started() const { return !m_open.empty(); }
  [[nodiscard]] bool Ended() const { return m_ended; }

 private:
  struct OpenObject {
    std::string name;
    bool holdsObjects = false;
  };
  std::vector<OpenObject> m_open;  // index = depth
  bool m_ended = false;
};

}  // namespace

const char* DescribeKind(DefinitionValue::Kind kind) {
  switch (kind) {
    case DefinitionValue::Kind::Integer: return "an integer";
    case DefinitionValue::Kind::String: return "a string";
    case DefinitionValue::Kind::Name: return "a name";
    case DefinitionValue::Kind::Set: return "a set";
  }
  return "a value";
}

std::vector<DefinitionLine> ParseDefinition(std::string_view text) {
  // Left in place, the mark would stand before the window's name and make the first line fail.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<DefinitionLine> lines;
  Structure structure;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline runs to the end of the text; `pos` then passes the size and
    // the loop ends.
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;

    // Comes before comments are skipped, so a bad byte inside a comment is an error too. The
    // column counts bytes, not characters.
    if (const std::size_t bad = InvalidUtf8At(raw); bad != std::string_view::npos) {
      throw DefinitionError(lineNumber, "invalid UTF-8 at column " + std::to_string(bad + 1));
    }
    if (raw.find('\0') != std::string_view::npos) {
      throw DefinitionError(lineNumber, "a NUL byte in the text");
    }
    while (!raw.empty() && (IsSpace(raw.back()) || raw.back() == '\r')) raw.remove_suffix(1);
    std::size_t indent = 0;
    while (indent < raw.size() && raw[indent] == ' ') ++indent;
    const std::string_view content = raw.substr(indent);
    // Comes before the checks on indentation and on text after `end`, so a comment may be indented
    // by any number of spaces and may follow `end`. A comment behind a tab does not get through,
    // because only spaces were counted as indentation.
    if (content.empty() || content.front() == '#') continue;

    if (structure.Ended()) throw DefinitionError(lineNumber, "text after 'end'");
    if (content.front() == '\t') {
      throw DefinitionError(lineNumber, "a tab in the indentation (indent with spaces)");
    }
    if (indent % kSpacesPerLevel != 0) {
      throw DefinitionError(lineNumber, "indented by " + std::to_string(indent) +
                                            " spaces: indent two spaces per level");
    }
    // Four spaces give depth 2; three were refused above.
    lines.push_back(ParseLine(content, lineNumber, static_cast<int>(indent / kSpacesPerLevel)));
    structure.Add(lines.back());
  }
  // Text made up of blank lines and comments ends here as well.
  if (!structure.Started()) throw DefinitionError(1, "the definition is empty");
  if (!structure.Ended()) {
    throw DefinitionError(lineNumber, "the definition stops before its closing 'end'");
  }
  return lines;
}

}  // namespace mp
