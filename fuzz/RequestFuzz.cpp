// Reads arbitrary bytes as a request line from the running-instance socket and as command-line
// arguments, checking what must always hold: an accepted request writes back as one line that
// reads the same, and an error names no control character.

#include "core/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tintaro;

namespace {

void Require(bool Ok) {
    if (!Ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);

    if (const auto request = ParseRequest(input)) {
        const std::string line = RequestText(*request);
        Require(!line.empty() && line.back() == '\n');
        Require(line.find('\n') == line.size() - 1);
        const auto again = ParseRequest(line);
        Require(again && *again == *request);
    }

    // The same bytes as arguments, split at NUL.
    std::vector<std::string_view> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= input.size(); ++i) {
        if (i == input.size() || input[i] == '\0') {
            args.push_back(input.substr(start, i - start));
            start = i + 1;
        }
    }
    const CommandLine parsed = ParseCommandLine(args);
    for (unsigned char c : parsed.error)
        Require(c >= 0x20 && c != 0x7F);
    return 0;
}
