// The PostgreSQL back-end: a pool of connections to one database that several
// server processes may share.
#pragma once
#include <memory>
#include <string>

namespace Scores {
class ScoreStore;
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, int connections, std::string& error);
}  // namespace Scores
