// SPDX-License-Identifier: MIT
#include "run_quizmake.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/temp_dir.h"

namespace qp::test {

// Runs a program as a child process with its standard streams tied to files, then gives back its
// exit code and both outputs as strings. runQuizmake only puts the program's path in front of the
// arguments; runProgram does the fork, the wait and the reading. With files instead of pipes the
// child cannot block on a full pipe while the parent waits.
QuizmakeRun runQuizmake(const std::vector<std::string>& args, const std::string& workDir,
                        const std::string& input) {
  std::vector<std::string> argv = {QUIZMAKE_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv, workDir, input);
}

QuizmakeRun runProgram(const std::vector<std::string>& args, const std::string& workDir,
                       const std::string& input) {
  // What it reads and says is kept outside the folder it works in, which a test may list.
  TempDir capture("qp-quizmake");
  std::string outPath = capture.path("out");
  std::string errPath = capture.path("err");
  std::string inPath = capture.path("in");
  writeText(inPath, input);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open(inPath.c_str(), O_RDONLY);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    if (out < 0 || err < 0 || in < 0 || chdir(workDir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // A signal may interrupt the wait; the child is still running then, so wait again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  QuizmakeRun run;
  // A child killed by a signal gives 128 plus its number: SIGABRT, 6, becomes 134.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = readText(outPath);
  run.err = readText(errPath);
  return run;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace qp::test
