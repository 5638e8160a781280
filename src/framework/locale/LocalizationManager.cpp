/*
 * Loads a text table for each configured language, picks the start language and answers text
 * lookups. InitSystem has to run before StartSystem, because a requested, recorded or system
 * language is accepted only if its table is loaded. Language changes go through SetLang, which
 * tells the listener; a scene's listener then fills its labels back through FillText. TableOf
 * lowers the id before its lookup, so the table keys have to be lower case.
 */
#include "framework/locale/LocalizationManager.h"

#include <algorithm>
#include <cctype>

#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocaleConstant.h"
#include "framework/serialization/SettingsPersister.h"
#include "framework/serialization/CJson.h"
#include "platform/JsonRecord.h"
#include "framework/serialization/GamePersisters.h"
#include "platform/ArabicShaper.h"
#include "platform/AssetStore.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/SystemLanguage.h"
#include "platform/World.h"

namespace Quillon::Locale {

using Platform::Log;

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for UTF-8 bytes, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void LocalizationManager::InitSystem() {
    m_localizedTexts.clear();
    // Without an owning object there is no world to ask for assets, and each table then counts as
    // missing.
    Platform::AssetStore* assets = Object() ? GetWorld().GetServices().assets : nullptr;
    for (const LocaleLangData& lang : m_languages) {
        const std::string code(LocaleCodeName(lang.m_code));
        // With the default path and prefix, a code named "en" gives "locale/locale_en".
        const std::string name = m_path + "/" + m_prefix + code;
        std::optional<std::string> text = assets ? assets->LoadText(name) : std::nullopt;
        if (!text) {
            // Its labels fall back to the default language's texts.
            Log::Error("locale : table " + name + " is missing");
            continue;
        }
        // A table is flat; one nested deep is not ours (the same bound as every JSON we read).
        if (Platform::JsonRecord::NestingDepth(*text) > Platform::JsonRecord::kMaxDepth) {
            Log::Error("locale : table " + name + " is nested deeper than any table; not used");
            continue;
        }
        Serialization::CJson json;
        m_localizedTexts[code] = json.Deserialize(*text);
    }
}

void LocalizationManager::StartSystem(Core::QuillonEngine& gameEngine) {
    auto* persisters = gameEngine.GetSystem<Serialization::GamePersisters>();
    m_record = persisters ? persisters->GetPersister<Serialization::SettingsPersister>() : nullptr;
    // StartLanguage reads m_record, so the record is fetched first. SetLang is used rather than
    // ChooseLanguage, so a language found at start is not recorded as the player's choice.
    SetLang(StartLanguage(gameEngine));
}

// A candidate without a loaded table is passed over for the next source. The default at the end is
// returned unchecked.
std::string LocalizationManager::StartLanguage(Core::QuillonEngine&) const {
    const std::string asked = Object() ? GetWorld().GetServices().language : std::string();
    if (!asked.empty() && HasTable(asked)) return Lower(asked);
    if (m_record && HasTable(m_record->Lang())) return Lower(m_record->Lang());
    for (const std::string& tag : Platform::SystemLanguages())
        if (std::optional<LocaleCode> code = LocaleCodeFromSystem(tag)) {
            const std::string id(LocaleCodeName(*code));
            if (HasTable(id)) return id;
        }
    return m_defaultLanguage;
}

void LocalizationManager::SetLang(const std::string& value) {
    // Stored before the listener is called, because its refill reads the language back from here.
    m_lang = value;
    if (m_listener) m_listener->OnChangeLanguage(value);
}

const LocalizationManager::Table* LocalizationManager::TableOf(const std::string& langId) const {
    if (langId.empty()) return nullptr;
    auto it = m_localizedTexts.find(Lower(langId));
    return it == m_localizedTexts.end() ? nullptr : &it->second;
}

bool LocalizationManager::HasTable(const std::string& langId) const { return TableOf(langId) != nullptr; }

std::string LocalizationManager::GetLocalizedText(const std::string& textId) const { return TextOf(textId); }

const std::string& LocalizationManager::TextOf(const std::string& textId) const {
    // Static, so that the returned reference outlives the call; a hit refers into m_localizedTexts
    // instead.
    static const std::string notFound(LocaleConstant::NotFoundLocaleText);
    if (textId.empty()) return notFound;
    const Table* current = TableOf(m_lang);
    if (!current) return notFound;
    if (auto it = current->find(textId); it != current->end()) return it->second;
    // A text that the current table lacks is taken from the default one, so a partly translated
    // language still shows words.
    if (const Table* fallback = TableOf(m_defaultLanguage))
        if (auto it = fallback->find(textId); it != fallback->end()) return it->second;
    return notFound;
}

bool LocalizationManager::IsRightToLeft() const { return IsRightToLeftId(m_lang); }

std::string LocalizationManager::DisplayText(const std::string& text) const {
    return IsRightToLeft() ? Platform::ShapeArabic(text) : text;
}

void LocalizationManager::FillText(ILocaleText& label) const {
    label.SetRightToLeft(IsRightToLeft());
    // Through one buffer kept from label to label: a label filled during play allocates
    // nothing (right-to-left text is shaped into a new string).
    label.ComposeInto(TextOf(label.LocId()), m_fill);
    // Shaping comes after the value is put in, so it works on the whole text that will be drawn.
    if (IsRightToLeft()) label.SetLocText(Platform::ShapeArabic(m_fill));
    else label.SetLocText(m_fill);
}

std::vector<LocaleCode> LocalizationManager::LoadedCodes() const {
    std::vector<LocaleCode> out;
    // Each code is returned once, which NextLanguage relies on: with en, de, en, fr its search for
    // the first match would go round en and de and never reach fr.
    for (const LocaleLangData& lang : m_languages)
        if (HasTable(std::string(LocaleCodeName(lang.m_code))) &&
            std::find(out.begin(), out.end(), lang.m_code) == out.end())
            out.push_back(lang.m_code);
    return out;
}

bool LocalizationManager::ChooseLanguage(const std::string& langId) {
    if (!HasTable(langId)) {
        Log::Warning("locale : no table for \"" + langId + "\"");
        return false;
    }
    const std::string id = Lower(langId);
    SetLang(id);
    // Without a settings record the choice still applies, but only for this run.
    if (m_record) m_record->SetLang(id);  // written at once
    return true;
}

std::string LocalizationManager::NextLanguage() const {
    const std::vector<LocaleCode> codes = LoadedCodes();
    if (codes.empty()) return m_defaultLanguage;
    const std::optional<LocaleCode> now = LocaleCodeFromName(m_lang);
    auto it = now ? std::find(codes.begin(), codes.end(), *now) : codes.end();
    // With en, de and fr loaded, de gives fr, and fr wraps to en; a current language outside the
    // list also gives en. The first test keeps the end iterator from being advanced.
    if (it == codes.end() || ++it == codes.end()) it = codes.begin();
    return std::string(LocaleCodeName(*it));
}

void SetLocalizedText(Platform::UiText& text, const std::string& textId, const std::string& fallback) {
    Core::QuillonEngine* engine = Core::QuillonEngine::Instance();
    const LocalizationManager* manager = engine ? engine->GetSystem<LocalizationManager>() : nullptr;
    const std::string found = manager ? manager->GetLocalizedText(textId) : std::string();
    // A miss is recognised by the text itself, so a table entry equal to the not-found text gives
    // the fallback too.
    if (!manager || found == LocaleConstant::NotFoundLocaleText) {
        text.text = fallback;
        // The fallback is drawn unshaped and left to right whatever the language, so a flag left
        // by an earlier call is cleared.
        text.rightToLeft = false;
        return;
    }
    text.rightToLeft = manager->IsRightToLeft();
    text.text = manager->DisplayText(found);
}

}  // namespace Quillon::Locale
