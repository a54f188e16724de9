/*
 * Startup::run does the work; its result is the exit code.
 */
#include "app/program/Startup.h"

int main(int argc, char** argv) {
    return Startup::run(argc, argv, QStringLiteral(TESSARON_BUILD_VERSION));
}
