// The least a program can do to show a picture in a window: SDL, a window, a renderer, one PNG
// decoded, uploaded, drawn and presented once. window_figures.sh times the game's cold start against it.
//   bare_first_picture PICTURE.png
#include <SDL.h>
#include <SDL_image.h>

int main(int argc, char** argv) {
  if (argc < 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) return 1;
  SDL_Texture* texture = IMG_LoadTexture(renderer, argv[1]);
  if (!texture) return 1;
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, NULL, NULL);
  SDL_RenderPresent(renderer);
  SDL_Delay(300);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
