// Arbitrary arguments (the bytes split at each NUL) as the program's command line. Aborts when an
// invariant breaks:
// - every command line is understood as one mode, and a refused one says why;
// - a file is named only in the window's mode, --fit's and --chart's, which also names a picture,
//   and a name is never empty; --origin only with --fit or --chart;
// - the file's name as a message shows it is readable UTF-8 whatever its bytes.

#include "cli/CommandLine.h"
#include "textfile/TextFile.h"
#include "textfile/VisibleText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* What) {
    std::fprintf(stderr, "invariant broken: %s\n", What);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < Size; ++i) {
        if (Data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(Data[i]);
    }
    const TCommandLine line = ParseCommandLine(arguments);
    using TMode = TCommandLine::TMode;
    if (line.Mode == TMode::Usage && line.Error.empty())
        Fail("refused without a reason");
    const bool reads = line.Mode == TMode::Window || line.Mode == TMode::Fit || line.Mode == TMode::Chart;
    if (!line.File.empty() && !reads)
        Fail("a file in a mode that reads none");
    if ((line.Mode == TMode::Fit || line.Mode == TMode::Chart) && line.File.empty())
        Fail("--fit or --chart without a file");
    if ((line.Mode == TMode::Chart) != !line.Picture.empty())
        Fail("a picture named without --chart, or --chart without one");
    if (line.Origin && line.Mode == TMode::Window)
        Fail("--origin without --fit");
    if (!line.File.empty()) {
        const std::string shown = ShownPath(line.File);
        if (VisibleBytes(shown) != shown)
            Fail("file name not readable");
    }
    return 0;
}
