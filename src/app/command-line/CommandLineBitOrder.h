#pragma once

#include <QString>

struct CommandLineAction;
class TfmHyperCubo;

// The command line's actions on the bit-order window: --bit-order COL,
// --sequences COL[,COL...], --copy-order and --copy-sequences.
namespace CommandLineBitOrder {

bool handles(const QString& option);

// Checks the value of one of its options as the command line is read; an
// empty text when it is good, otherwise what was expected.
QString checkValue(const QString& option, const QString& value);

// Runs one of its actions in the work window through the handlers the
// buttons and grid clicks call; false with a message when it cannot be done.
bool run(const CommandLineAction& action, TfmHyperCubo& window, QString* error);

} // namespace CommandLineBitOrder
