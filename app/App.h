#pragma once

// The program: parses the command line, picks the data folder, opens a window or runs
// headless, and drives the frame loop.
class App {
public:
    static int Main(int argc, char** argv);
};
