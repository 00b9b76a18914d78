#pragma once
// SDL-based implementations of the engine's seams, shared by the window and the headless backends.
// Nothing here exposes an SDL type, so a game only ever includes engine headers.

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/font.h"
#include "engine/image.h"
#include "engine/sound_decoder.h"
#include "engine/url_opener.h"

namespace eng::sdl {

// SDL_image: PNG (and whatever else SDL_image reads) from files or memory.
std::unique_ptr<ImageDecoder> makeImageDecoder();
// SDL_ttf with families resolved through fontconfig ("Arial" finds Arial or its metric twin).
std::unique_ptr<FontRasterizer> makeFontRasterizer();
// SDL_mixer on an opened audio device; sounds are loaded once per name from assetRoot, and a name
// that fails is logged once as "missing sound: NAME (reason)". Without an audio device every call is
// silent. stopAllEffects() halts the effects playing now; resumeAllEffects() resumes paused channels;
// neither keeps later effects from playing.
std::unique_ptr<AudioBackend> makeMixerAudio(std::string assetRoot);
// SDL_mixer's decoders, as the game's audio uses them (44.1 kHz, 16-bit stereo), on SDL's dummy audio
// driver: no sound card is needed and nothing is heard. One at a time, and not while the game's own
// audio is open.
std::unique_ptr<SoundDecoder> makeSoundDecoder();
// Hands the text to SDL_OpenURL when it is an http(s) URL (SDL starts the platform's opener
// directly, without a shell); anything else is only logged.
std::unique_ptr<UrlOpener> makeUrlOpener();

}  // namespace eng::sdl
