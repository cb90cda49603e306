#pragma once

#include <string>

/// All the JSON that the lab prints. It is made in one place because the library is slow to
/// compile.
namespace korvath::lab {

struct bench_report;
struct game_status;
struct monkey_report;
struct route_report;

std::string json_line(const game_status& status);
std::string json_line(const route_report& report);
std::string json_line(const monkey_report& report);
std::string json_line(const bench_report& report);

}  // namespace korvath::lab
