/*
 * Reads XML text by recursive descent, with one cursor moving forward over a view of the caller's
 * text. Reading goes declaration, root element, end of text, with comments and white space skipped
 * between them, and an element reads its children by calling itself. A failed check throws at once
 * with the byte offset of the cursor, so no partial tree is returned. The tree copies its strings
 * and does not depend on the text afterwards.
 */
#include "tests/resources/mini_xml.h"

#include <stdexcept>

namespace mp::testing {

namespace {

class XmlReader {
 public:
  explicit XmlReader(std::string_view text) : m_text(text) {}

  XmlDocument Document() {
    XmlDocument doc;
    if (!m_text.starts_with("<?xml")) Fail("no XML declaration at the start");
    const std::size_t end = m_text.find("?>");
    if (end == std::string_view::npos) Fail("unterminated declaration");
    doc.declaration = std::string(m_text.substr(0, end + 2));
    m_pos = end + 2;
    SkipMisc();
    doc.root = Element();
    SkipMisc();
    if (m_pos != m_text.size()) Fail("content after the root element");
    return doc;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("xml at " + std::to_string(m_pos) + ": " + what);
  }
  // The cursor never passes the end of the text, which substr would answer with an exception; at
  // the end the rest is empty and no token matches.
  [[nodiscard]] bool At(std::string_view s) const { return m_text.substr(m_pos).starts_with(s); }
  void Expect(std::string_view s) {
    if (!At(s)) Fail("expected '" + std::string(s) + "'");
    m_pos += s.size();
  }
  void SkipSpace() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                     m_text[m_pos] == '\r' || m_text[m_pos] == '\t')) {
      ++m_pos;
    }
  }
  // White space and comments.
  void SkipMisc() {
    for (;;) {
      SkipSpace();
      if (!At("<!--")) return;
      const std::size_t end = m_text.find("-->", m_pos);
      if (end == std::string_view::npos) Fail("unterminated comment");
      m_pos = end + 3;
    }
  }
  std::string Name() {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == ':' || c == '-' || c == '_' || c == '.')) {
        break;
      }
      ++m_pos;
    }
    // Refusing an empty name also ends the attribute loop of Element() when the text runs out
    // inside a tag.
    if (m_pos == start) Fail("expected a name");
    return std::string(m_text.substr(start, m_pos - start));
  }

  XmlElement Element() {
    XmlElement e;
    Expect("<");
    e.name = Name();
    for (;;) {
      SkipSpace();
      if (At("/>")) {
        m_pos += 2;
        return e;
      }
      if (At(">")) {
        ++m_pos;
        break;
      }
      std::string attribute = Name();
      SkipSpace();
      Expect("=");
      SkipSpace();
      Expect("\"");
      // The value is taken raw up to the next quote, so an entity such as &amp; stays as five
      // characters.
      const std::size_t end = m_text.find('"', m_pos);
      if (end == std::string_view::npos) Fail("unterminated attribute value");
      // emplace keeps the first value and reports false for a name already present.
      if (!e.attributes.emplace(attribute, m_text.substr(m_pos, end - m_pos)).second) {
        Fail("attribute " + attribute + " twice");
      }
      m_pos = end + 1;
    }
    for (;;) {
      // After this skip only an end tag or a child may follow; anything else counts as text.
      SkipMisc();
      if (At("</")) {
        m_pos += 2;
        if (Name() != e.name) Fail("mismatched end tag of " + e.name);
        SkipSpace();
        Expect(">");
        return e;
      }
      if (!At("<")) Fail("text inside " + e.name);
      e.children.push_back(Element());
    }
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

XmlDocument ParseXml(std::string_view text) {
  return XmlReader(text).Document();
}

}  // namespace mp::testing
