// quizplayer: plays matching quizzes, multiple-choice quizzes and typed-answer tests
// on an 80 x 25 text screen.
#include <cstdio>
#include <exception>

#include "platform/alsa_speaker.h"
#include "platform/checksum.h"
#include "platform/io_error.h"
#include "platform/machine.h"
#include "platform/waiting_points.h"
#include "platform/system_clock.h"
#include "platform/tty_terminal.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  std::string argument = qp::takeArgument(argc, argv);
  qp::SystemClock clock;
  qp::SplitMixRandom random;
  std::unique_ptr<qp::Speaker> speaker = qp::makeAlsaSpeaker();
  std::string whyNot;
  std::unique_ptr<qp::Terminal> terminal = qp::openTtyTerminal(whyNot);
  if (!terminal) {
    std::fprintf(stderr, "quizplayer: %s\n", whyNot.c_str());
    return 1;
  }
  qp::installMachine({terminal.get(), &clock, speaker.get(), &random});
  bool intact = qp::selfChecksumValid();
  try {
    int code = qp::startPlayer(argument, intact);
    qp::presentScreen();
    qp::releaseTty();
    if (!intact) std::fprintf(stderr, "quizplayer: %s\n", qp::kDamagedMessage);
    return code;
  } catch (const qp::IoErrorStop& e) {
    qp::releaseTty();
    std::fprintf(stderr, "Runtime error %d: %s %s\n", e.code(), e.operation().c_str(), e.file().c_str());
    return e.code();
  } catch (const std::exception& e) {
    qp::releaseTty();
    std::fprintf(stderr, "quizplayer: %s\n", e.what());
    return 1;
  }
}
