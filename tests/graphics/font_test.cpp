// Fonts: matching and metrics, measuring text, drawing it within a clip,
// falling back when a font or a glyph is missing, and TFont's change events.
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/font_box_face.h"

namespace mp {
namespace {

// Checks font faces by opening them from a FontRequest, drawing into a small in-memory Surface and
// comparing metrics, pixels and the bounds of what changed. The expected names and sizes are those
// of DejaVu Sans, so tests on the FontTest fixture are skipped where it is missing, while the
// BoxFace test needs no font file. The font file override outlives a test, which is why the
// fixture clears it afterwards. The last test covers TFont, which counts as changed only when a
// value differs and gives a face matching its current values.
const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// Surfaces hold Pixel values with red in the top byte, while DrawText takes a TColor with red in
// the lowest. Black and white read the same in both.
constexpr Pixel kBlack = 0x000000;

// The tests rely on the font the designed layout was made with.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // An override left set would make later requests by name open that file instead.
  void TearDown() override { SetFontFileOverride(""); }
};

// A request by name with no file and no style. Negative heights give the em and positive ones the
// whole cell, so -11 and 13 ask for the same size.
FontRequest Designed(int height = -11) {
  return {"MS Sans Serif", height, 0, {}};
}

// A small surface filled with one colour.
class Surface {
 public:
  // The view points into m_pixels, so m_pixels has to be declared, and thereby built, before
  // m_view.
  Surface(int width, int height, Pixel fill)
      : m_pixels(static_cast<std::size_t>(width * height), fill),
        m_view{m_pixels.data(), width, height, width},
        m_fill(fill) {}
  // A copied view would still point at the first surface's pixels, so copying is ruled out.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  [[nodiscard]] const PixelView& View() const { return m_view; }
  [[nodiscard]] Pixel At(int x, int y) const { return m_view.Row(y)[x]; }
  // The bounds of every pixel that no longer has the fill colour.
  [[nodiscard]] TRect Changed() const {
    // Starts empty and relies on Union leaving an empty rectangle out; otherwise the bounds would
    // stretch to the origin. One changed pixel at (3, 2) gives {3, 2, 4, 3}, as right and bottom
    // are exclusive.
    TRect bounds;
    for (int y = 0; y < m_view.height; ++y) {
      for (int x = 0; x < m_view.width; ++x) {
        // A pixel painted in exactly the fill colour cannot be told apart and does not count, so
        // tests draw in a contrasting colour.
        if (At(x, y) != m_fill) bounds = bounds.Union(TRect::FromSize(x, y, 1, 1));
      }
    }
    return bounds;
  }
  [[nodiscard]] const std::vector<Pixel>& Pixels() const { return m_pixels; }

 private:
  std::vector<Pixel> m_pixels;
  PixelView m_view;
  Pixel m_fill;
};

// Adding a rectangle that already lies inside leaves the outer one as it was. With {10, 4, 30, 9}
// outside, {12, 5, 20, 8} passes, but a right edge of 31 would widen the union and fail.
bool Inside(const TRect& inner, const TRect& outer) {
  return outer.Union(inner) == outer;
}

TEST_F(FontTest, DesignedFontMetricsAndScaledSizes) {
  struct Case {
    FontRequest request;
    int ascent = 0;
    int descent = 0;
  };
  // The last two heights are the em of 11 scaled up from 96 pixels per inch: 11 * 120 / 96 = 13.75
  // gives 14, and 11 * 144 / 96 = 16.5 gives 17.
  const Case cases[] = {
      {Designed(-11), 10, 3},              // by name
      {{"", -11, 0, kDejaVuSans}, 10, 3},  // by file
      {Designed(0), 10, 3},                // the default height
      {Designed(13), 10, 3},               // a cell of 13 is the em of 11
      {Designed(-14), 13, 3},              // 120 pixels per inch
      {Designed(-17), 16, 4},              // 144 pixels per inch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.request.height << " file " << c.request.file);
    const auto face = FontFace::Open(c.request);
    EXPECT_EQ(face->Family(), "DejaVu Sans");
    EXPECT_EQ(face->Ascent(), c.ascent);
    EXPECT_EQ(face->Descent(), c.descent);
    EXPECT_EQ(face->ZeroHeight(), c.ascent + c.descent);
  }
  // Compares the pointers, so two equal requests must lead to one and the same face object.
  EXPECT_EQ(FontFace::Open(Designed()), FontFace::Open(Designed())) << "faces are shared";
}

TEST_F(FontTest, BoldAndItalicAreHonouredByNameAndForAFile) {
  const std::string text = "Mixpaint";
  // The second round names the regular font's file, so bold and italic must take effect even
  // though that file holds the upright, regular face.
  for (const std::string& file : {std::string(), kDejaVuSans}) {
    SCOPED_TRACE(file.empty() ? "by name" : "by file");
    const auto regular = FontFace::Open({"MS Sans Serif", -11, 0, file});
    const auto bold = FontFace::Open({"MS Sans Serif", -11, fsBold, file});
    const auto italic = FontFace::Open({"MS Sans Serif", -11, fsItalic, file});
    EXPECT_EQ(bold->Family(), "DejaVu Sans");
    EXPECT_GT(bold->TextWidth(text), regular->TextWidth(text));

    // Same size, position, text and colour for both, so a difference in pixels can come only from
    // the style.
    Surface upright(60, 16, kBlack);
    Surface slanted(60, 16, kBlack);
    regular->DrawText(upright.View(), upright.View().Bounds(), 2, 1, text, clWhite);
    italic->DrawText(slanted.View(), slanted.View().Bounds(), 2, 1, text, clWhite);
    EXPECT_NE(upright.Pixels(), slanted.Pixels());
  }
}

TEST_F(FontTest, CaretStopsHaveOneStopPerCodePointAndEndAtTheWidth) {
  struct Case {
    const char* utf8 = "";
    std::size_t code_points = 0;
  };
  // The counts fix how malformed UTF-8 is split: each byte of a bad sequence stands for one
  // character. The surrogate ED A0 80 therefore counts 3, and the four bytes above U+10FFFF count
  // 4.
  const Case cases[] = {
      {"", 0},
      {"Mix 1", 5},
      {"\xD1\x86\xD0\xB2\xD0\xB5\xD1\x82", 4},  // Cyrillic, two bytes each
      {"\xF0\x9F\x98\x80", 1},                  // outside the basic plane
      {"a\xFFz", 3},                            // a byte that starts nothing
      {"\xE2\x82", 2},                          // a sequence cut off
      {"\xC0\xAF", 2},                          // an overlong slash
      {"\xED\xA0\x80", 3},                      // a surrogate
      {"\xED\xBF\xBF", 3},                      // the last surrogate
      {"\xF4\x90\x80\x80", 4},                  // above U+10FFFF
      {"\x01\t\n", 3},                          // control characters
  };
  const BoxFace boxes(-11);
  const auto dejavu = FontFace::Open(Designed());
  // Both kinds of face must follow the same rules. The cast gives the two list entries one pointer
  // type, which the braced list needs.
  for (const FontFace* face : {dejavu.get(), static_cast<const FontFace*>(&boxes)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << face->Family() << " \"" << c.utf8 << "\"");
      const std::vector<int> stops = face->CaretStops(c.utf8);
      // Stops the test on a wrong count, so front and back below are not called on an empty
      // vector. The empty text still has one stop, at 0, which is also its width.
      ASSERT_EQ(stops.size(), c.code_points + 1);
      EXPECT_EQ(stops.front(), 0);
      EXPECT_EQ(stops.back(), face->TextWidth(c.utf8));
      // Every one of these shows something, a box at least, so each advances.
      for (std::size_t i = 1; i < stops.size(); ++i) EXPECT_LT(stops[i - 1], stops[i]) << i;
    }
  }
}

TEST_F(FontTest, CyrillicDrawsVisibleAntiAliasedGlyphsInsideItsCell) {
  const std::string text = "\xD1\x86\xD0\xB2\xD0\xB5\xD1\x82";  // "tsvet"
  const auto face = FontFace::Open(Designed());
  Surface surface(48, 20, kBlack);
  face->DrawText(surface.View(), surface.View().Bounds(), 5, 3, text, clWhite);

  // The cell, with a pixel to each side for glyphs that overhang their advance.
  const TRect cell = TRect::FromSize(4, 3, face->TextWidth(text) + 2, face->ZeroHeight());
  const TRect changed = surface.Changed();
  EXPECT_TRUE(Inside(changed, cell))
      << changed.Left << "," << changed.Top << " " << changed.Right << "," << changed.Bottom;
  EXPECT_GE(changed.Height(), 6) << "x-height and the tail of the first letter";
  // The cell is 2 wider than the text, so this asks for ink across at least the text's width less
  // 2, leaving room for blank edges in the outer letters.
  EXPECT_GE(changed.Width(), cell.Width() - 4);
  int partial = 0;
  // Adds 1 for each pixel that is neither background nor full white. Drawing without grey levels
  // would leave the sum at 0.
  for (Pixel p : surface.Pixels()) partial += p != kBlack && p != 0xFFFFFF;
  EXPECT_GT(partial, 0) << "grey-scale anti-aliasing";
}

TEST_F(FontTest, DrawingBlendsTheColourByCoverage) {
  const std::string text = "Aa\xD1\x86 \xE2\x96\x88";  // a full block among letters
  const auto face = FontFace::Open(Designed());
  // White over black leaves each pixel's coverage in every channel.
  Surface coverage(40, 16, kBlack);
  // Text and position are the same as in the second drawing, so pixel i of one surface belongs to
  // pixel i of the other.
  face->DrawText(coverage.View(), coverage.View().Bounds(), 1, 1, text, clWhite);

  const Pixel background = 0x50A0F0;
  Surface blended(40, 16, background);
  face->DrawText(blended.View(), blended.View().Bounds(), 1, 1, text, clHighlight);
  const Pixel colour = PixelOf(clHighlight);
  for (std::size_t i = 0; i < blended.Pixels().size(); ++i) {
    // White over black gives 0 + 255 * a / 255 = a in each channel, so the lowest byte is enough.
    const auto a = static_cast<int>(coverage.Pixels()[i] & 0xFFU);
    Pixel expected = 0;
    for (unsigned shift = 0; shift < 24; shift += 8) {
      const auto d = static_cast<int>((background >> shift) & 0xFFU);
      const auto s = static_cast<int>((colour >> shift) & 0xFFU);
      // The difference can be negative, hence the signed ints, and division rounds towards zero.
      // For blue, 240 under 215 at coverage 128 gives -25 * 128 / 255 = -12, so 228.
      expected |= static_cast<Pixel>(d + (s - d) * a / 255) << shift;
    }
    // Ends the test at the first wrong pixel instead of reporting up to 640 of them.
    ASSERT_EQ(blended.Pixels()[i], expected) << "pixel " << i;
  }
  // Where coverage is 255 the formula gives d + (s - d) = s, so the text colour has to appear
  // unmixed somewhere.
  EXPECT_NE(std::find(blended.Pixels().begin(), blended.Pixels().end(), colour),
            blended.Pixels().end())
      << "the full block shows the plain colour";
}

TEST_F(FontTest, DrawingTouchesNothingOutsideTheClipOrTheView) {
  const std::string text = "Mixpaint \xD1\x86\xD0\xB2\xD0\xB5\xD1\x82 \xFF";
  const auto face = FontFace::Open(Designed());
  struct Case {
    TRect clip;
    int x = 0;
    int top = 0;
  };
  // The widest clip leaves the view as the sole limit, and its width does not fit an int.
  // Positions next to INT_MAX and INT_MIN would overflow as soon as an advance or an ascent is
  // added or an edge subtracted in plain int arithmetic.
  const Case cases[] = {
      {{10, 4, 30, 9}, 2, 1},  // cuts glyphs on every side
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, -7, -6},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 30, 12},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, 0},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MIN, INT_MIN},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX - 3, INT_MAX},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, INT_MIN + 2},
      {{20, 20, 10, 10}, 0, 0},  // an empty clip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " top " << c.top);
    Surface surface(36, 14, kBlack);
    face->DrawText(surface.View(), c.clip, c.x, c.top, text, clWhite);
    // Both limits hold at once: clip {10, 4, 30, 9} lies within the 36 by 14 view and stays as it
    // is, while the widest one shrinks to the view.
    const TRect allowed = c.clip.Intersect(surface.View().Bounds());
    EXPECT_TRUE(Inside(surface.Changed(), allowed));
  }
  Surface surface(36, 14, kBlack);
  const TRect clip{10, 4, 30, 9};
  face->DrawText(surface.View(), clip, 2, 1, text, clWhite);
  // The loop above would also pass if nothing were ever drawn; this rules that out.
  EXPECT_FALSE(surface.Changed().IsEmpty()) << "the clipped part is still drawn";

  face->DrawText(PixelView{}, clip, 0, 0, text, clWhite);  // no pixels at all
}

TEST_F(FontTest, MissingCharactersComeFromAnotherFontOrShowAsABox) {
  const auto face = FontFace::Open(Designed());
  const auto draw = [&](const std::string& text) {
    // Surface can be neither copied nor moved, so the lambda hands it back through a pointer.
    auto surface = std::make_unique<Surface>(24, 16, kBlack);
    face->DrawText(surface->View(), surface->View().Bounds(), 2, 1, text, clWhite);
    return surface;
  };
  const auto box = draw("\xF4\x8F\xBF\xBD");  // U+10FFFD: no font has it
  // A byte that is not valid UTF-8 must leave a visible mark as well, instead of vanishing from
  // the text.
  const auto invalid = draw("\xFF");
  EXPECT_FALSE(box->Changed().IsEmpty());
  EXPECT_FALSE(invalid->Changed().IsEmpty());
  // U+2312, an arc: DejaVu Sans lacks it, DejaVu Sans Mono of the pinned fonts has it.
  const auto arc = draw("\xE2\x8C\x92");
  EXPECT_FALSE(arc->Changed().IsEmpty());
  EXPECT_NE(arc->Pixels(), box->Pixels()) << "drawn from the fallback font, not as a box";
}

TEST_F(FontTest, AnUnusableFileFallsBackToTheName) {
  const std::filesystem::path garbage =
      std::filesystem::path(testing::TempDir()) / "mixpaint_font_test_garbage.ttf";
  std::ofstream(garbage) << "not a font at all";
  // Three ways to be unusable: no such path, a file that is no font, and a folder. Each must give
  // the family and the cell height of 13 that the name alone gives.
  for (const std::string& file :
       {std::string("/nonexistent/font.ttf"), garbage.string(), std::string("/usr/share/fonts")}) {
    SCOPED_TRACE(file);
    const auto face = FontFace::Open({"MS Sans Serif", -11, 0, file});
    EXPECT_EQ(face->Family(), "DejaVu Sans");
    EXPECT_EQ(face->ZeroHeight(), 13);
  }
  std::filesystem::remove(garbage);

  // The override takes the same way back to the name when its file cannot be opened.
  SetFontFileOverride("/nonexistent/font.ttf");
  EXPECT_EQ(FontFace::Open(Designed())->Family(), "DejaVu Sans");
  // The Mono file may be missing even where DejaVu Sans is installed, so this part runs only if it
  // is there. The request still asks by name, which shows that the override wins.
  if (std::filesystem::exists(kDejaVuSansMono)) {
    SetFontFileOverride(kDejaVuSansMono);
    EXPECT_EQ(FontFace::Open(Designed())->Family(), "DejaVu Sans Mono");
  }
}

TEST_F(FontTest, ExtremeHeightsGiveUsableFaces) {
  // INT_MIN has no positive counterpart in an int, so turning a negative height into a size by
  // plain negation would overflow.
  for (int height : {INT_MIN, -100000, -1, 1, 100000, INT_MAX}) {
    SCOPED_TRACE(height);
    const auto face = FontFace::Open(Designed(height));
    EXPECT_GT(face->ZeroHeight(), 0);
    EXPECT_GE(face->TextWidth("W"), 0);
    Surface surface(8, 8, kBlack);
    // Nothing is expected of the pixels; the call has to return with glyphs far larger than the 8
    // by 8 surface, or lying wholly outside it.
    face->DrawText(surface.View(), surface.View().Bounds(), -3, -50, "W", clWhite);
  }
}

TEST(BoxFaceTest, HasTheDesignedProportionsAndDrawsBoxes) {
  struct Case {
    int height = 0;
    int ascent = 0;
    int descent = 0;
  };
  // Height 0 means the default of -11. Doubling the em to 22 doubles both parts, and a cell of 26
  // is the same size again, since 20 + 6 = 26.
  for (const Case& c : {Case{-11, 10, 3}, Case{0, 10, 3}, Case{-22, 20, 6}, Case{26, 20, 6}}) {
    SCOPED_TRACE(c.height);
    const BoxFace face(c.height);
    EXPECT_EQ(face.Ascent(), c.ascent);
    EXPECT_EQ(face.Descent(), c.descent);
  }
  const BoxFace face(-11);
  Surface surface(30, 16, kBlack);
  face.DrawText(surface.View(), surface.View().Bounds(), 0, 0, "a ", clWhite);
  const TRect changed = surface.Changed();
  EXPECT_FALSE(changed.IsEmpty());
  // The text's top is at 0, so the baseline lies at the ascent, 10. Bottom is exclusive, which
  // makes row 9 the last one painted.
  EXPECT_EQ(changed.Bottom, face.Ascent()) << "the box stands on the baseline";
  EXPECT_LE(changed.Right, face.TextWidth("a")) << "the space stays blank";
}

TEST_F(FontTest, TFontRaisesOnChangeOnlyForRealChanges) {
  TFont font;
  int changes = 0;
  font.OnChange = [&] { ++changes; };
  // Opens a face before the changes start, so the check at the end shows that an earlier face is
  // not kept once the height differs.
  EXPECT_EQ(font.Face().ZeroHeight(), 13);

  struct Step {
    const char* what = "";
    std::function<void()> act;
    int changes_after = 0;
  };
  TFont same;
  TFont bigger;
  bigger.SetHeight(-17);
  // The steps build on each other and changes_after is a running total, so their order matters.
  // The first five set values that a new TFont already has. The last one alters name, height,
  // colour and style together, yet raises a single event, from 4 to 5.
  const Step steps[] = {
      {"same name", [&] { font.SetName("MS Sans Serif"); }, 0},
      {"same height", [&] { font.SetHeight(-11); }, 0},
      {"same colour", [&] { font.SetColor(clWindowText); }, 0},
      {"same style", [&] { font.SetStyle(0); }, 0},
      {"assign an equal font", [&] { font.Assign(same); }, 0},
      {"new colour", [&] { font.SetColor(RGB(255, 0, 0)); }, 1},
      {"new style", [&] { font.SetStyle(fsBold); }, 2},
      {"new name", [&] { font.SetName("Sans"); }, 3},
      {"new height", [&] { font.SetHeight(-14); }, 4},
      {"assign another font", [&] { font.Assign(bigger); }, 5},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(changes, step.changes_after) << step.what;
  }
  EXPECT_EQ(font.Height(), -17);
  // A height of -17 has an ascent of 16 and a descent of 4, together 20.
  EXPECT_EQ(font.Face().ZeroHeight(), 20) << "the face follows the font";
}

}  // namespace
}  // namespace mp
