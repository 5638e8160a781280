// The game's analytics SDK: local only. Each activation appends one JSON line,
// {"event":"activate","time":<seconds since 1970>}, to "analytics.jsonl" in the data
// folder; past 1 MiB the file moves to "analytics.jsonl.1" (the older one goes) and
// a new one starts. Nothing is ever sent anywhere. The player can switch it off in
// settings; the switch lives in its own record file, "analyticsdata.txt".
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "framework/analytic/IAnalyticsSdk.h"
#include "platform/SceneObject.h"

namespace Quillon::Analytic {

struct AnalyticsSettings {
    bool enabled = true;
    template <class V> void Visit(V& v) { v("enabled", enabled); }
};

class LocalAnalyticsSdk : public Platform::Component<LocalAnalyticsSdk>, public IAnalyticsSdk {
public:
    static constexpr const char* kLogName = "analytics.jsonl";
    static constexpr const char* kSettingsName = "analyticsdata.txt";
    static constexpr size_t kRotateBytes = 1 << 20;

    // Ready once it knows the data folder; the callback runs before Init returns.
    bool IsInitialized() const override { return m_initialized; }
    void Init(std::function<void()> onInitComplete) override;
    // Appends the activation line, unless switched off.
    void ActivateApp() override;

    bool Enabled() const { return m_settings.enabled; }
    // Kept at once in the settings record; false when that write failed (logged).
    bool SetEnabled(bool enabled);

    std::string LogPath() const;

private:
    std::string PathOf(const char* name) const;

    AnalyticsSettings m_settings;
    bool m_initialized = false;
};

}  // namespace Quillon::Analytic
