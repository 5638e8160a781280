#include "framework/serialization/JsonDataSerializer.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace Quillon::Serialization {

using Platform::Files;
using Platform::Log;

bool JsonDataSerializer::Exists(const std::string& path) { return !path.empty() && Files::Exists(path); }

void JsonDataSerializer::Delete(const std::string& path) {
    if (!path.empty()) Files::Delete(path);
}

bool JsonDataSerializer::SaveDocument(const Platform::Json& doc, const std::string& path) {
    if (path.empty()) {
        Log::Error("could not save: no file path (no data folder)");
        return false;
    }
    return Files::Write(path, Platform::JsonRecord::Dump(doc));
}

LoadedDocument JsonDataSerializer::LoadDocument(const std::string& path) {
    LoadedDocument out;
    if (path.empty()) return out;  // no data folder: nothing stored
    Platform::FileRead read = Files::Read(path);
    if (read.status == Platform::ReadStatus::Missing) return out;
    out.status = DocumentStatus::Unreadable;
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

void JsonDataSerializer::SetAside(const std::string& path, const std::string& reason) {
    const std::string bad = BadPath(path);
    Log::Error(path + " is unreadable (" + reason + "), kept as " + bad);
    Files::Move(path, bad);
}

}  // namespace Quillon::Serialization
