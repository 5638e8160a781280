// The statistics panel's controller: one mode at a time (the mode pill moves to the
// next, in the lobby's order), its figures from the statistics file.
#pragma once
#include <array>
#include <string>

#include "framework/core/ISceneController.h"
#include "game/blocks/StatisticsData.h"
#include "platform/SceneObject.h"

namespace Quillon::Locale {
class LocaleText;
}
namespace Platform {
class UiText;
}

namespace Fernwick::Blocks {

class StatisticsPersister;

class BlocksStatistics final : public Platform::Component<BlocksStatistics>, public Quillon::Core::ISceneController {
public:
    // The figures, in this order on the panel.
    enum Row { Games, Total, Mean, Best, Lines, Continues, Longest, RowCount };

    // Scene set-up: the mode pill's text, each row's value, the lines row's label
    // (it reads "rows" for the bricks).
    Platform::UiText* m_txtMode = nullptr;
    std::array<Platform::UiText*, RowCount> m_txtValues{};
    Quillon::Locale::LocaleText* m_txtLinesLabel = nullptr;

    BlocksStatistics() = default;
    BlocksStatistics(const BlocksStatistics&) = delete;  // a copy is its listed set-up

    void InitSceneController(Quillon::Core::ISceneStarter&) override {}
    // Starts on the mode played last.
    void StartSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    void UpdateSceneController(float) override {}

    // The next mode in the lobby's order, round.
    void NextMode();
    void Render();

    // Seconds as "m:ss", or "h:mm:ss" from an hour.
    static std::string Duration(int64_t seconds);

    void VisitSetup(Platform::SetupVisitor& v) override;

private:
    StatisticsPersister* m_statistics = nullptr;
    int m_gameIndex = 0;
};

}  // namespace Fernwick::Blocks
