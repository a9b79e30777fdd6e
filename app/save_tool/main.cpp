/*
 * Passes the command line and the standard streams to RunSaveTool, whose result becomes the exit
 * code.
 */
#include <iostream>

#include "app/save_tool/save_tool.h"

int main(int argc, char** argv) { return ronda::RunSaveTool(argc, argv, std::cout, std::cerr); }
