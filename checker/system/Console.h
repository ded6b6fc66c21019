#pragma once

#include "checker/report/TerminalStyle.h"

#include <cstdlib>
#include <memory>
#include <ostream>

// Where the tool's words go. On Windows a console gets them as wide
// characters, so that a path such as "Skyrim Spécial" prints as typed, and
// colour only once the console has agreed to interpret escape sequences; a
// pipe or a file gets UTF-8 bytes. Elsewhere it is standard output and
// error as they are.
class Console
{
  public:
    Console();
    // A console window of the program's own, as when it is double-clicked in
    // Explorer or a file is dropped onto it, closes as soon as the program
    // ends: whatever the outcome, it waits here until the player has read it
    // and pressed Enter.
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    std::ostream& Out() { return *out; }
    std::ostream& Err() { return *err; }

    // Colour when the output is a terminal that shows it and NO_COLOR is not
    // set; otherwise plain text, fit for a forum post or a test.
    TerminalStyle Style() const
    {
        return TerminalStyle{colour && std::getenv("NO_COLOR") == nullptr};
    }

  private:
    struct Platform;
    std::unique_ptr<Platform> platform;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    bool colour = false;
};
