// Keeps the localised labels below it in the current language while it is active:
// for panels of the engine's systems (a prompt), which outlive the scenes and so
// belong to no scene's LocaleSceneManager. A string compare per frame.
#pragma once
#include <string>

#include "platform/SceneObject.h"

namespace Quillon::Locale {

class LocaleRefresher : public Platform::Component<LocaleRefresher> {
public:
    void OnFrame(float) override;

private:
    std::string m_filledIn;  // the language the labels were last filled in
    bool m_filled = false;
};

}  // namespace Quillon::Locale
