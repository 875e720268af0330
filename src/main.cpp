/*
 * Hands the unchanged arguments to cli::Main, whose result becomes the exit status.
 */
#include "cli/execute.h"

int main(int argc, char** argv) {
  return cli::Main(argc, argv);
}
