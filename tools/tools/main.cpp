// tessalune-tools: small utilities for designers and developers.
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Tessalune designer's tools"};
    app.name("tessalune-tools");
    app.require_subcommand(1);

    std::vector<Tools::Command> commands;
    commands.push_back(Tools::AddEasingCommand(app));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // A bad option names the problem, then shows the usage of the command it belongs to.
        std::fprintf(stderr, "tessalune-tools: %s\n\n", e.what());
        std::string usage = app.help();
        for (const Tools::Command& c : commands)
            if (c.app->parsed()) usage = c.app->help(app.get_name());
        std::fprintf(stderr, "%s", usage.c_str());
        return Tools::kExitUsage;
    }

    for (const Tools::Command& c : commands)
        if (c.app->parsed()) return c.run();
    return Tools::kExitUsage;
}
