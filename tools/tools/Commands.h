// Subcommands of tessalune-tools. Each one adds itself to the parser and hands back
// how to run it; main() runs the one the user chose. To add a subcommand, write an
// Add...Command function and list it in main.cpp.
#pragma once
#include <functional>

#include <CLI/CLI.hpp>

namespace Tools {

// Exit codes shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the work itself failed (e.g. a file could not be written)
inline constexpr int kExitUsage = 2;   // bad options

struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;  // called after a successful parse when app was chosen
};

Command AddEasingCommand(CLI::App& parent);

}  // namespace Tools
