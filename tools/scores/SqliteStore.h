// The SQLite back-end: one file in WAL mode, for one server process.
#pragma once
#include <memory>
#include <string>

namespace Scores {
class ScoreStore;
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, int connections, std::string& error);
}  // namespace Scores
