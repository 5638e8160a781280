// How persisters store their records in files.
//
// Records are plain structs with a Visit(v) field list (platform/JsonRecord.h).
// Save replaces the file atomically; a failed write is logged, returns false and
// leaves the old file as it was. Load gives the record, or none when the file does
// not exist. A file that exists but does not hold a readable record (not JSON, not
// an object, a known key of the wrong type or out of range, not a regular file, over
// 1 MiB) is moved aside to a rescue copy ("<path>.bad", then "<path>.bad.1", ...),
// logged, and then treated like a missing file, so the caller's missing-file path
// makes a fresh one while the old bytes can still be rescued. A file that could not
// be read for another reason (permission, I/O error) or not be moved aside is left
// where it is, counts as missing too, and is never saved over in this run: the
// game plays from memory.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/JsonRecord.h"

namespace Quillon::Serialization {

enum class DocumentStatus {
    Loaded,
    Missing,
    Unreadable,  // the content is bad: set aside
    Failed,      // could not be read at all: left alone
};

struct LoadedDocument {
    DocumentStatus status = DocumentStatus::Missing;
    Platform::Json doc;
    std::string error;  // why it is unreadable
};

class IDataSerializer {
public:
    virtual ~IDataSerializer() = default;

    // The text is made in a buffer kept from save to save: no allocation once warm.
    template <class T>
    bool Save(const T& data, const std::string& path) {
        Platform::JsonRecord::WriteInto(data, m_text);
        return SaveText(m_text, path);
    }

    template <class T>
    std::optional<T> Load(const std::string& path) {
        LoadedDocument loaded = LoadDocument(path);
        if (loaded.status == DocumentStatus::Missing) return std::nullopt;
        std::string error = loaded.error;
        if (loaded.status == DocumentStatus::Failed) {
            LeaveAlone(path, error);
            return std::nullopt;
        }
        if (loaded.status == DocumentStatus::Loaded) {
            if (std::optional<T> record = Platform::JsonRecord::FromJson<T>(loaded.doc, error)) return record;
        }
        if (!SetAside(path, error)) LeaveAlone(path, error);
        return std::nullopt;
    }

    virtual bool Exists(const std::string& path) = 0;
    // Deletes the file if it exists; nothing happens otherwise.
    virtual void Delete(const std::string& path) = 0;

protected:
    virtual bool SaveText(std::string_view text, const std::string& path) = 0;
    virtual LoadedDocument LoadDocument(const std::string& path) = 0;
    // Keeps an unreadable file beside its place as a rescue copy; false when it could not.
    virtual bool SetAside(const std::string& path, const std::string& reason) = 0;
    // Logs that the file stays as it is, and refuses later saves to it.
    virtual void LeaveAlone(const std::string& path, const std::string& reason) = 0;

private:
    std::string m_text;  // the last record saved, as text
};

}  // namespace Quillon::Serialization
