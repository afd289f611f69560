// vandelorp-board: inspect connections, joinable pairs and shuffles of a board file.
#include <iostream>
#include <string>
#include <vector>

#include "board_tool/board_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Vandelorp::Tools::RunBoardTool(args, std::cout, std::cerr);
}
