#pragma once

#include <QString>

#include <functional>
#include <vector>

struct CommandLineAction;
struct CommandLineOptions;
class TfmHyperCubo;
class TfmTessaron;

namespace Startup {

// Creates the main window and the properties editor (which loads the
// workbooks), and lets the hidden windows be made when first used: the
// question dialog, the colours-and-fonts dialog, the format help, the name
// dialog, the about box and the bit-order window.
void createForms();
// Frees them again, the main window first, the properties editor last.
void destroyForms();

// The work windows a command line acts on: the one it starts in, then each
// one a --translate or a --thread-codons opened, in order. `prepare` readies
// each new one before the later actions (gives it the picture's size).
struct RunWindows {
    std::vector<TfmHyperCubo*> windows;
    std::function<bool(TfmHyperCubo*)> prepare;
};

// Acts on the command line's display settings, alignment and actions in the
// active work window, as a user would; false with a message when one cannot
// be done.
bool applyOptions(const CommandLineOptions& options, TfmTessaron& main, QString* error,
                  RunWindows* run = nullptr);

// The display settings alone, in the active work window.
bool applyDisplayOptions(const CommandLineOptions& options, TfmTessaron& main, QString* error);

// One action of the command line, through the handlers its button calls.
bool runAction(const CommandLineAction& action, TfmTessaron& main, QString* error,
               RunWindows* run = nullptr);

// Shows the main window offscreen, gives work window 0 (and each window a
// --translate or --thread-codons opens) a model picture of the asked size
// when one is to be written, applies the options and writes the results,
// each from its own window: the text first, then the picture.
int runHeadless(const CommandLineOptions& options);

// What --version prints: the program's title, then the build's version.
QString versionText(const QString& buildVersion);

// The options of a run that writes results, with its one FILE read as
// --open reads it when it is an alignment text, or else as --import.
CommandLineOptions withFileAsAlignment(CommandLineOptions options);

// The exit status when the window was asked for and no display could be
// opened; a refused option or input ends with 2, so a script can tell them
// apart.
constexpr int NoDisplayStatus = 3;

// The program: start-up, event loop, exit code. `buildVersion` is the
// project's version with git's description of the commit, when it had one.
int run(int argc, char** argv, const QString& buildVersion);

} // namespace Startup
