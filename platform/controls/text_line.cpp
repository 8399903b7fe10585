#include "platform/controls/text_line.h"

#include <algorithm>

#include "platform/controls/text_buffer.h"
#include "platform/graphics/font.h"
#include "platform/graphics/utf8.h"

namespace mp {

void TextLine::Measure(const FontFace& face, const TextBuffer& text) {
  if (m_face == &face) return;
  const std::u32string& codes = text.Text();
  m_face = &face;
  m_stops = face.CaretStops(text.Utf8());
  if (m_stops.size() != codes.size() + 1) {
    // The face disagrees about the code points: measure them one by one.
    m_stops.assign(1, 0);
    for (char32_t ch : codes) m_stops.push_back(m_stops.back() + face.TextWidth(EncodeUtf8(ch)));
  }
  // Hit-testing searches the stops, so they must never go back.
  for (std::size_t i = 1; i < m_stops.size(); ++i) {
    m_stops[i] = std::max(m_stops[i], m_stops[i - 1]);
  }
  m_bytes.assign(1, 0);
  for (char32_t ch : codes) m_bytes.push_back(m_bytes.back() + EncodeUtf8(ch).size());
}

int TextLine::StopX(int index) const {
  return m_stops[static_cast<std::size_t>(std::clamp(index, 0, Length()))];
}

int TextLine::IndexAt(long long x) const {
  // The boundary nearest to x.
  const auto it = std::lower_bound(m_stops.begin(), m_stops.end(), x,
                                   [](int stop, long long v) { return stop < v; });
  if (it == m_stops.begin()) return 0;
  if (it == m_stops.end()) return Length();
  const auto i = static_cast<int>(it - m_stops.begin());
  return x - *(it - 1) < *it - x ? i - 1 : i;
}

int TextLine::CharAt(long long x) const {
  // The last boundary at or before x.
  const auto it = std::upper_bound(m_stops.begin(), m_stops.end(), x,
                                   [](long long v, int stop) { return v < stop; });
  return std::max(0, static_cast<int>(it - m_stops.begin()) - 1);
}

TextLine::Span TextLine::Visible(int from, int to) const {
  const auto n = static_cast<std::ptrdiff_t>(m_stops.size()) - 1;
  const auto firstIt = std::upper_bound(m_stops.begin(), m_stops.end(), from);
  const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, (firstIt - m_stops.begin()) - 2);
  const auto lastIt = std::lower_bound(m_stops.begin(), m_stops.end(), to);
  const std::ptrdiff_t last = std::min<std::ptrdiff_t>(n, (lastIt - m_stops.begin()) + 1);
  Span span;
  span.x = m_stops[static_cast<std::size_t>(first)];
  span.fromByte = m_bytes[static_cast<std::size_t>(first)];
  span.toByte = last > first ? m_bytes[static_cast<std::size_t>(last)] : span.fromByte;
  return span;
}

}  // namespace mp
