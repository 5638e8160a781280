// The serializer of every save file: compact JSON text (UTF-8, no byte order mark)
// in whole-file atomic writes. It has no state.
#pragma once
#include "framework/serialization/IDataSerializer.h"

namespace Quillon::Serialization {

class JsonDataSerializer final : public IDataSerializer {
public:
    bool Exists(const std::string& path) override;
    void Delete(const std::string& path) override;

    static std::string BadPath(const std::string& path) { return path + ".bad"; }

protected:
    bool SaveDocument(const Platform::Json& doc, const std::string& path) override;
    LoadedDocument LoadDocument(const std::string& path) override;
    void SetAside(const std::string& path, const std::string& reason) override;
};

}  // namespace Quillon::Serialization
