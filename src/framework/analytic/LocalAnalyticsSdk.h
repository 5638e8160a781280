// The game's analytics SDK: local only. Each activation appends one JSON line,
// {"event":"activate","time":<seconds since 1970>}, to "analytics.jsonl" in the data
// folder; past 1 MiB the file moves to "analytics.jsonl.1" (the older one goes) and
// a new one starts. Nothing is ever sent anywhere. The player can switch it off in
// settings; the switch lives in the player's settings record (SettingsPersister).
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "framework/analytic/IAnalyticsSdk.h"
#include "platform/SceneObject.h"

namespace Quillon::Serialization {
class SettingsPersister;
}

namespace Quillon::Analytic {

class LocalAnalyticsSdk : public Platform::Component<LocalAnalyticsSdk>, public IAnalyticsSdk {
public:
    static constexpr const char* kLogName = "analytics.jsonl";
    static constexpr size_t kRotateBytes = 1 << 20;

    // Where the switch is kept: the engine's settings record when not set; without
    // one the switch lives in memory only.
    Serialization::SettingsPersister* m_settings = nullptr;

    // Ready once it knows the data folder; the callback runs before Init returns.
    bool IsInitialized() const override { return m_initialized; }
    void Init(std::function<void()> onInitComplete) override;
    // Appends the activation line, unless switched off.
    void ActivateApp() override;

    bool Enabled() const;
    // Kept at once in the settings record; false when that write failed (logged).
    bool SetEnabled(bool enabled);

    std::string LogPath() const;

private:
    std::string PathOf(const char* name) const;

    bool m_enabled = true;  // without a settings record
    bool m_initialized = false;
};

}  // namespace Quillon::Analytic
