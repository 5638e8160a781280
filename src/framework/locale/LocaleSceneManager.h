// One per scene: finds the scene's localised labels under m_root when the scene
// starts, fills them, and fills them again whenever the language changes.
#pragma once
#include <string>
#include <vector>

#include "framework/core/ISceneController.h"
#include "framework/locale/ILocaleListener.h"
#include "framework/locale/ILocaleText.h"
#include "platform/SceneObject.h"

namespace Quillon::Locale {

class LocalizationManager;
class MirrorInRightToLeft;

class LocaleSceneManager : public Platform::Component<LocaleSceneManager>,
                           public Core::ISceneController,
                           public ILocaleListener {
public:
    // Scene set-up: the subtree whose labels it fills.
    Platform::SceneObject* m_root = nullptr;

    void InitSceneController(Core::ISceneStarter&) override {}
    void StartSceneController(Core::ISceneStarter& sceneStarter) override;
    void UpdateSceneController(float) override {}
    void OnChangeLanguage(const std::string& langId) override;
    void SetLocaleTexts();
    void Show(bool flag);

    const std::vector<ILocaleText*>& LocaleTexts() const { return m_localeTexts; }

    void OnDestroy() override;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_root, "m_root"); }

private:
    LocalizationManager* m_localeManager = nullptr;
    std::vector<ILocaleText*> m_localeTexts;  // each once, in hierarchy order
    std::vector<MirrorInRightToLeft*> m_mirrors;
};

}  // namespace Quillon::Locale
