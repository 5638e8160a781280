// The serializer of every save file: compact JSON text (UTF-8, no byte order mark)
// in whole-file atomic writes. Its only state: the files it must not save over.
#pragma once
#include <string>
#include <vector>

#include "framework/serialization/IDataSerializer.h"

namespace Quillon::Serialization {

class JsonDataSerializer final : public IDataSerializer {
public:
    bool Exists(const std::string& path) override;
    void Delete(const std::string& path) override;

    bool IsLeftAlone(const std::string& path) const;

protected:
    bool SaveText(std::string_view text, const std::string& path) override;
    LoadedDocument LoadDocument(const std::string& path) override;
    bool SetAside(const std::string& path, const std::string& reason) override;
    void LeaveAlone(const std::string& path, const std::string& reason) override;

private:
    std::vector<std::string> m_leftAlone;
};

}  // namespace Quillon::Serialization
