// What every persister has in common: one record of type T, kept in memory for the
// whole run, stored in one file of the data folder.
//
//     class RatePersister : public Persister<RatePersister, RatePersisterData> {
//     public:
//         RatePersister() : Persister("ratedata.txt", "ptd data doesnt exist, create new") {}
//     protected:
//         void OnLoaded(IDataSerializer&) override { /* bring loaded values into range */ }
//     };
//
//  - Init: LoadOrRescue, then OnLoaded on a record read from the file. A missing file,
//    or an unreadable one (the serializer has set it aside as a rescue copy), logs the
//    persister's missing-file line (when it has one) and is recreated: Fresh() in
//    memory, written at once.
//  - Save writes Data(); Reset recreates the record as Init does for a missing file.
//  - A persister that sets m_mergeOnSave reads its file again before each save: when
//    another program wrote it since this run last read or wrote it, Merge folds that
//    record into Data() first (a best is never overwritten by a lower one).
//  - GetPath is the data folder joined with the file name; empty when the persister
//    is not on a scene object or the world has no data folder (nothing is stored then).
//
// A derived persister overrides only what differs (Fresh, OnLoaded, Save, Reset, Init).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/serialization/IPersister.h"
#include "platform/Files.h"
#include "platform/SceneObject.h"

namespace Quillon::Serialization {

// The data folder of the component's world joined with a plain file name; empty
// without a scene object or a data folder.
std::string DataFilePath(const Platform::SceneComponent& component, std::string_view fileName);
// Logs a persister's missing-file line (kept out of line so this header stays lean).
void LogPersisterMissing(const char* line);

template <class Derived, class T>
class Persister : public Platform::Component<Derived>, public IPersisterOf<T> {
public:
    // Made once the persister is on an object of a world with a data folder.
    const std::string& GetPath() const {
        if (m_path.empty()) m_path = DataFilePath(*this, m_fileName);
        return m_path;
    }
    const char* FileName() const override { return m_fileName; }
    const T& Data() const { return m_data; }

    bool Save(IDataSerializer& serializer) override {
        MergeChangesOnDisk(serializer);
        return Write(serializer, m_data);
    }
    void Reset(IDataSerializer& serializer) override { Recreate(serializer); }
    void Init(IDataSerializer& serializer) override {
        if (LoadOrRescue(serializer)) {
            OnLoaded(serializer);
            return;
        }
        if (m_missingLine) LogPersisterMissing(m_missingLine);
        Recreate(serializer);
    }
    void StartPersister(GamePersisters&) override {}

protected:
    // missingLine: logged when the file is missing or unreadable; null for none.
    explicit Persister(const char* fileName, const char* missingLine = nullptr)
        : m_fileName(fileName), m_missingLine(missingLine) {}

    // The record of a new player.
    virtual T Fresh() const { return T{}; }
    // After a record was read from the file: checks and repairs (may save).
    virtual void OnLoaded(IDataSerializer&) {}
    // Folds into Data() the file's record written by another program; synced is
    // Data() as it was when this run last read or wrote the file.
    virtual void Merge(const T& /*onDisk*/, const T& /*synced*/) {}

    // With m_mergeOnSave: Merge when the file changed since this run last read or wrote it.
    // The file is read only when it is not the one this run last read or wrote (the
    // same file, size and change time), so a save during play reads nothing.
    void MergeChangesOnDisk(IDataSerializer& serializer) {
        if (!m_mergeOnSave || !m_synced) return;
        if (m_syncedFile && Platform::FileIdentity::Of(GetPath()) == *m_syncedFile) return;
        std::optional<T> disk = serializer.Load<T>(GetPath());
        if (disk && Platform::JsonRecord::Write(*disk) != m_syncedText) Merge(*disk, *m_synced);
    }
    // Writes the record (Data() or what the persister makes of it); true when written.
    bool Write(IDataSerializer& serializer, const T& record) {
        if (!serializer.Save(record, GetPath())) return false;
        if (m_mergeOnSave) Synced(record);
        return true;
    }

    // True with Data() the file's record; false (Data() untouched) when the file is
    // missing, unreadable (set aside) or could not be read.
    bool LoadOrRescue(IDataSerializer& serializer) {
        std::optional<T> loaded = serializer.Load<T>(GetPath());
        if (!loaded) return false;
        m_data = std::move(*loaded);
        if (m_mergeOnSave) Synced(m_data);
        return true;
    }
    // A new player's record, written at once.
    bool Recreate(IDataSerializer& serializer) {
        m_data = Fresh();
        return Save(serializer);
    }

    T m_data{};
    bool m_mergeOnSave = false;  // set by a persister whose record another copy may change

private:
    // Assigned in place: once warm, the buffers hold the record without allocating.
    void Synced(const T& onDisk) {
        Platform::JsonRecord::WriteInto(onDisk, m_syncedText);
        m_syncedFile = Platform::FileIdentity::Of(GetPath());
        if (m_synced) *m_synced = m_data;
        else m_synced = m_data;
    }

    std::string m_syncedText;  // the file as this run last read or wrote it
    std::optional<Platform::FileIdentity> m_syncedFile;  // which file that was
    std::optional<T> m_synced;  // Data() at that moment
    mutable std::string m_path;

    const char* m_fileName = "";
    const char* m_missingLine = nullptr;
};

}  // namespace Quillon::Serialization
