#pragma once
// What every program's main() does: options, backend, application, scene, frame loop.
#include <functional>
#include <string>

namespace engine {
class Scene;
}

// Parses the command line (usage and exit code 2 on a bad one), opens the window or the headless
// backend, sets up the application, lets `build` assemble the scene and runs it. Returns main's
// exit code.
int RunProgram(int argc, char** argv, const std::string& program,
               const std::function<void(engine::Scene&)>& build);
