// The localisation system: one text table per configured language, loaded at start,
// and the current language. Scenes fill their labels through it (LocaleSceneManager).
//
//   auto* locale = engine.GetSystem<LocalizationManager>();
//   locale->GetLocalizedText("settings_title");   // current, else "en", else "??"
//   locale->ChooseLanguage("ar");                  // the player's choice, kept on disk
//
// The language at start: --lang (the platform's override), else the player's
// recorded choice, else the system's language when a table exists for it, else "en".
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/ISystem.h"
#include "framework/locale/ILocaleListener.h"
#include "framework/locale/ILocaleText.h"
#include "framework/locale/LocaleLangData.h"
#include "platform/SceneObject.h"

namespace Platform {
class UiText;
}
namespace Quillon::Serialization {
class SettingsPersister;
}

namespace Quillon::Locale {


class LocalizationManager : public Platform::Component<LocalizationManager>, public Core::ISystem {
public:
    using Table = std::unordered_map<std::string, std::string>;

    // Scene set-up.
    std::vector<LocaleLangData> m_languages;
    std::string m_path = "locale";
    std::string m_prefix = "locale_";

    LocalizationManager() = default;
    // A copy takes the set-up; its InitSystem and StartSystem load the tables and the language.
    LocalizationManager(const LocalizationManager&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Value(m_languages, "m_languages");
        v.Value(m_path, "m_path");
        v.Value(m_prefix, "m_prefix");
    }

    void InitSystem() override;
    void StartSystem(Core::QuillonEngine& gameEngine) override;
    void UpdateSystem(float) override {}
    void OnChangeScene(int) override { m_listener = nullptr; }
    void OnApplicationPause(bool) override {}
    void Show(bool) {}

    const std::string& Lang() const { return m_lang; }
    // Stores the id and tells the listener, if any.
    void SetLang(const std::string& value);
    ILocaleListener* Listener() const { return m_listener; }
    void SetListener(ILocaleListener* listener) { m_listener = listener; }

    std::string GetLocalizedText(const std::string& textId) const;
    // The same, as the table holds it (valid while the tables are loaded).
    const std::string& TextOf(const std::string& textId) const;

    // The current language is Arabic ("ar" in any case).
    bool IsRightToLeft() const;
    // Fills one label: its text in the current language, composed, shaped when
    // right to left.
    void FillText(ILocaleText& label) const;
    // Any text as it must be drawn in the current language (shaped for Arabic).
    std::string DisplayText(const std::string& text) const;

    // Codes with a loaded table, in m_languages order.
    std::vector<LocaleCode> LoadedCodes() const;
    bool HasTable(const std::string& langId) const;
    // The player's choice: sets the language and writes the language record.
    // False (nothing changes) for an id without a table.
    bool ChooseLanguage(const std::string& langId);
    // The loaded language after the current one, wrapping round (a settings row).
    std::string NextLanguage() const;

private:
    mutable std::string m_fill;  // FillText's buffer
    const Table* TableOf(const std::string& langId) const;
    std::string StartLanguage(Core::QuillonEngine& gameEngine) const;

    std::unordered_map<std::string, Table> m_localizedTexts;
    std::string m_defaultLanguage = "en";
    std::string m_lang;  // empty until set
    ILocaleListener* m_listener = nullptr;
    Serialization::SettingsPersister* m_record = nullptr;
};

// Sets a text that code chooses at run time (a note, the mode on a pill) from the
// running engine's tables, shaped and mirrored as a label would be; fallback where
// there is no engine or no text for the id.
void SetLocalizedText(Platform::UiText& text, const std::string& textId, const std::string& fallback);

}  // namespace Quillon::Locale
