// Records of the sound managers, filled in the scene set-up.
#pragma once
#include <string>
#include <vector>

namespace Quillon::Audio {

enum class AudioFadeType { IN = 0, OUT = 1, NONE = 2 };

// One effect request, as a button or screen configures it.
struct SfxData {
    std::string m_sfxName;
    int m_loopCount = 0;          // extra repetitions after the first; negative: without end
    bool m_isFadeOnPlay = false;  // fade in at each start
    float m_delay = 0.0f;         // seconds before the first start
    bool m_shouldUnique = false;  // not while a sound of that name plays
    bool m_shouldStop = false;    // stops sounds of that name instead

    SfxData() = default;
    explicit SfxData(std::string name) : m_sfxName(std::move(name)) {}
};

// One track of a scene's playlist.
struct BgmLevelData {
    std::string m_name;
    int m_loopCount = 1;          // plays of the track; negative: without end
    bool m_isFadeOnStart = false;
    float m_fadeSpeed = 0.0f;     // the start delay of the track in seconds

    BgmLevelData() = default;
    BgmLevelData(std::string name, int loopCount, bool isFadeOnStart, float fadeSpeed)
        : m_name(std::move(name)), m_loopCount(loopCount), m_isFadeOnStart(isFadeOnStart), m_fadeSpeed(fadeSpeed) {}
};

// The playlist of one scene index.
struct BgmLevelsData {
    std::vector<BgmLevelData> m_bgmLevels;
};

}  // namespace Quillon::Audio
