/*
 * Turns the three scroll bars into one drawing colour and paints on Image1 with it. Each bar's
 * handler recomposes CurrentColor from all three positions and shows its own position in an edit
 * box. The mouse handlers and Button1Click read that shared global later, so moving a bar
 * recolours nothing already drawn.
 */
#include "src/main_form.h"

#include <string>

TForm1* Form1 = nullptr;
mp::TColor CurrentColor = mp::clBlack;

namespace {

// Red, green and blue from the three bars, in the low 8 bits of each.
mp::TColor ComposeColor(const TForm1& form) {
  const int red = form.ScrollBar1->Position() & 0xFF;
  const int green = form.ScrollBar2->Position() & 0xFF;
  const int blue = form.ScrollBar3->Position() & 0xFF;
  // Red takes the lowest byte: positions 200, 1 and 0 give 200 + 256 = 456.
  return red + green * 256 + blue * 65536;
}

}  // namespace

void TForm1::ScrollBar1Change(mp::TObject* /*Sender*/) {
  CurrentColor = ComposeColor(*this);
  Edit2->SetText(std::to_string(ScrollBar1->Position()));
}

void TForm1::Button1Click(mp::TObject* /*Sender*/) {
  Edit1->SetColor(CurrentColor);
}

void TForm1::ScrollBar2Change(mp::TObject* /*Sender*/) {
  CurrentColor = ComposeColor(*this);
  Edit3->SetText(std::to_string(ScrollBar2->Position()));
}

void TForm1::ScrollBar3Change(mp::TObject* /*Sender*/) {
  CurrentColor = ComposeColor(*this);
  Edit4->SetText(std::to_string(ScrollBar3->Position()));
}

void TForm1::Image1MouseMove(mp::TObject* /*Sender*/, mp::TShiftState Shift, int X, int Y) {
  Image1->Canvas().Pen().SetColor(CurrentColor);
  Image1->Canvas().Brush().SetColor(CurrentColor);
  if (Shift.Contains(mp::ssLeft)) Image1->Canvas().LineTo(X, Y);
}

void TForm1::Image1MouseDown(mp::TObject* /*Sender*/, mp::TMouseButton Button,
                             mp::TShiftState /*Shift*/, int X, int Y) {
  mp::TCanvas& canvas = Image1->Canvas();
  if (Button == mp::mbLeft) canvas.MoveTo(X, Y);
  // With fsBorder the fill spreads until it meets CurrentColor, crossing other colours on its way.
  if (Button == mp::mbRight) canvas.FloodFill(X, Y, CurrentColor, mp::fsBorder);
}

void TForm1::SpinEdit1Change(mp::TObject* /*Sender*/) {
  const int width = SpinEdit1->Value();
  Image1->Canvas().Pen().SetWidth(width);
}
