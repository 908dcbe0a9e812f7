#include "platform/GameWindow.h"

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions&, std::string& error) {
    error = "the window is not available in this build";
    return nullptr;
}
