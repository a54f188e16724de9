#pragma once

#include <QString>

struct CommandLineOptions;
class TfmTessaron;

namespace Startup {

// Creates the single instances in their fixed order: the main window, the
// properties editor, the question dialog, the colours-and-fonts dialog, the
// format help, the name dialog, the about box and the bit-order window.
void createForms();
// Frees them again, the main window last.
void destroyForms();

// Acts on the command line's display and alignment options in work window 0,
// as a user would; false with a message when one cannot be done.
bool applyOptions(const CommandLineOptions& options, TfmTessaron& main, QString* error);

// Shows the main window offscreen, gives work window 0 a model picture of
// the asked size, applies the options and writes the picture.
int exportImage(const CommandLineOptions& options);

// The program: start-up, event loop, exit code.
int run(int argc, char** argv);

} // namespace Startup
