/*
 * Passes text to and from SDL's clipboard, logging a warning when setting fails.
 */
#include "engine/backend/sdl/SystemClipboard.h"

#include <SDL.h>

#include "engine/scene/Log.h"

namespace engine {

void SystemClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning(std::string("the clipboard refused the text: ") + SDL_GetError());
}

std::string SystemClipboard::GetText() const {
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    // SDL allocated this string, so it is copied and then freed with SDL's own function.
    std::string copy(text);
    SDL_free(text);
    return copy;
}

}  // namespace engine
