#pragma once
// Runs a built program of the game the way a user or CI does, for the end-to-end suites.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testrun {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// `program` is a file name in the build's bin folder; `args` are passed through the shell.
inline RunResult RunProgram(const std::string& program, const std::string& args) {
  RunResult r;
  std::string cmd = std::string(MAHJONG_BIN_DIR) + "/" + program + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace testrun
