/*
 * Callers get the SDL window through the GameWindow interface alone.
 */
#include "platform/GameWindow.h"

#include "platform/SdlGameWindow.h"

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    return SdlGameWindow::Create(options, error);
}
