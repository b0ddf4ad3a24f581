// Hands the command line reader any arguments: whatever they are, an answer that does not run the game
// says something.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {
// More than any shell passes in practice, few enough that one input stays quick.
constexpr std::size_t kMaxArgs = 64;
}  // namespace

// The input is the arguments, each ended by a zero byte, as the kernel lays them out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  const auto* text = reinterpret_cast<const char*>(data);
  for (std::size_t start = 0; start < size && args.size() < kMaxArgs;) {
    std::size_t end = start;
    while (end < size && text[end] != '\0') ++end;
    args.emplace_back(text + start, end - start);
    start = end + 1;
  }
  const tilvane::CommandLineAnswer answer = tilvane::AnswerCommandLine(args);
  if (!answer.runGame && answer.out.empty() && answer.err.empty()) std::abort();
  return 0;
}
