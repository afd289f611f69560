// The vandelorp-board command line: connect, pairs, shuffle and bench on a board file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Vandelorp::Tools {

// Exit statuses of the tool.
inline constexpr int BOARD_TOOL_OK = 0;
inline constexpr int BOARD_TOOL_BAD_INPUT = 2;

// Runs one command; args are the words after the program name. Results go to
// out; a problem is one line on err and the status BOARD_TOOL_BAD_INPUT.
//   connect FILE R1 C1 R2 C2   the connection between two tiles (map coordinates)
//   pairs FILE                 every joinable same-type pair and their count
//   shuffle FILE [--seed S]    the board after a shuffle, as a board file
//   bench FILE                 timings of the connection and pair searches
int RunBoardTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Vandelorp::Tools
