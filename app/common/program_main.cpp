/*
 * Turns a command line into a running application in fixed stages: parse the options, check the
 * data folder, create a backend, initialise, and only then build and run the scene. A stage that
 * fails writes to stderr and ends the program, so the scene callback never sees an uninitialised
 * application. A bad command line returns 2, a help request 0, and the later failures 1.
 */
#include "app/common/program_main.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/app_options.h"
#include "engine/application.h"
#include "engine/backend.h"

int RunProgram(int argc, char** argv, const std::string& program,
               const std::function<void(engine::Scene&)>& build) {
  engine::ParseResult parsed = engine::ParseAppOptions(argc, argv, program);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), engine::Usage(program).c_str());
    return 2;
  }
  const engine::AppOptions& options = parsed.options;
  if (options.help) {
    std::fputs(engine::Usage(program).c_str(), stdout);
    return 0;
  }
  // Without its data the program can only show an empty window; say so instead.
  const std::string dataDir = engine::DataDirOf(options);
  // With an error_code, a path that cannot be examined gives false instead of an exception.
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    std::fprintf(stderr, "%s: the data folder %s does not exist or is not a folder\n", program.c_str(), dataDir.c_str());
    return 1;
  }

  std::unique_ptr<engine::Backend> backend;
  if (options.headless) {
    backend = engine::CreateHeadlessBackend(options);
  } else {
    std::string error;
    backend = engine::CreateSdlBackend(options, &error);
    if (!backend) {
      std::fprintf(stderr, "%s: %s\nrun without a window: %s --headless --frames 600\n", program.c_str(),
                   error.empty() ? "cannot open a window" : error.c_str(), program.c_str());
      return 1;
    }
  }

  // The application takes over the backend, so the local pointer is empty from here on.
  engine::Application app(options, std::move(backend));
  std::string error;
  if (!app.Init(&error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  build(app.GetScene());
  return app.Run();
}
