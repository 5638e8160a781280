/*
 * Keeps a local log of activations by reading the whole file and writing it back with one line
 * added. Init finds the settings record through the engine, and until it has found a log path
 * ActivateApp writes nothing. The switch is read at each activation, so a change counts from the
 * next one.
 */
#include "framework/analytic/LocalAnalyticsSdk.h"

#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/Persister.h"
#include "framework/serialization/SettingsPersister.h"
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
    if (!m_settings) {
        // The persisters were started before any other system.
        auto* engine = Core::QuillonEngine::Instance();
        auto* persisters = engine ? engine->GetSystem<Serialization::GamePersisters>() : nullptr;
        m_settings = persisters ? persisters->GetPersister<Serialization::SettingsPersister>() : nullptr;
    }
    m_initialized = !LogPath().empty();
    if (onInitComplete) onInitComplete();
}

// A settings record, once found, overrules m_enabled.
bool LocalAnalyticsSdk::Enabled() const { return m_settings ? m_settings->AnalyticsOn() : m_enabled; }

bool LocalAnalyticsSdk::SetEnabled(bool enabled) {
    m_enabled = enabled;
    return m_settings && m_settings->SetAnalyticsOn(enabled);
}

void LocalAnalyticsSdk::ActivateApp() {
    if (!m_initialized || !Enabled()) return;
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
        // When the move fails the activation is dropped, as the write below would replace the
        // content that could not be read.
        if (!Files::Move(path, path + ".1")) return;
    }
    // Landing exactly on the limit is allowed: with a 39-byte line, 1,048,537 old bytes stay, one
    // more moves the file first. The old bytes are cleared only after that move succeeded.
    if (bytes.size() + line.size() > kRotateBytes) {
        if (!Files::Move(path, path + ".1")) return;
        bytes.clear();
    }
    bytes += line;
    Files::Write(path, bytes);
}

}  // namespace Quillon::Analytic
