// One record type and one file: loaded or created at start, written when asked.
#pragma once
#include "framework/serialization/IDataSerializer.h"

namespace Quillon::Serialization {

class GamePersisters;

class IPersister {
public:
    virtual ~IPersister() = default;
    // Writes the record; false when the write failed (logged, the old file kept).
    virtual bool Save(IDataSerializer& serializer) = 0;
    // Replaces the record by a fresh one (the persister's own business; may do nothing).
    virtual void Reset(IDataSerializer& serializer) = 0;
    // Loads or creates the record.
    virtual void Init(IDataSerializer& serializer) = 0;
    // After every persister was initialised; may look others up.
    virtual void StartPersister(GamePersisters& persisters) = 0;
    // The plain name of its file in the data folder, or null for none.
    virtual const char* FileName() const { return nullptr; }
};

// A persister of records of type T.
template <class T>
class IPersisterOf : public IPersister {
public:
    using Record = T;
};

}  // namespace Quillon::Serialization
