/*
 * Moves record text between IDataSerializer and the files, sorting each read into a status that
 * decides what happens to the file. Load calls LoadDocument, then SetAside for bad content, or
 * LeaveAlone when the file could not be read or moved; LeaveAlone notes the path in m_leftAlone,
 * which SaveText checks before it writes. An empty path stands for no data folder: nothing exists,
 * loads or is saved.
 */
#include "framework/serialization/JsonDataSerializer.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Log.h"

namespace Quillon::Serialization {

using Platform::Files;
using Platform::Log;

bool JsonDataSerializer::Exists(const std::string& path) { return !path.empty() && Files::Exists(path); }

void JsonDataSerializer::Delete(const std::string& path) {
    if (!path.empty()) Files::Delete(path);
}

bool JsonDataSerializer::SaveText(std::string_view text, const std::string& path) {
    if (path.empty()) {
        Log::Error("json serializer : could not save: no file path (no data folder)");
        return false;
    }
    if (IsLeftAlone(path)) {
        Log::Warning("json serializer : not saved: " + path + " could not be read at start and is kept as it was");
        return false;
    }
    return Files::Write(path, text);
}

LoadedDocument JsonDataSerializer::LoadDocument(const std::string& path) {
    LoadedDocument out;
    if (path.empty()) return out;  // no data folder: nothing stored
    Platform::FileRead read = Files::Read(path);
    if (read.status == Platform::ReadStatus::Missing) return out;
    // Starts from the failing verdict, so the early returns below need not set one; only a
    // successful parse raises it to Loaded.
    out.status = read.status == Platform::ReadStatus::Failed ? DocumentStatus::Failed : DocumentStatus::Unreadable;
    if (!read) {
        out.error = read.error;
        return out;
    }
    std::optional<Platform::Json> doc = Platform::JsonRecord::Parse(read.bytes, out.error);
    if (!doc) return out;
    out.doc = std::move(*doc);
    out.status = DocumentStatus::Loaded;
    return out;
}

bool JsonDataSerializer::SetAside(const std::string& path, const std::string& reason) {
    // An empty name means the file was not moved; Load then calls LeaveAlone.
    const std::string copy = Files::MoveToRescue(path);
    if (copy.empty()) return false;
    Log::Error("json serializer : " + path + " is unreadable (" + reason + "), kept as " + copy);
    return true;
}

void JsonDataSerializer::LeaveAlone(const std::string& path, const std::string& reason) {
    Log::Error("json serializer : " + path + " could not be read (" + reason + "); it is left as it is and this run plays from memory");
    // A path is listed once, however often its load fails.
    if (!IsLeftAlone(path)) m_leftAlone.push_back(path);
}

bool JsonDataSerializer::IsLeftAlone(const std::string& path) const {
    return std::find(m_leftAlone.begin(), m_leftAlone.end(), path) != m_leftAlone.end();
}

}  // namespace Quillon::Serialization
