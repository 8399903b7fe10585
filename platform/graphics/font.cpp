// TFont's properties and the process-wide font file override.
#include "platform/graphics/font.h"

#include <utility>

#include "platform/graphics/font_freetype_face.h"
#include "platform/graphics/font_system.h"

namespace mp {

namespace {

std::string& OverrideStorage() {
  static std::string path;
  return path;
}

}  // namespace

void SetFontFileOverride(std::string path) {
  OverrideStorage() = std::move(path);
}

const std::string& FontFileOverride() {
  return OverrideStorage();
}

std::string FontFileProblem(const std::string& path, int height) {
  return FreeTypeFace::Problem(FontSystem::Get(), FontFile{path, 0}, height);
}

void TFont::SetName(std::string name) {
  if (name == m_request.name) return;
  m_request.name = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == m_request.height) return;
  m_request.height = height;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  if (OnChange) OnChange();  // the face stays as it is
}

void TFont::SetStyle(TFontStyles style) {
  if (style == m_request.style) return;
  m_request.style = style;
  Changed();
}

void TFont::Assign(const TFont& other) {
  if (&other == this) return;
  const bool requestChanged = other.m_request != m_request;
  const bool changed = requestChanged || other.m_color != m_color;
  m_request = other.m_request;
  m_color = other.m_color;
  m_charset = other.m_charset;
  // The same request as the other font's: share the face it may have resolved.
  if (requestChanged) m_face = other.m_face;
  if (changed && OnChange) OnChange();
}

const FontFace& TFont::Face() const {
  if (m_face == nullptr) m_face = FontFace::Open(m_request);
  return *m_face;
}

void TFont::Changed() {
  m_face.reset();  // resolved again on the next Face()
  if (OnChange) OnChange();
}

}  // namespace mp
