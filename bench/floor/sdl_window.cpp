// The floor of the program's own stack: a bare window on SDL's software
// window surface, placed and sized as the program's client area, filled with
// the window's background colour. A drag with the left button marks a 3 x 3
// square at each move and presents just that; a right click fills the whole
// window with the next colour and presents it. The real-window benchmark
// measures the program against it.
#include <SDL.h>

#include <cstdint>

#include "bench/floor/floor_window.h"

namespace {

using floor_window::kFaceGrey;
constexpr int kMark = 3;

void Fill(SDL_Window* window, const SDL_Rect* rect, std::uint8_t grey) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  SDL_FillRect(surface, rect, SDL_MapRGB(surface->format, grey, grey, grey));
  if (rect == nullptr) {
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_UpdateWindowSurfaceRects(window, rect, 1);
  }
}

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", floor_window::kLeft, floor_window::kTop,
                                        floor_window::kWidth, floor_window::kHeight, 0);
  if (window == nullptr) return 1;
  Fill(window, nullptr, kFaceGrey);
  std::uint8_t fillGrey = 0;
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    } else if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
      const SDL_Rect mark{event.motion.x - 1, event.motion.y - 1, kMark, kMark};
      Fill(window, &mark, 0);
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_RIGHT) {
      Fill(window, nullptr, fillGrey);
      fillGrey = static_cast<std::uint8_t>(fillGrey + kFaceGrey / 2);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
