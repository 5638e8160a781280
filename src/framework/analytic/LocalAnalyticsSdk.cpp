#include "framework/analytic/LocalAnalyticsSdk.h"

#include "framework/serialization/JsonDataSerializer.h"
#include "framework/serialization/Persister.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Quillon::Analytic {

using Platform::Files;
using Platform::Log;

std::string LocalAnalyticsSdk::PathOf(const char* name) const { return Serialization::DataFilePath(*this, name); }

std::string LocalAnalyticsSdk::LogPath() const { return PathOf(kLogName); }

void LocalAnalyticsSdk::Init(std::function<void()> onInitComplete) {
    const std::string settings = PathOf(kSettingsName);
    if (!settings.empty()) {
        Serialization::JsonDataSerializer serializer;
        m_settings = serializer.Load<AnalyticsSettings>(settings).value_or(AnalyticsSettings{});
        m_initialized = true;
    }
    if (onInitComplete) onInitComplete();
}

bool LocalAnalyticsSdk::SetEnabled(bool enabled) {
    m_settings.enabled = enabled;
    const std::string settings = PathOf(kSettingsName);
    if (settings.empty()) return false;
    Serialization::JsonDataSerializer serializer;
    return serializer.Save(m_settings, settings);
}

void LocalAnalyticsSdk::ActivateApp() {
    if (!m_initialized || !m_settings.enabled) return;
    const std::string path = LogPath();
    const Platform::Clock* clock = GetWorld().GetServices().clock;
    const int64_t now = clock ? clock->NowSeconds() : 0;
    const std::string line = "{\"event\":\"activate\",\"time\":" + std::to_string(now) + "}\n";

    Platform::FileRead old = Files::Read(path);
    std::string bytes;
    if (old.status == Platform::ReadStatus::Ok) {
        bytes = std::move(old.bytes);
    } else if (old.status != Platform::ReadStatus::Missing) {
        // Not ours to overwrite (not a file we read, or unreadable): start a new one beside it.
        Log::Warning("analytics : " + path + " cannot be read (" + old.error + "), moved aside");
        if (!Files::Move(path, path + ".1")) return;
    }
    if (bytes.size() + line.size() > kRotateBytes) {
        if (!Files::Move(path, path + ".1")) return;
        bytes.clear();
    }
    bytes += line;
    Files::Write(path, bytes);
}

}  // namespace Quillon::Analytic
