// SPDX-License-Identifier: MIT
#pragma once
// Runs the built quizmake and gives back what it said and its exit code.
#include <string>
#include <vector>

namespace qp::test {

struct QuizmakeRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs quizmake with the arguments in `workDir`, without a shell, `input` on its standard
// input.
QuizmakeRun runQuizmake(const std::vector<std::string>& args, const std::string& workDir,
                        const std::string& input = "");

// The same for any program, `argv[0]` its path: a shell that runs quizmake, say.
QuizmakeRun runProgram(const std::vector<std::string>& argv, const std::string& workDir,
                       const std::string& input = "");

void writeText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);

}  // namespace qp::test
